#include "harness/ScenarioJournal.h"

#include <algorithm>
#include <lua.hpp>

namespace {
// Pushes host.draw, or nil when the scenario API is not there.
void PushHostDraw(lua_State* L)
{
    lua_getglobal(L, "host");
    if (lua_istable(L, -1))
        lua_getfield(L, -1, "draw");
    else
        lua_pushnil(L);
    lua_remove(L, -2);
}

// Sets host.draw to the value on top of the stack (popped).
void SetHostDraw(lua_State* L)
{
    lua_getglobal(L, "host");
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, "draw");
    }
    lua_pop(L, 2);
}
}  // namespace

void ScenarioJournal::Start(SimHost& host)
{
    m_cells.clear();
    lua_State* L = host.gameUI.Lua();
    PushHostDraw(L);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushlightuserdata(L, this);
    lua_insert(L, -2);
    lua_pushcclosure(L, &ScenarioJournal::KeepDrawnCell, 2);
    SetHostDraw(L);
}

void ScenarioJournal::Stop(SimHost& host)
{
    lua_State* L = host.gameUI.Lua();
    PushHostDraw(L);
    if (lua_iscfunction(L, -1) && lua_tocfunction(L, -1) == &ScenarioJournal::KeepDrawnCell &&
        lua_getupvalue(L, -1, 2) != nullptr) {
        SetHostDraw(L);
    }
    lua_pop(L, 1);
}

// Keeps the cell, then draws it with the host.draw it wraps.
int ScenarioJournal::KeepDrawnCell(lua_State* L)
{
    auto* pJournal = static_cast<ScenarioJournal*>(lua_touserdata(L, lua_upvalueindex(1)));
    const std::pair<int, int> cell{static_cast<int>(lua_tointeger(L, 1)), static_cast<int>(lua_tointeger(L, 2))};
    if (std::find(pJournal->m_cells.begin(), pJournal->m_cells.end(), cell) == pJournal->m_cells.end())
        pJournal->m_cells.push_back(cell);
    const int nArgs = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    if (lua_pcall(L, nArgs, LUA_MULTRET, 0) != 0)
        return lua_error(L);
    return lua_gettop(L);
}
