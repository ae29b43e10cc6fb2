/*
 * Probes each Lua C function the modules registered by calling it through the host's Lua state
 * with plain and hostile arguments, and counts the calls and the errors they raise. PushHostile
 * pushes one value, CallWith makes one protected call and puts the stack back, and
 * SweepLuaFunction runs the fixed sequence of calls followed by one frame.
 */
#include "harness/LuaSweep.h"

#include <cmath>
#include <limits>
#include <lua.hpp>
#include "hostsim/SimHost.h"

namespace {
enum class Hostile { kNil, kTable, kHuge, kNegative, kNaN, kLongText, kFormatText };
constexpr Hostile kHostileValues[] = {Hostile::kNil,  Hostile::kTable,    Hostile::kHuge,      Hostile::kNegative,
                                      Hostile::kNaN,  Hostile::kLongText, Hostile::kFormatText};
// Past every fixed text buffer of the modules (the largest holds 2047 bytes).
constexpr size_t kLongTextBytes = 70000;

void PushHostile(lua_State* L, Hostile eValue)
{
    switch (eValue) {
    case Hostile::kNil: lua_pushnil(L); break;
    case Hostile::kTable: lua_createtable(L, 0, 0); break;
    case Hostile::kHuge: lua_pushnumber(L, 1e300); break;
    // One below the smallest 32-bit signed integer, so no int can hold it; 1e300 above is past
    // every integer type.
    case Hostile::kNegative: lua_pushnumber(L, -2147483649.0); break;
    case Hostile::kNaN: lua_pushnumber(L, std::numeric_limits<double>::quiet_NaN()); break;
    case Hostile::kLongText: {
        const std::string strText(kLongTextBytes, 'x');
        lua_pushlstring(L, strText.data(), strText.size());
        break;
    }
    case Hostile::kFormatText: lua_pushstring(L, "%s%s%s%s%d%x%n%s"); break;
    }
}

// nPlain ones, then nHostile copies of the value; true when the call raised no Lua error.
bool CallWith(lua_State* L, const std::string& strName, int nPlain, Hostile eValue, int nHostile)
{
    // The stack top is saved so that settop drops whatever the call left, results or an error
    // message, and repeated calls do not grow the stack.
    const int nBase = lua_gettop(L);
    // An unset global pushes nil, and calling it raises an error that pcall catches and that is
    // counted like any other.
    lua_getglobal(L, strName.c_str());
    for (int i = 0; i < nPlain; ++i)
        lua_pushnumber(L, 1);
    for (int i = 0; i < nHostile; ++i)
        PushHostile(L, eValue);
    const bool bOk = lua_pcall(L, nPlain + nHostile, LUA_MULTRET, 0) == 0;
    lua_settop(L, nBase);
    return bOk;
}
}  // namespace

std::vector<std::string> RegisteredLuaFunctions(const SimHost& host)
{
    std::vector<std::string> names;
    for (const SimModuleManager::GameModule& game : host.manager.GameModules())
        for (std::string& strName : host.gameUI.LuaNamesOf(game.nId))
            names.push_back(std::move(strName));
    return names;
}

LuaSweepResult SweepLuaFunction(SimHost& host, const std::string& strName)
{
    lua_State* L = host.gameUI.Lua();
    LuaSweepResult result;
    auto call = [&](int nPlain, Hostile eValue, int nHostile) {
        ++result.nCalls;
        if (!CallWith(L, strName, nPlain, eValue, nHostile))
            ++result.nLuaErrors;
    };
    // Each function gets 43 calls: 1 with no argument, then for each of the 7 values 5 positional
    // calls and 1 all-hostile call.
    call(0, Hostile::kNil, 0);
    for (Hostile eValue : kHostileValues) {
        for (int nPosition = 1; nPosition <= kSweepPositions; ++nPosition)
            call(nPosition - 1, eValue, 1);
        call(0, eValue, kSweepPositions);
    }
    host.Frames(1, 16);
    return result;
}
