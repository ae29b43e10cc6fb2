#include "hostsim/ScenarioApi.h"

#include <cstring>
#include <iterator>
#include <string>
#include <lua.hpp>
#include "hostsim/ScenarioStart.h"
#include "hostsim/SimHost.h"

namespace {
constexpr int kLevelAttr = 103;

SimHost& Host(lua_State* L)
{
    return *static_cast<SimHost*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The host of a call that needs the modules: they are started first.
SimHost& StartedHost(lua_State* L, const char* szCall)
{
    StartModules(L, szCall);
    return Host(L);
}

intptr_t Arg(lua_State* L, int nIndex)
{
    return static_cast<intptr_t>(luaL_optnumber(L, nIndex, 0));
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
    const bool bDown = lua_isboolean(L, 2) ? lua_toboolean(L, 2) != 0 : luaL_checknumber(L, 2) != 0;
    Host(L).SetKeyDown(static_cast<int>(luaL_checknumber(L, 1)), bDown);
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
    lua_pushinteger(L, StartedHost(L, "host.draw").Draw(int(Arg(L, 1)), int(Arg(L, 2))));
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
    size_t nLen = 0;
    const int nTableId = static_cast<int>(luaL_checknumber(L, 1));
    const lua_Number dSize = luaL_checknumber(L, 2);
    luaL_argcheck(L, dSize > 0 && dSize <= 0x100000, 2, "record size out of range");
    const char* pBytes = luaL_checklstring(L, 3, &nLen);
    Host(L).resourceMgr.Table(nTableId, static_cast<size_t>(dSize)).AddRecord(pBytes, nLen);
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

// host.full_size_image(path): the display keeps that image file at its own size.
int host_full_size_image(lua_State* L)
{
    Host(L).display.fullSizeImages.insert(luaL_checkstring(L, 1));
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
};

// host.set(name, value): one of the values above; an unknown name is an
// error that lists the known ones.
int host_set(lua_State* L)
{
    const char* szName = luaL_checkstring(L, 1);
    const lua_Number dValue = luaL_checknumber(L, 2);
    for (const HostValueRow& row : kHostValues)
        if (std::strcmp(row.szName, szName) == 0) {
            row.pfnSet(Host(L), dValue);
            return 0;
        }
    luaL_Buffer names;
    luaL_buffinit(L, &names);
    for (const HostValueRow& row : kHostValues) {
        luaL_addstring(&names, row.szName);
        if (&row != &kHostValues[std::size(kHostValues) - 1])
            luaL_addstring(&names, ", ");
    }
    luaL_pushresult(&names);
    return luaL_error(L, "host.set: no host value named '%s'; the names are: %s", szName, lua_tostring(L, -1));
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

// host.item_name(item_id, name): the name the host gives the item, whichever
// of its names a module asks for.
int host_item_name(lua_State* L)
{
    const int nItemId = static_cast<int>(luaL_checknumber(L, 1));
    Host(L).itemLogic.SetItemName(nItemId, luaL_checkstring(L, 2));
    return 0;
}

// host.player_name(name): the name of the player's character.
int host_player_name(lua_State* L)
{
    Host(L).actorMgr.mainActor.strName = luaL_checkstring(L, 1);
    return 0;
}

// host.item_count(type_id, count): how many items of the type the bag
// (container 1) holds, as one stack in a slot of its own (0: none).
int host_item_count(lua_State* L)
{
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    const int nCount = static_cast<int>(luaL_checknumber(L, 2));
    luaL_argcheck(L, nCount >= 0, 2, "a count is 0 or more");
    Host(L).itemLogic.SetBagCount(nTypeId, nCount);
    return 0;
}

// host.hold_item(container, slot, type_id, count): the container holds a
// stack of the item type in that slot (count 0 empties the slot); what the
// bag (container 1) holds is counted and found by type too.
int host_hold_item(lua_State* L)
{
    const int nContainer = static_cast<int>(luaL_checknumber(L, 1));
    const int nSlot = static_cast<int>(luaL_checknumber(L, 2));
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 3));
    const int nCount = static_cast<int>(luaL_checknumber(L, 4));
    luaL_argcheck(L, nCount >= 0, 4, "a count is 0 or more");
    Host(L).itemLogic.PutStack(nContainer, nSlot, nTypeId, nCount);
    return 0;
}

// host.item_template(type_id, sub_kind, value): the item type's template
// record: its sub-kind (what the containers are counted and searched by) and
// its value column; items held afterwards carry it.
int host_item_template(lua_State* L)
{
    Host(L).itemLogic.SetTemplate(static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2)),
                                  static_cast<int>(luaL_optnumber(L, 3, 0)));
    return 0;
}

