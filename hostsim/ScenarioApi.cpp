#include "hostsim/ScenarioApi.h"

#include <string>
#include <string_view>
#include <lua.hpp>
#include "IHuShenTai.h"
#include "hostsim/ScenarioCalls.h"
#include "hostsim/ScenarioStart.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::Arg;
using scenario::Host;

constexpr int kLevelAttr = 103;

// The host of a call that needs the modules: they are started first.
SimHost& StartedHost(lua_State* L, const char* szCall)
{
    StartModules(L, szCall);
    return Host(L);
}

int host_event(lua_State* L)
{
    const int nResult = StartedHost(L, "host.event").Event(int(Arg(L, 1)), int(Arg(L, 2)), Arg(L, 3), Arg(L, 4), Arg(L, 5), Arg(L, 6));
    lua_pushinteger(L, nResult);
    return 1;
}

// host.message(id, body, p1): p1 (default 0) is the event's first parameter.
int host_message(lua_State* L)
{
    size_t nLen = 0;
    const char* pBody = luaL_optlstring(L, 2, "", &nLen);
    lua_pushinteger(L, StartedHost(L, "host.message").Message(int(Arg(L, 1)), pBody, nLen, Arg(L, 3)));
    return 1;
}

int host_frames(lua_State* L)
{
    StartedHost(L, "host.frames").Frames(int(Arg(L, 1)), int(luaL_optnumber(L, 2, 16)));
    return 0;
}

int host_enter_map(lua_State* L)
{
    StartedHost(L, "host.enter_map").EnterMap(int(Arg(L, 1)));
    return 0;
}

int host_leave_map(lua_State* L)
{
    StartedHost(L, "host.leave_map").LeaveMap(int(Arg(L, 1)));
    return 0;
}

int host_server_time(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        Host(L).SetServerTime(static_cast<int64_t>(luaL_checknumber(L, 1)));
    lua_pushnumber(L, static_cast<lua_Number>(Host(L).ServerTime()));
    return 1;
}

// host.wall_time([seconds]): the machine's own clock, apart from the
// server's (the world-cup panel's local date, the evaluation screen's day,
// the prayer wheel's layout).
int host_wall_time(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        Host(L).SetWallTime(static_cast<int64_t>(luaL_checknumber(L, 1)));
    lua_pushnumber(L, static_cast<lua_Number>(Host(L).WallTime()));
    return 1;
}

int host_tick(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        Host(L).SetTick(static_cast<uint32_t>(luaL_checknumber(L, 1)));
    lua_pushnumber(L, Host(L).Tick());
    return 1;
}

// host.cursor(x, y): where the mouse cursor is.
int host_cursor(lua_State* L)
{
    Host(L).SetCursor(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)));
    return 0;
}

// host.key(virtual_key, down): whether a key is held down (true or 1).
int host_key(lua_State* L)
{
    Host(L).SetKeyDown(static_cast<int>(luaL_checknumber(L, 1)), scenario::FlagArg(L, 2));
    return 0;
}

int host_ui_state(lua_State* L)
{
    Host(L).gameUI.SetState(luaL_checkstring(L, 1));
    return 0;
}

// host.add_record(path, record_size, bytes): one more record of a host record file.
int host_add_record(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize >= 0 && dSize <= 0x100000, 2, "record size out of range");
    const std::string_view bytes = scenario::BytesArg(L, 3);
    Host(L).recordLoader.AddRecord(szPath, static_cast<size_t>(dSize), bytes.data(), bytes.size());
    return 0;
}

// host.draw(widget, cell, state): the draw callbacks' answer: 1 when one
// answered 1, else 0, whether or not they drew.
int host_draw(lua_State* L)
{
    SimHost& host = StartedHost(L, "host.draw");
    lua_pushinteger(L, host.Draw(int(Arg(L, 1)), int(Arg(L, 2)), static_cast<uint32_t>(Arg(L, 3))));
    return 1;
}

// host.paint(control): the custom-control callbacks' answer: 1 when one
// answered 1, else 0.
int host_paint(lua_State* L)
{
    lua_pushinteger(L, StartedHost(L, "host.paint").Paint(int(Arg(L, 1))));
    return 1;
}

