// The scenario calls that give the stand-in world its state, apart from the
// calls that drive the modules (ScenarioApi.cpp).
#include <string>
#include <string_view>
#include <lua.hpp>
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::Arg;
using scenario::Host;

// host.team_mate(gid, name, level, may_choose, actor_id): the player is in a
// team with this mate, listed in the order given; the first one given leads.
// The team finds the mate by its actor id, when given.
int host_team_mate(lua_State* L)
{
    const int64_t nGid = static_cast<int64_t>(luaL_checknumber(L, 1));
    const char* szName = luaL_checkstring(L, 2);
    const int nLevel = static_cast<int>(luaL_optnumber(L, 3, 0));
    const int nActorId = lua_isnoneornil(L, 5) ? SimTeamLogic::kNoActor : scenario::IntArg(L, 5);
    Host(L).kept.teamLogic.AddMate(nGid, szName, nLevel, lua_toboolean(L, 4) != 0, nActorId);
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
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).bChecked = scenario::FlagArg(L, 2);
    return 0;
}

// host.window_position_var(path): the window's property 34 is its position
// (index 0 its left, any other its top), kept in its rectangle, rather than
// its layout.
int host_window_position_var(lua_State* L)
{
    Host(L).gameUI.Window(luaL_checkstring(L, 1)).bPositionVar = true;
    return 0;
}

// host.missing_window(path): the UI finds no window at that path.
int host_missing_window(lua_State* L)
{
    Host(L).gameUI.missingWindows.insert(luaL_checkstring(L, 1));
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

// host.focus_bounds(x, y, width, height): what the GetBounds of the window
// with the input focus answers.
int host_focus_bounds(lua_State* L)
{
    Host(L).gameUI.focusWindow.bounds = RectArgs(L, 1);
    return 0;
}

// host.family_record(bytes): the record of the player's family, from its
// first byte (the rest zero).
int host_family_record(lua_State* L)
{
    const std::string_view bytes = scenario::BytesArg(L, 1);
    Host(L).kept.family.SetFamilyRecord(bytes.data(), bytes.size());
    return 0;
}

// host.family_self(bytes): the player's own entry in the family, from its
// first byte (the rest zero).
int host_family_self(lua_State* L)
{
    const std::string_view bytes = scenario::BytesArg(L, 1);
    Host(L).kept.family.SetSelfRecord(bytes.data(), bytes.size());
    return 0;
}

// host.participant_text(map_group, text): the participant information's text
// of a map group.
int host_participant_text(lua_State* L)
{
    Host(L).kept.participant.mapGroupTexts[static_cast<int>(luaL_checknumber(L, 1))] = luaL_checkstring(L, 2);
    return 0;
}

// host.actor_template(template_id, bytes): the actor template record, from
// its first byte (the rest zero); host.actor gives a character its template.
int host_actor_template(lua_State* L)
{
    const int nTemplateId = static_cast<int>(luaL_checknumber(L, 1));
    const std::string_view bytes = scenario::BytesArg(L, 2);
    Host(L).resourceMgr.SetActorTemplate(nTemplateId, bytes.data(), bytes.size());
    return 0;
}

// host.map_record(map_id, bytes): the map's record, from its first byte (the
// rest zero); the modules ask by the map id below 10000.
int host_map_record(lua_State* L)
{
    const int nMapId = static_cast<int>(luaL_checknumber(L, 1));
    const std::string_view bytes = scenario::BytesArg(L, 2);
    Host(L).resourceMgr.SetMapRecord(nMapId, bytes.data(), bytes.size());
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
}  // namespace

namespace scenario {
const luaL_Reg kWorldCalls[] = {
    {"attr", host_attr},
    {"team_mate", host_team_mate},
    {"window_var", host_window_var},
    {"window_rect", host_window_rect},
    {"window_bounds", host_window_bounds},
    {"window_flags", host_window_flags},
    {"window_checked", host_window_checked},
    {"missing_window", host_missing_window},
    {"window_position_var", host_window_position_var},
    {"focus_window", host_focus_window},
    {"focus_bounds", host_focus_bounds},
    {"screen_rect", host_screen_rect},
    {"family_record", host_family_record},
    {"family_self", host_family_self},
    {"participant_text", host_participant_text},
    {"actor_template", host_actor_template},
    {"map_record", host_map_record},
    {"role_text", host_role_text},
    {"role_by_name", host_role_by_name},
    {"role_by_pair", host_role_by_pair},
    {"pet", host_pet},
    {"map_position", host_map_position},
    {"kind_name", host_kind_name},
    {"zone_name", host_zone_name},
    {"server_name", host_server_name},
    {"item_model", host_item_model},
    {nullptr, nullptr},
};
}  // namespace scenario