// host.actor(id, gid, name, kind, template_id): a character in the scene, of
// the host's actor kind (default 1) and actor template (default 0);
// host.set("target", id) makes it the player's target.
int host_actor(lua_State* L)
{
    SimActor& actor = Host(L).actorMgr.AddActor(static_cast<int>(luaL_checknumber(L, 1)));
    actor.nGid = static_cast<int64_t>(luaL_checknumber(L, 2));
    actor.strName = luaL_optstring(L, 3, "");
    actor.nKind = static_cast<int>(luaL_optnumber(L, 4, 1));
    actor.nTemplateId = static_cast<int>(luaL_optnumber(L, 5, 0));
    return 0;
}

// The scene character whose host.actor id is at nIndex; an id not given is an error.
SimActor& SceneActorArg(lua_State* L, int nIndex)
{
    SimActorMgr& actorMgr = Host(L).actorMgr;
    auto it = actorMgr.actors.find(static_cast<int>(luaL_checknumber(L, nIndex)));
    luaL_argcheck(L, it != actorMgr.actors.end(), nIndex, "no host.actor with that id");
    return *it->second;
}

// The values of a scene character settable by name.
struct ActorValueRow
{
    const char* szName;
    void (*pfnSet)(SimActor& actor, lua_Number dValue);
};
const ActorValueRow kActorValues[] = {
    {"x", [](SimActor& actor, lua_Number d) { actor.nX = static_cast<int>(d); }},
    {"y", [](SimActor& actor, lua_Number d) { actor.nY = static_cast<int>(d); }},
    {"tile_x", [](SimActor& actor, lua_Number d) { actor.nTileX = static_cast<int>(d); }},
    {"tile_y", [](SimActor& actor, lua_Number d) { actor.nTileY = static_cast<int>(d); }},
    {"visible", [](SimActor& actor, lua_Number d) { actor.bVisible = d != 0; }},
    {"busy", [](SimActor& actor, lua_Number d) { actor.bBusy = d != 0; }},
    {"state_ok", [](SimActor& actor, lua_Number d) { actor.bStateOk = d != 0; }},
    {"map", [](SimActor& actor, lua_Number d) { actor.nMapId = static_cast<int>(d); }},
    {"camp", [](SimActor& actor, lua_Number d) { actor.nCamp = static_cast<int>(d); }},
    {"group", [](SimActor& actor, lua_Number d) { actor.nGroupNo = static_cast<int>(d); }},
    {"class", [](SimActor& actor, lua_Number d) { actor.nActorClass = static_cast<int>(d); }},
    {"gender", [](SimActor& actor, lua_Number d) { actor.nGender = static_cast<int>(d); }},
};

// host.actor_set(id, name, value): a value of a scene character (host.actor)
// by one of the names above; an unknown name is an error that names it.
int host_actor_set(lua_State* L)
{
    SimActor& actor = SceneActorArg(L, 1);
    const char* szName = luaL_checkstring(L, 2);
    const lua_Number dValue = luaL_checknumber(L, 3);
    for (const ActorValueRow& row : kActorValues)
        if (std::strcmp(row.szName, szName) == 0) {
            row.pfnSet(actor, dValue);
            return 0;
        }
    return luaL_error(L, "host.actor_set: no character value named '%s'", szName);
}

// host.actor_attr(id, attr, value): an attribute of a scene character (host.actor).
int host_actor_attr(lua_State* L)
{
    SceneActorArg(L, 1).attrs[static_cast<int>(luaL_checknumber(L, 2))] = static_cast<int>(luaL_checknumber(L, 3));
    return 0;
}

// host.team_mate(gid, name, level, may_choose): the player is in a team with
// this mate, listed in the order given; the first one given leads.
int host_team_mate(lua_State* L)
{
    const int64_t nGid = static_cast<int64_t>(luaL_checknumber(L, 1));
    const char* szName = luaL_checkstring(L, 2);
    const int nLevel = static_cast<int>(luaL_optnumber(L, 3, 0));
    Host(L).kept.teamLogic.AddMate(nGid, szName, nLevel, lua_toboolean(L, 4) != 0);
    return 0;
}

// host.gender_lock_text(text): the text the player's character gives for its
// gender lock.
int host_gender_lock_text(lua_State* L)
{
    Host(L).actorMgr.mainActor.strGenderLockText = luaL_checkstring(L, 1);
    return 0;
}

// host.attr(id, value): an attribute of the player's character (level is 103).
int host_attr(lua_State* L)
{
    Host(L).actorMgr.mainActor.attrs[int(luaL_checknumber(L, 1))] = static_cast<int>(luaL_checknumber(L, 2));
    return 0;
}

