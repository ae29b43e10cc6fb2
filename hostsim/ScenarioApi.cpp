#include "hostsim/ScenarioApi.h"

#include <cstring>
#include <lua.hpp>
#include "hostsim/SimHost.h"

namespace {
constexpr int kLevelAttr = 103;

SimHost& Host(lua_State* L)
{
    return *static_cast<SimHost*>(lua_touserdata(L, lua_upvalueindex(1)));
}

intptr_t Arg(lua_State* L, int nIndex)
{
    return static_cast<intptr_t>(luaL_optnumber(L, nIndex, 0));
}

int host_event(lua_State* L)
{
    const int nResult = Host(L).Event(int(Arg(L, 1)), int(Arg(L, 2)), Arg(L, 3), Arg(L, 4), Arg(L, 5), Arg(L, 6));
    lua_pushinteger(L, nResult);
    return 1;
}

// host.message(id, body, p1): p1 (default 0) is the event's first parameter.
int host_message(lua_State* L)
{
    size_t nLen = 0;
    const char* pBody = luaL_optlstring(L, 2, "", &nLen);
    lua_pushinteger(L, Host(L).Message(int(Arg(L, 1)), pBody, nLen, Arg(L, 3)));
    return 1;
}

int host_frames(lua_State* L)
{
    Host(L).Frames(int(Arg(L, 1)), int(luaL_optnumber(L, 2, 16)));
    return 0;
}

int host_enter_map(lua_State* L)
{
    Host(L).EnterMap(int(Arg(L, 1)));
    return 0;
}

int host_leave_map(lua_State* L)
{
    Host(L).LeaveMap(int(Arg(L, 1)));
    return 0;
}

int host_server_time(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        Host(L).SetServerTime(static_cast<int64_t>(luaL_checknumber(L, 1)));
    lua_pushnumber(L, static_cast<lua_Number>(Host(L).ServerTime()));
    return 1;
}

int host_tick(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        Host(L).SetTick(static_cast<uint32_t>(luaL_checknumber(L, 1)));
    lua_pushnumber(L, Host(L).Tick());
    return 1;
}

int host_ui_state(lua_State* L)
{
    Host(L).gameUI.SetState(luaL_checkstring(L, 1));
    return 0;
}

// host.add_record(path, record_size, bytes): one more record of a host record file.
int host_add_record(lua_State* L)
{
    size_t nLen = 0;
    const char* szPath = luaL_checkstring(L, 1);
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize >= 0 && dSize <= 0x100000, 2, "record size out of range");
    const char* pBytes = luaL_checklstring(L, 3, &nLen);
    Host(L).recordLoader.AddRecord(szPath, static_cast<size_t>(dSize), pBytes, nLen);
    return 0;
}

// host.draw(widget, cell): the draw callbacks' answer: 1 when one took the
// cell (whether or not it drew anything), else 0.
int host_draw(lua_State* L)
{
    lua_pushinteger(L, Host(L).Draw(int(Arg(L, 1)), int(Arg(L, 2))));
    return 1;
}

// host.paint(control): the custom-control callbacks' answer: 1 when one
// answered 1, else 0.
int host_paint(lua_State* L)
{
    lua_pushinteger(L, Host(L).Paint(int(Arg(L, 1))));
    return 1;
}

// host.tip(widget, cell): the cell's tip text, "" when it has none.
int host_tip(lua_State* L)
{
    const std::string strText = Host(L).Tip(int(Arg(L, 1)), int(Arg(L, 2)));
    lua_pushlstring(L, strText.data(), strText.size());
    return 1;
}

// host.add_table_record(table, record_size, bytes): one more record of a numbered
// data table (the table is made with that record size when it does not exist).
int host_add_table_record(lua_State* L)
{
    size_t nLen = 0;
    const int nTableId = static_cast<int>(luaL_checknumber(L, 1));
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize > 0 && dSize <= 0x100000, 2, "record size out of range");
    const char* pBytes = luaL_checklstring(L, 3, &nLen);
    Host(L).resourceMgr.Table(nTableId, static_cast<size_t>(dSize)).AddRecord(pBytes, nLen);
    return 0;
}

