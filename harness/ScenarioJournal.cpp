#include "harness/ScenarioJournal.h"

#include <algorithm>
#include <lua.hpp>

namespace {
// The host functions whose calls reach the modules; the others only set host values.
const char* const kHostCrossings[] = {"event", "message", "frames", "enter_map", "leave_map", "draw", "tip"};

// Pushes the function a call names: a global, or a field of the host table.
void PushCallee(lua_State* L, const std::string& strName, bool bHostFunction)
{
    if (!bHostFunction) {
        lua_getglobal(L, strName.c_str());
        return;
    }
    lua_getglobal(L, "host");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, strName.c_str());
    else
        lua_pushnil(L);
    lua_remove(L, -2);
}

// Sets the function a call names to the value on top of the stack (popped).
void SetCallee(lua_State* L, const std::string& strName, bool bHostFunction)
{
    if (!bHostFunction) {
        lua_setglobal(L, strName.c_str());
        return;
    }
    lua_getglobal(L, "host");
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, strName.c_str());
    }
    lua_pop(L, 2);
}

LuaArg ArgAt(lua_State* L, int nIndex)
{
    switch (lua_type(L, nIndex)) {
    case LUA_TBOOLEAN: return LuaArg(lua_toboolean(L, nIndex) != 0);
    case LUA_TNUMBER: return LuaArg(static_cast<double>(lua_tonumber(L, nIndex)));
    case LUA_TSTRING: {
        size_t nLen = 0;
        const char* sz = lua_tolstring(L, nIndex, &nLen);
        return LuaArg(std::string(sz, nLen));
    }
    default: return LuaArg(nullptr);
    }
}
}  // namespace

void ScenarioJournal::Start(SimHost& host)
{
    m_pHost = &host;
    m_calls.clear();
    m_uStartTick = host.Tick();
    m_nStartServerTime = host.ServerTime();
    lua_State* L = host.gameUI.Lua();
    for (const char* szName : kHostCrossings)
        Wrap(L, szName, true);
    for (const auto& game : host.manager.GameModules())
        for (const std::string& strName : host.gameUI.LuaNamesOf(game.nId))
            Wrap(L, strName, false);
}

void ScenarioJournal::Wrap(lua_State* L, const std::string& strName, bool bHostFunction)
{
    PushCallee(L, strName, bHostFunction);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushlightuserdata(L, this);
    lua_insert(L, -2);
    lua_pushlstring(L, strName.data(), strName.size());
    lua_pushboolean(L, bHostFunction);
    lua_pushcclosure(L, &ScenarioJournal::CallKept, 4);
    SetCallee(L, strName, bHostFunction);
    m_wrapped.push_back({strName, bHostFunction});
}

void ScenarioJournal::Stop(SimHost& host)
{
    lua_State* L = host.gameUI.Lua();
    for (const Wrapped& wrapped : m_wrapped) {
        PushCallee(L, wrapped.strName, wrapped.bHostFunction);
        // a released module's function is gone already
        if (lua_iscfunction(L, -1) && lua_tocfunction(L, -1) == &ScenarioJournal::CallKept && lua_getupvalue(L, -1, 2) != nullptr) {
            SetCallee(L, wrapped.strName, wrapped.bHostFunction);
        }
        lua_pop(L, 1);
    }
    m_wrapped.clear();
    m_uStopTick = host.Tick();
    m_nStopServerTime = host.ServerTime();
}

// Calls the function it wraps with every argument and answers its results; a
// call made at the scenario's own level is kept first.
int ScenarioJournal::CallKept(lua_State* L)
{
    auto* pJournal = static_cast<ScenarioJournal*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int nArgs = lua_gettop(L);
    if (pJournal->m_nDepth == 0) {
        size_t nLen = 0;
        const char* szName = lua_tolstring(L, lua_upvalueindex(3), &nLen);
        pJournal->Keep(L, std::string(szName, nLen), lua_toboolean(L, lua_upvalueindex(4)) != 0, nArgs);
    }
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    ++pJournal->m_nDepth;
    const int nError = lua_pcall(L, nArgs, LUA_MULTRET, 0);
    --pJournal->m_nDepth;
    if (nError != 0)
        return lua_error(L);
    return lua_gettop(L);
}

void ScenarioJournal::Keep(lua_State* L, const std::string& strName, bool bHostFunction, int nArgs)
{
    Call call{strName, bHostFunction, {}, m_pHost->Tick(), m_pHost->ServerTime()};
    for (int i = 1; i <= nArgs; ++i)
        call.args.push_back(ArgAt(L, i));
    m_calls.push_back(std::move(call));
}

void ScenarioJournal::RewindClocks(SimHost& host) const
{
    host.SetTick(m_uStartTick);
    host.SetServerTime(m_nStartServerTime);
}

// A call that failed in the scenario ended it there, so it is the last one
// kept; failing again changes nothing.
void ScenarioJournal::Replay(SimHost& host) const
{
    lua_State* L = host.gameUI.Lua();
    const int nBase = lua_gettop(L);
    for (const Call& call : m_calls) {
        host.SetTick(call.uTick);
        host.SetServerTime(call.nServerTime);
        PushCallee(L, call.strName, call.bHostFunction);
        for (const LuaArg& arg : call.args)
            PushLuaArg(L, arg);
        lua_pcall(L, static_cast<int>(call.args.size()), 0, 0);
        lua_settop(L, nBase);
    }
    host.SetTick(m_uStopTick);
    host.SetServerTime(m_nStopServerTime);
}

std::vector<std::pair<int, int>> ScenarioJournal::DrawnCells() const
{
    std::vector<std::pair<int, int>> cells;
    for (const Call& call : m_calls) {
        if (!call.bHostFunction || call.strName != "draw")
            continue;
        const auto NumberAt = [&](size_t i) { return i < call.args.size() ? static_cast<int>(call.args[i].dNumber) : 0; };
        const std::pair<int, int> cell{NumberAt(0), NumberAt(1)};
        if (std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    }
    return cells;
}