// host.click(widget, cell): the player clicks the cell; what the
// cell-click callbacks answered.
int host_click(lua_State* L)
{
    lua_pushinteger(L, StartedHost(L, "host.click").Click(int(Arg(L, 1)), int(Arg(L, 2))));
    return 1;
}

// host.click_item(container, slot): the player clicks the item in the
// slot; what the slot-click callbacks answered.
int host_click_item(lua_State* L)
{
    lua_pushinteger(L, StartedHost(L, "host.click_item").ClickItem(int(Arg(L, 1)), int(Arg(L, 2))));
    return 1;
}

// host.answer_msgbox(yes): the player answers the message box shown last, 1
// confirming, 0 declining; what the callbacks answered, 0 when none was shown.
int host_answer_msgbox(lua_State* L)
{
    lua_pushinteger(L, StartedHost(L, "host.answer_msgbox").AnswerLastBox(Arg(L, 1) != 0));
    return 1;
}

// host.answer_confirm(button): the player presses a button of the
// confirmation shown last (1 its first, 0 the other); false when none was shown.
int host_answer_confirm(lua_State* L)
{
    SimHost& host = StartedHost(L, "host.answer_confirm");
    const size_t nShown = host.recorder.confirms.size();
    lua_pushboolean(L, nShown > 0 && host.remind.AnswerConfirm(nShown - 1, static_cast<unsigned char>(Arg(L, 1))));
    return 1;
}

// host.altar_report(value, flag): the host hands the guardian altar its
// report, as the client does through the altar's own SetInfo; the altar
// opens it at the first frame the report panel is ready.
int host_altar_report(lua_State* L)
{
    SimHost& host = StartedHost(L, "host.altar_report");
    for (const auto& game : host.manager.GameModules())
        if (game.strName == "HuShenTai") {
            static_cast<IHuShenTai*>(game.pModule)->SetInfo(scenario::IntArg(L, 1), scenario::FlagArg(L, 2));
            return 0;
        }
    return luaL_error(L, "host.altar_report: no guardian altar module (HuShenTai) was created");
}

// host.tip(widget, cell): the cell's tip text, "" when it has none.
int host_tip(lua_State* L)
{
    const std::string strText = StartedHost(L, "host.tip").Tip(int(Arg(L, 1)), int(Arg(L, 2)));
    lua_pushlstring(L, strText.data(), strText.size());
    return 1;
}

// host.add_table_record(table, record_size, bytes): one more record of a numbered
// data table (the table is made with that record size when it does not exist).
int host_add_table_record(lua_State* L)
{
    const int nTableId = static_cast<int>(luaL_checknumber(L, 1));
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize > 0 && dSize <= 0x100000, 2, "record size out of range");
    const std::string_view bytes = scenario::BytesArg(L, 3);
    Host(L).resourceMgr.Table(nTableId, static_cast<size_t>(dSize)).AddRecord(bytes.data(), bytes.size());
    return 0;
}

// host.add_table(table, record_size): a numbered data table with no records
// (emptied when it exists), for modules that only need it to be there.
int host_add_table(lua_State* L)
{
    const int nTableId = static_cast<int>(luaL_checknumber(L, 1));
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize > 0 && dSize <= 0x100000, 2, "record size out of range");
    Host(L).resourceMgr.AddTable(nTableId, static_cast<size_t>(dSize));
    return 0;
}

// host.image_size(path, width, height): the size of the images made from that file.
int host_image_size(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    Host(L).images.sizes[szPath] = {static_cast<int>(luaL_checknumber(L, 2)), static_cast<int>(luaL_checknumber(L, 3))};
    return 0;
}

// host.image_frames(path, count): the frame count of the images made from that file.
int host_image_frames(lua_State* L)
{
    const char* szPath = luaL_checkstring(L, 1);
    const lua_Number dCount = luaL_checknumber(L, 2);
    luaL_argcheck(L, dCount >= 1, 2, "an image has 1 frame or more");
    Host(L).images.frameCounts[szPath] = static_cast<int>(dCount);
    return 0;
}