// host.image_size(path, width, height): the size of the images made from that file.
int host_image_size(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    Host(L).images.sizes[szPath] = {static_cast<int>(luaL_checknumber(L, 2)), static_cast<int>(luaL_checknumber(L, 3))};
    return 0;
}

// The values the modules read from the host, settable by name.
struct HostValueRow
{
    const char* szName;
    void (*pfnSet)(SimHost& host, lua_Number dValue);
};
const HostValueRow kHostValues[] = {
    {"gold", [](SimHost& host, lua_Number d) { host.itemLogic.uGold = static_cast<uint32_t>(d); }},
    {"level", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.attrs[kLevelAttr] = static_cast<int>(d); }},
    {"gid", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nGid = static_cast<int64_t>(d); }},
    {"map", [](SimHost& host, lua_Number d) { host.actorMgr.nCurMapId = static_cast<int>(d); }},
    {"actor_flag", [](SimHost& host, lua_Number d) { host.actorMgr.cFlag = static_cast<unsigned char>(d); }},
    {"busy", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.bBusy = d != 0; }},
    {"normal_scene", [](SimHost& host, lua_Number d) { host.actorMgr.bNormalScene = d != 0; }},
    {"auto_fight", [](SimHost& host, lua_Number d) { host.autoFight.bRunning = d != 0; }},
    {"family", [](SimHost& host, lua_Number d) { host.kept.family.nFamilyId = static_cast<int64_t>(d); }},
    {"message_first", [](SimHost& host, lua_Number d) { host.itemLogic.nMessageFirst = static_cast<int>(d); }},
    {"message_second", [](SimHost& host, lua_Number d) { host.itemLogic.nMessageSecond = static_cast<int>(d); }},
};

// host.set(name, value): one of the values above; an unknown name is an error.
int host_set(lua_State* L)
{
    const char* szName = luaL_checkstring(L, 1);
    const lua_Number dValue = luaL_checknumber(L, 2);
    for (const HostValueRow& row : kHostValues)
        if (std::strcmp(row.szName, szName) == 0) {
            row.pfnSet(Host(L), dValue);
            return 0;
        }
    return luaL_argerror(L, 1, "no such host value");
}

// host.attr(id, value): an attribute of the player's character (level is 103).
int host_attr(lua_State* L)
{
    Host(L).actorMgr.mainActor.attrs[int(luaL_checknumber(L, 1))] = static_cast<int>(luaL_checknumber(L, 2));
    return 0;
}

const luaL_Reg kHostFunctions[] = {
    {"event", host_event},
    {"message", host_message},
    {"frames", host_frames},
    {"enter_map", host_enter_map},
    {"leave_map", host_leave_map},
    {"server_time", host_server_time},
    {"tick", host_tick},
    {"ui_state", host_ui_state},
    {"add_record", host_add_record},
    {"add_table_record", host_add_table_record},
    {"image_size", host_image_size},
    {"draw", host_draw},
    {"paint", host_paint},
    {"tip", host_tip},
    {"set", host_set},
    {"attr", host_attr},
    {nullptr, nullptr},
};
}  // namespace

void RegisterScenarioApi(SimHost& host)
{
    lua_State* L = host.gameUI.Lua();
    lua_newtable(L);
    for (const luaL_Reg* pRow = kHostFunctions; pRow->name != nullptr; ++pRow) {
        lua_pushlightuserdata(L, &host);
        lua_pushcclosure(L, pRow->func, 1);
        lua_setfield(L, -2, pRow->name);
    }
    lua_setglobal(L, "host");
}

bool RunScenarioFile(SimHost& host, const char* szPath)
{
    lua_State* L = host.gameUI.Lua();
    if (luaL_loadfile(L, szPath) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        host.gameUI.ReportLuaError(szPath, lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return false;
    }
    return true;
}