// The four numbers from nFirst on: a rectangle's x, y, width and height.
stUIRect RectArgs(lua_State* L, int nFirst)
{
    stUIRect rect;
    rect.x = static_cast<int>(luaL_checknumber(L, nFirst));
    rect.y = static_cast<int>(luaL_checknumber(L, nFirst + 1));
    rect.w = static_cast<int>(luaL_checknumber(L, nFirst + 2));
    rect.h = static_cast<int>(luaL_checknumber(L, nFirst + 3));
    return rect;
}

// host.window_var(path, var_id, value, index): a property of the window at
// that path, as a module sets it: a number its number, a string its text;
// index (default 0) is the property's index (property 34's layout slot).
int host_window_var(lua_State* L)
{
    SimWindow& window = Host(L).gameUI.Window(luaL_checkstring(L, 1));
    stUIVar var;
    var.nVarId = static_cast<int>(luaL_checknumber(L, 2));
    var.nValue = static_cast<int>(luaL_optnumber(L, 4, 0));
    if (lua_type(L, 3) == LUA_TSTRING)
        var.strValue = lua_tostring(L, 3);
    else
        var.dValue = luaL_checknumber(L, 3);
    window.SetVar(var);
    return 0;
}

// host.window_rect(path, x, y, width, height): the window's rectangle, what
// GetRect and GetArea answer.
int host_window_rect(lua_State* L)
{
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).rect = RectArgs(L, 2);
    return 0;
}

// host.window_bounds(path, x, y, width, height): what the window's GetBounds
// answers, apart from its rectangle.
int host_window_bounds(lua_State* L)
{
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).bounds = RectArgs(L, 2);
    return 0;
}

// host.window_flags(path, flags): the flag bits the window answers.
int host_window_flags(lua_State* L)
{
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).uFlags = static_cast<uint32_t>(luaL_checknumber(L, 2));
    return 0;
}

// host.window_checked(path, checked): whether the window (a check box) is
// checked (true or 1).
int host_window_checked(lua_State* L)
{
    const bool bChecked = lua_isboolean(L, 2) ? lua_toboolean(L, 2) != 0 : luaL_checknumber(L, 2) != 0;
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).bChecked = bChecked;
    return 0;
}

// host.screen_rect(x, y, width, height): the screen rectangle the screen
// information gives, apart from the screen's size and the client size.
int host_screen_rect(lua_State* L)
{
    Host(L).kept.screenInfo.rect = RectArgs(L, 1);
    return 0;
}

// host.focus_window(name): the window with the input focus has that name;
// nil or no name: no window has the focus.
int host_focus_window(lua_State* L)
{
    SimGameUI& gameUI = Host(L).gameUI;
    gameUI.bHasFocusWindow = !lua_isnoneornil(L, 1);
    if (gameUI.bHasFocusWindow)
        gameUI.focusWindow.strName = luaL_checkstring(L, 1);
    return 0;
}

// The statuses of the character whose host.actor id is at nIndex; left out,
// the player's character's.
SimStatusList& StatusListArg(lua_State* L, int nIndex)
{
    return lua_isnoneornil(L, nIndex) ? Host(L).actorMgr.mainActor.statusList : SceneActorArg(L, nIndex).statusList;
}

// host.status(status_id, value, remain_ms, actor_id): the character carries
// the status with that value and remaining time; actor_id (a host.actor id)
// left out: the player's character.
int host_status(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 4);
    SimStatus& status = statuses.statuses[static_cast<int>(luaL_checknumber(L, 1))];
    status.nValue = static_cast<int>(luaL_optnumber(L, 2, 0));
    status.nRemainMs = static_cast<int>(luaL_optnumber(L, 3, 0));
    return 0;
}

// host.status_param(status_id, index, value, actor_id): a parameter of a
// status the character carries (host.status gives it first).
int host_status_param(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 4);
    auto it = statuses.statuses.find(static_cast<int>(luaL_checknumber(L, 1)));
    luaL_argcheck(L, it != statuses.statuses.end(), 1, "the character carries no such status (host.status)");
    it->second.params[static_cast<int>(luaL_checknumber(L, 2))] = static_cast<int>(luaL_checknumber(L, 3));
    return 0;
}

// host.state(state, on, actor_id): whether the character is in the state
// (true or 1).
int host_state(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 3);
    const int nState = static_cast<int>(luaL_checknumber(L, 1));
    const bool bOn = lua_isboolean(L, 2) ? lua_toboolean(L, 2) != 0 : luaL_checknumber(L, 2) != 0;
    if (bOn)
        statuses.states.insert(nState);
    else
        statuses.states.erase(nState);
    return 0;
}