// host.full_size_image(path): the display's operation 91 answers true for that path.
int host_full_size_image(lua_State* L)
{
    Host(L).display.operation91Paths.insert(luaL_checkstring(L, 1));
    return 0;
}

// host.missing_image(path): the image library cannot load that file.
int host_missing_image(lua_State* L)
{
    Host(L).images.missing.insert(luaL_checkstring(L, 1));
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
    {"silver", [](SimHost& host, lua_Number d) { host.itemLogic.uSilverNotes = static_cast<uint32_t>(d); }},
    {"money", [](SimHost& host, lua_Number d) { host.itemLogic.uMoney = static_cast<uint32_t>(d); }},
    {"x", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nX = static_cast<int>(d); }},
    {"y", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nY = static_cast<int>(d); }},
    {"tile_x", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nTileX = static_cast<int>(d); }},
    {"tile_y", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nTileY = static_cast<int>(d); }},
    {"gender", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nGender = static_cast<int>(d); }},
    {"head", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nHeadId = static_cast<int>(d); }},
    {"free_head_change", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nFreeHeadChange = static_cast<int>(d); }},
    {"appearance_flag", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nAppearanceFlag = static_cast<int>(d); }},
    {"camp", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nCamp = static_cast<int>(d); }},
    {"group", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nGroupNo = static_cast<int>(d); }},
    {"class", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nActorClass = static_cast<int>(d); }},
    {"target", [](SimHost& host, lua_Number d) { host.actorMgr.nTargetActorId = static_cast<int>(d); }},
    {"report_ready", [](SimHost& host, lua_Number d) { host.activity.reportGate.panel.bReady = d != 0; }},
    {"state_ok", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.bStateOk = d != 0; }},
    {"screen_width", [](SimHost& host, lua_Number d) { host.screen.nWidth = static_cast<int>(d); }},
    {"screen_height", [](SimHost& host, lua_Number d) { host.screen.nHeight = static_cast<int>(d); }},
    {"client_width", [](SimHost& host, lua_Number d) { host.kept.gameLogic.nClientWidth = static_cast<int>(d); }},
    {"client_height", [](SimHost& host, lua_Number d) { host.kept.gameLogic.nClientHeight = static_cast<int>(d); }},
    {"elapsed_time", [](SimHost& host, lua_Number d) { host.kept.gameLogic.nElapsedTime = static_cast<int>(d); }},
    {"map_width", [](SimHost& host, lua_Number d) { host.kept.gameMap.info.nWidth = static_cast<int>(d); }},
    {"map_height", [](SimHost& host, lua_Number d) { host.kept.gameMap.info.nHeight = static_cast<int>(d); }},
    {"popup_hold", [](SimHost& host, lua_Number d) { host.popupHold.bHolding = d != 0; }},
    {"npc", [](SimHost& host, lua_Number d) { host.kept.npcSystem.nCurNpcId = static_cast<int>(d); }},
    {"enter_id", [](SimHost& host, lua_Number d) { host.kept.estimation.nEnterId = static_cast<int>(d); }},
    {"buddy_first", [](SimHost& host, lua_Number d) { host.kept.bosomBuddy.nFirstCount = static_cast<int>(d); }},
    {"buddy_second", [](SimHost& host, lua_Number d) { host.kept.bosomBuddy.nSecondCount = static_cast<int>(d); }},
    {"team_mode", [](SimHost& host, lua_Number d) { host.kept.teamLogic.nTeamMode = static_cast<int>(d); }},
    {"team_size", [](SimHost& host, lua_Number d) { host.kept.teamLogic.nTeamSize = static_cast<int>(d); }},
    {"status_add_result", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.statusList.nAddResult = static_cast<int>(d); }},
    {"status_remove_result", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.statusList.nRemoveResult = static_cast<int>(d); }},
    {"disk_space", [](SimHost& host, lua_Number d) { host.fileSystem.SetDiskSpace(static_cast<int64_t>(d)); }},
    {"player_actor", [](SimHost& host, lua_Number d) { host.actorMgr.nMainActorId = host.actorMgr.mainActor.nId = static_cast<int>(d); }},
    {"display_width", [](SimHost& host, lua_Number d) { host.display.uScreenWidth = static_cast<uint16_t>(d); }},
    {"display_height", [](SimHost& host, lua_Number d) { host.display.uScreenHeight = static_cast<uint16_t>(d); }},
    {"player_map", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nMapId = static_cast<int>(d); }},
    {"send_result", [](SimHost& host, lua_Number d) { host.loginMgr.nSendResult = static_cast<int>(d); }},
    {"kind", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nKind = static_cast<int>(d); }},
    {"visible", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.bVisible = d != 0; }},
    {"template_id", [](SimHost& host, lua_Number d) { host.actorMgr.mainActor.nTemplateId = static_cast<int>(d); }},
    {"team_valid", [](SimHost& host, lua_Number d) { host.kept.teamLogic.SetTeamValid(d != 0); }},
};

