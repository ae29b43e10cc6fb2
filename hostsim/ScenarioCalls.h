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

// The calls that give the world its state: scene characters, windows and the
// screen, statuses, the family, templates and the info system's texts
// (ScenarioWorldApi.cpp); closed by a null row.
extern const luaL_Reg kWorldCalls[];

// The calls that give the item data and the item containers their state
// (ScenarioItemApi.cpp); closed by a null row.
extern const luaL_Reg kItemCalls[];

// The calls that drive the modules and so start them first (ScenarioApi.cpp);
// every other call works in setup(). Closed by a null row.
extern const luaL_Reg kDriveCalls[];
}  // namespace scenario