// host.state_test(state, answer, actor_id): what a state test of the
// character answers for that state (1 unless given).
int host_state_test(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 3);
    statuses.stateAnswers[static_cast<int>(luaL_checknumber(L, 1))] = static_cast<int>(luaL_checknumber(L, 2));
    return 0;
}

// host.family_record(bytes): the record of the player's family, from its
// first byte (the rest zero).
int host_family_record(lua_State* L)
{
    size_t nLen = 0;
    const char* pBytes = luaL_checklstring(L, 1, &nLen);
    Host(L).kept.family.SetFamilyRecord(pBytes, nLen);
    return 0;
}

// host.family_self(bytes): the player's own entry in the family, from its
// first byte (the rest zero).
int host_family_self(lua_State* L)
{
    size_t nLen = 0;
    const char* pBytes = luaL_checklstring(L, 1, &nLen);
    Host(L).kept.family.SetSelfRecord(pBytes, nLen);
    return 0;
}

// host.participant_text(map_group, text): the participant information's text
// of a map group.
int host_participant_text(lua_State* L)
{
    Host(L).kept.participant.mapGroupTexts[static_cast<int>(luaL_checknumber(L, 1))] = luaL_checkstring(L, 2);
    return 0;
}

// host.attr_name(kind, name): the name the item logic gives an attribute kind.
int host_attr_name(lua_State* L)
{
    Host(L).itemLogic.attrNames[static_cast<int>(luaL_checknumber(L, 1))] = luaL_checkstring(L, 2);
    return 0;
}

// host.item_record(type_id, bytes): the record the items of the type made
// afterwards copy out.
int host_item_record(lua_State* L)
{
    size_t nLen = 0;
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    const char* pBytes = luaL_checklstring(L, 2, &nLen);
    Host(L).itemLogic.itemRecords[nTypeId].assign(pBytes, pBytes + nLen);
    return 0;
}

// host.locate_item(type_id, found, slot): what a search for the item type
// answers: how many were found and in which slot.
int host_locate_item(lua_State* L)
{
    const int nTypeId = static_cast<int>(luaL_checknumber(L, 1));
    Host(L).itemLogic.located[nTypeId] = {static_cast<int>(luaL_checknumber(L, 2)), static_cast<int>(luaL_checknumber(L, 3))};
    return 0;
}

// host.found_item(kind, code, position, count): one more bag item a search
// by kind and function code finds, in the order given.
int host_found_item(lua_State* L)
{
    const std::pair<int, int> key{static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2))};
    Host(L).itemLogic.bagItems[key].push_back(
        {static_cast<int>(luaL_checknumber(L, 3)), static_cast<int>(luaL_checknumber(L, 4))});
    return 0;
}

// host.actor_template(template_id, bytes): the actor template record, from
// its first byte (the rest zero); host.actor gives a character its template.
int host_actor_template(lua_State* L)
{
    size_t nLen = 0;
    const int nTemplateId = static_cast<int>(luaL_checknumber(L, 1));
    const char* pBytes = luaL_checklstring(L, 2, &nLen);
    Host(L).resourceMgr.SetActorTemplate(nTemplateId, pBytes, nLen);
    return 0;
}

// host.map_record(map_id, bytes): the map's record, from its first byte (the
// rest zero); the modules ask by the map id below 10000.
int host_map_record(lua_State* L)
{
    size_t nLen = 0;
    const int nMapId = static_cast<int>(luaL_checknumber(L, 1));
    const char* pBytes = luaL_checklstring(L, 2, &nLen);
    Host(L).resourceMgr.SetMapRecord(nMapId, pBytes, nLen);
    return 0;
}

int64_t RoleIdArg(lua_State* L, int nIndex)
{
    return static_cast<int64_t>(luaL_checknumber(L, nIndex));
}

// host.role_text(role_id, text): the info system's text of a role.
int host_role_text(lua_State* L)
{
    Host(L).infoSystem.roleTexts[RoleIdArg(L, 1)] = luaL_checkstring(L, 2);
    return 0;
}

// host.role_by_name(name, role_id): the role the info system finds by that name.
int host_role_by_name(lua_State* L)
{
    Host(L).infoSystem.roleIdsByName[luaL_checkstring(L, 1)] = RoleIdArg(L, 2);
    return 0;
}