// host.set(name, value): one of the values above; an unknown name is an
// error that lists the known ones.
int host_set(lua_State* L)
{
    const HostValueRow& row =
        scenario::NamedRowArg(L, 1, kHostValues, "host.set: no host value named", scenario::UnknownName::kListed);
    row.pfnSet(Host(L), luaL_checknumber(L, 2));
    return 0;
}

// host.reputation(id, value, category, record): one reputation of the
// character-data module: the player's value of that id (0 to 99), the
// category key its tab lists it under (default 0) and its reputation record
// (default none). The player has every id given here, in the order first given.
int host_reputation(lua_State* L)
{
    const int nRepuId = static_cast<int>(luaL_checknumber(L, 1));
    const lua_Number dValue = luaL_checknumber(L, 2);
    const int nCategory = static_cast<int>(luaL_optnumber(L, 3, 0));
    size_t nLen = 0;
    const char* pRecord = luaL_optlstring(L, 4, nullptr, &nLen);
    Host(L).roleData.SetReputation(nRepuId, static_cast<int>(dValue), nCategory, pRecord, nLen);
    return 0;
}

// host.player_name(name): the name of the player's character.
int host_player_name(lua_State* L)
{
    Host(L).actorMgr.mainActor.strName = luaL_checkstring(L, 1);
    return 0;
}

// The calls that give the host its values: they work in setup() too.
const luaL_Reg kSetUpCalls[] = {
    {"server_time", host_server_time},
    {"wall_time", host_wall_time},
    {"tick", host_tick},
    {"ui_state", host_ui_state},
    {"cursor", host_cursor},
    {"key", host_key},
    {"add_record", host_add_record},
    {"add_table_record", host_add_table_record},
    {"add_table", host_add_table},
    {"image_size", host_image_size},
    {"image_frames", host_image_frames},
    {"missing_image", host_missing_image},
    {"full_size_image", host_full_size_image},
    {"set", host_set},
    {"reputation", host_reputation},
    {"player_name", host_player_name},
    {nullptr, nullptr},
};
}  // namespace

namespace scenario {
const luaL_Reg kDriveCalls[] = {
    {"event", host_event},
    {"message", host_message},
    {"frames", host_frames},
    {"enter_map", host_enter_map},
    {"leave_map", host_leave_map},
    {"draw", host_draw},
    {"paint", host_paint},
    {"tip", host_tip},
    {"click", host_click},
    {"click_item", host_click_item},
    {"answer_msgbox", host_answer_msgbox},
    {"answer_confirm", host_answer_confirm},
    {"altar_report", host_altar_report},
    {nullptr, nullptr},
};
}  // namespace scenario

void RegisterScenarioApi(SimHost& host)
{
    lua_State* L = host.gameUI.Lua();
    lua_newtable(L);
    for (const luaL_Reg* pCalls : {scenario::kDriveCalls, kSetUpCalls, scenario::kWorldCalls, scenario::kActorCalls,
                                   scenario::kItemCalls, scenario::kHostCalls})
        for (const luaL_Reg* pRow = pCalls; pRow->name != nullptr; ++pRow) {
            lua_pushlightuserdata(L, &host);
            lua_pushcclosure(L, pRow->func, 1);
            lua_setfield(L, -2, pRow->name);
        }
    lua_setglobal(L, "host");
}
