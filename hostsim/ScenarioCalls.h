#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <lua.hpp>

class SimHost;

// What the calls of the scenario table `host` share. Each call is a closure
// whose one upvalue is the host it drives.
namespace scenario {
inline SimHost& Host(lua_State* L)
{
    return *static_cast<SimHost*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// A number argument; 0 when it is absent.
inline intptr_t Arg(lua_State* L, int nIndex)
{
    return static_cast<intptr_t>(luaL_optnumber(L, nIndex, 0));
}

// A flag argument: true or false, or a number (not 0: true).
inline bool FlagArg(lua_State* L, int nIndex)
{
    return lua_isboolean(L, nIndex) ? lua_toboolean(L, nIndex) != 0 : luaL_checknumber(L, nIndex) != 0;
}

// A whole-number argument; an error when it is not a number.
inline int IntArg(lua_State* L, int nIndex)
{
    return static_cast<int>(luaL_checknumber(L, nIndex));
}

// A string argument's bytes, zeros too; they live while the argument does.
inline std::string_view BytesArg(lua_State* L, int nIndex)
{
    size_t nLen = 0;
    const char* pBytes = luaL_checklstring(L, nIndex, &nLen);
    return {pBytes, nLen};
}

// What the error of a name no row has says besides that name.
enum class UnknownName
{
    kNamed,   // only the name given
    kListed,  // and every row's name, with what it does where the rows say it (szWhat)
};

// The row of a name table (rows with a szName) named by the string argument
// at nIndex. A name no row has is the error "<szNoName> '<name>'", followed by
// "; the names are: ..." when listed.
template <class Row, size_t N>
const Row& NamedRowArg(lua_State* L, int nIndex, const Row (&rows)[N], const char* szNoName, UnknownName listing)
{
    const char* szName = luaL_checkstring(L, nIndex);
    for (const Row& row : rows)
        if (std::strcmp(row.szName, szName) == 0)
            return row;
    if (listing == UnknownName::kNamed)
        luaL_error(L, "%s '%s'", szNoName, szName);
    luaL_Buffer names;
    luaL_buffinit(L, &names);
    for (const Row& row : rows) {
        if (&row != &rows[0])
            luaL_addstring(&names, ", ");
        luaL_addstring(&names, row.szName);
        if constexpr (requires { row.szWhat; }) {
            luaL_addstring(&names, " (");
            luaL_addstring(&names, row.szWhat);
            luaL_addstring(&names, ")");
        }
    }
    luaL_pushresult(&names);
    luaL_error(L, "%s '%s'; the names are: %s", szNoName, szName, lua_tostring(L, -1));
    return rows[0];  // luaL_error does not return
}

// The calls that give the world its state: windows and the screen, the
// family, templates and the info system's texts (ScenarioWorldApi.cpp);
// closed by a null row.
extern const luaL_Reg kWorldCalls[];

// The calls that give the characters their state: scene characters and the
// values of any character, statuses and states (ScenarioActorApi.cpp); closed
// by a null row.
extern const luaL_Reg kActorCalls[];

// The calls that shape the host itself: the team's gaps, what effects and
// figures answer, what the host can make and which of its parts are there
// (ScenarioHostApi.cpp); closed by a null row.
extern const luaL_Reg kHostCalls[];

// The calls that give the item data and the item containers their state
// (ScenarioItemApi.cpp); closed by a null row.
extern const luaL_Reg kItemCalls[];

// The calls that drive the modules and so start them first (ScenarioApi.cpp);
// every other call works in setup(). Closed by a null row.
extern const luaL_Reg kDriveCalls[];
}  // namespace scenario