// host.role_by_pair(first, second, role_id): the role the info system finds
// by that pair of values.
int host_role_by_pair(lua_State* L)
{
    const std::pair<int, int> key{static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2))};
    Host(L).infoSystem.roleIdsByPair[key] = RoleIdArg(L, 3);
    return 0;
}

// host.pet(id): the player's pet out has that id; nil or no id: no pet is out.
int host_pet(lua_State* L)
{
    SimPetSystemLogic& petLogic = Host(L).activity.petLogic;
    petLogic.bHasPet = !lua_isnoneornil(L, 1);
    if (petLogic.bHasPet)
        petLogic.pet.nId = static_cast<int>(luaL_checknumber(L, 1));
    return 0;
}

// host.picture(id, path): the picture the item logic gives for that id
// (whatever the kind asked): an image of that file, the host's own.
int host_picture(lua_State* L)
{
    SimHost& host = Host(L);
    const int nPictureId = static_cast<int>(luaL_checknumber(L, 1));
    host.itemLogic.pictures[nPictureId] = host.images.CreateHostImage(&host.display, luaL_checkstring(L, 2));
    return 0;
}

// host.map_position(x, y, answer): what the position query answers for that
// map position (0 elsewhere).
int host_map_position(lua_State* L)
{
    const std::pair<int, int> position{static_cast<int>(luaL_checknumber(L, 1)), static_cast<int>(luaL_checknumber(L, 2))};
    Host(L).positionQuery.answers[position] = static_cast<int>(luaL_checknumber(L, 3));
    return 0;
}

// One of the login module's name lists: the text of a number.
void SetLoginName(lua_State* L, std::map<int, std::string> SimLoginMgr::*pNames)
{
    (Host(L).loginMgr.*pNames)[static_cast<int>(luaL_checknumber(L, 1))] = luaL_checkstring(L, 2);
}

// host.kind_name(kind, text), host.zone_name(zone_code, text),
// host.server_name(zone_id, text): the login module's names, kept apart.
int host_kind_name(lua_State* L)
{
    SetLoginName(L, &SimLoginMgr::kindNames);
    return 0;
}

int host_zone_name(lua_State* L)
{
    SetLoginName(L, &SimLoginMgr::zoneNames);
    return 0;
}

int host_server_name(lua_State* L)
{
    SetLoginName(L, &SimLoginMgr::serverNames);
    return 0;
}

// host.item_model(item_id, model): the model the login module gives the item.
int host_item_model(lua_State* L)
{
    Host(L).loginMgr.itemModels[static_cast<int>(luaL_checknumber(L, 1))] = static_cast<int>(luaL_checknumber(L, 2));
    return 0;
}

const luaL_Reg kHostFunctions[] = {
    {"event", host_event},
    {"message", host_message},
    {"frames", host_frames},
    {"enter_map", host_enter_map},
    {"leave_map", host_leave_map},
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
    {"draw", host_draw},
    {"paint", host_paint},
    {"tip", host_tip},
    {"click", host_click},
    {"click_item", host_click_item},
    {"answer_msgbox", host_answer_msgbox},
    {"answer_confirm", host_answer_confirm},
    {"set", host_set},
    {"attr", host_attr},
    {"reputation", host_reputation},
    {"item_name", host_item_name},
    {"player_name", host_player_name},
    {"gender_lock_text", host_gender_lock_text},
    {"item_count", host_item_count},
    {"hold_item", host_hold_item},
    {"item_template", host_item_template},
    {"actor", host_actor},
    {"actor_set", host_actor_set},
    {"actor_attr", host_actor_attr},
    {"team_mate", host_team_mate},
    {"window_var", host_window_var},
    {"window_rect", host_window_rect},
    {"window_bounds", host_window_bounds},
    {"window_flags", host_window_flags},
    {"window_checked", host_window_checked},
    {"focus_window", host_focus_window},
    {"screen_rect", host_screen_rect},
    {"status", host_status},
    {"status_param", host_status_param},
    {"state", host_state},
    {"state_test", host_state_test},
    {"family_record", host_family_record},
    {"family_self", host_family_self},
    {"participant_text", host_participant_text},
    {"attr_name", host_attr_name},
    {"item_record", host_item_record},
    {"locate_item", host_locate_item},
    {"found_item", host_found_item},
    {"actor_template", host_actor_template},
    {"map_record", host_map_record},
    {"role_text", host_role_text},
    {"role_by_name", host_role_by_name},
    {"role_by_pair", host_role_by_pair},
    {"pet", host_pet},
    {"picture", host_picture},
    {"map_position", host_map_position},
    {"kind_name", host_kind_name},
    {"zone_name", host_zone_name},
    {"server_name", host_server_name},
    {"item_model", host_item_model},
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
