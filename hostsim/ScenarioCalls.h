#pragma once
#include <cstdint>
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
