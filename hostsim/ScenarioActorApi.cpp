// The scenario calls that give the characters their state: the scene
// characters and, for any character, the player's too, its gender-lock text,
// statuses and states, model, scene object, figure and worn items; and the
// characters a count of them by a filter lists.
#include <array>
#include <map>
#include <vector>
#include <lua.hpp>
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::FlagArg;
using scenario::Host;
using scenario::IntArg;

// host.actor(id, gid, name, kind, template_id): a character in the scene, of
// the host's actor kind (default 1) and actor template (default 0);
// host.set("target", id) makes it the player's target.
int host_actor(lua_State* L)
{
    SimActor& actor = Host(L).actorMgr.AddActor(IntArg(L, 1));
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
    const int nId = IntArg(L, nIndex);
    auto it = actorMgr.actors.find(nId);
    if (it == actorMgr.actors.end())
        luaL_argerror(L, nIndex, lua_pushfstring(L, "no host.actor with the id %d", nId));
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
    {"head", [](SimActor& actor, lua_Number d) { actor.nHeadId = static_cast<int>(d); }},
    {"appearance_flag", [](SimActor& actor, lua_Number d) { actor.nAppearanceFlag = static_cast<int>(d); }},
    {"free_head_change", [](SimActor& actor, lua_Number d) { actor.nFreeHeadChange = static_cast<int>(d); }},
    {"status_add_result", [](SimActor& actor, lua_Number d) { actor.statusList.nAddResult = static_cast<int>(d); }},
    {"status_remove_result", [](SimActor& actor, lua_Number d) { actor.statusList.nRemoveResult = static_cast<int>(d); }},
    {"scene_object", [](SimActor& actor, lua_Number d) { actor.bHasSceneObject = d != 0; }},
    {"model", [](SimActor& actor, lua_Number d) { actor.bHasModel = d != 0; }},
    {"status_list", [](SimActor& actor, lua_Number d) { actor.bHasStatusList = d != 0; }},
    {"appearance", [](SimActor& actor, lua_Number d) { actor.bHasAppearance = d != 0; }},
};

// host.actor_set(id, name, value): a value of a scene character (host.actor)
// by one of the names above; an unknown name is an error that names it.
int host_actor_set(lua_State* L)
{
    SimActor& actor = SceneActorArg(L, 1);
    const ActorValueRow& row =
        scenario::NamedRowArg(L, 2, kActorValues, "host.actor_set: no character value named", scenario::UnknownName::kNamed);
    row.pfnSet(actor, luaL_checknumber(L, 3));
    return 0;
}

// host.actor_attr(id, attr, value): an attribute of a scene character (host.actor).
int host_actor_attr(lua_State* L)
{
    SceneActorArg(L, 1).attrs[IntArg(L, 2)] = IntArg(L, 3);
    return 0;
}

// The character whose host.actor id is at nIndex; left out, the player's.
SimActor& ActorArg(lua_State* L, int nIndex)
{
    return lua_isnoneornil(L, nIndex) ? Host(L).actorMgr.mainActor : SceneActorArg(L, nIndex);
}

// host.gender_lock_text(text, actor_id): the text the character gives for its
// gender lock; actor_id (a host.actor id) left out: the player's character.
int host_gender_lock_text(lua_State* L)
{
    ActorArg(L, 2).strGenderLockText = luaL_checkstring(L, 1);
    return 0;
}

// The statuses of the character whose host.actor id is at nIndex; left out,
// the player's character's.
SimStatusList& StatusListArg(lua_State* L, int nIndex)
{
    return ActorArg(L, nIndex).statusList;
}

// host.status(status_id, value, remain_ms, actor_id): the character carries
// the status with that value and remaining time; actor_id (a host.actor id)
// left out: the player's character.
int host_status(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 4);
    SimStatus& status = statuses.statuses[IntArg(L, 1)];
    status.nValue = static_cast<int>(luaL_optnumber(L, 2, 0));
    status.nRemainMs = static_cast<int>(luaL_optnumber(L, 3, 0));
    return 0;
}

// host.status_param(status_id, index, value, actor_id): a parameter of a
// status the character carries (host.status gives it first).
int host_status_param(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 4);
    auto it = statuses.statuses.find(IntArg(L, 1));
    luaL_argcheck(L, it != statuses.statuses.end(), 1, "the character carries no such status (host.status)");
    it->second.params[IntArg(L, 2)] = IntArg(L, 3);
    return 0;
}

// host.state(state, on, actor_id): whether the character is in the state
// (true or 1).
int host_state(lua_State* L)
{
    SimStatusList& statuses = StatusListArg(L, 3);
    const int nState = IntArg(L, 1);
    if (FlagArg(L, 2))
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
    statuses.stateAnswers[IntArg(L, 1)] = IntArg(L, 2);
    return 0;
}

// host.attach_point(point, actor_id): what the character's model answers
// for an attach point (12 unless given); actor_id (a host.actor id) left out:
// the player's character, here and in the calls below.
int host_attach_point(lua_State* L)
{
    ActorArg(L, 2).model.nAttachPoint = IntArg(L, 1);
    return 0;
}

// host.model_ready(ready, actor_id): whether the character's model is ready
// (true or 1, the default).
int host_model_ready(lua_State* L)
{
    ActorArg(L, 2).model.bReady = FlagArg(L, 1);
    return 0;
}

// host.scene_object_id(id, actor_id): the id of the character's scene object
// (7001 unless given).
int host_scene_object_id(lua_State* L)
{
    ActorArg(L, 2).sceneObject.nId = IntArg(L, 1);
    return 0;
}

// host.scene_state(state, on, actor_id): whether the character's scene object
// is in the state (true or 1), apart from the states its statuses give.
int host_scene_state(lua_State* L)
{
    std::map<int, bool>& states = ActorArg(L, 3).sceneObject.states;
    const int nState = IntArg(L, 1);
    if (FlagArg(L, 2))
        states[nState] = true;
    else
        states.erase(nState);
    return 0;
}

// host.effect_playing(handle, playing, actor_id): the effect played on the
// character under that play handle is there and still plays (true or 1) or
// has ended; a handle not given has no effect there.
int host_effect_playing(lua_State* L)
{
    ActorArg(L, 3).sceneObject.effects[IntArg(L, 1)].bPlaying = FlagArg(L, 2);
    return 0;
}

// host.figure_handle(handle, actor_id): the handle of the figure the
// character is shown by (9001 unless given).
int host_figure_handle(lua_State* L)
{
    ActorArg(L, 2).appearance.nFigureHandle = IntArg(L, 1);
    return 0;
}

// host.worn_item(slot, item_id, actor_id): the character wears an item of that
// id in the wear slot (0 to 18; item 0: nothing); actor_id (a host.actor id)
// left out: the player's character.
int host_worn_item(lua_State* L)
{
    const lua_Number dSlot = luaL_checknumber(L, 1);
    luaL_argcheck(L, dSlot >= 0 && dSlot < SimActor::kWearSlots, 1, "a wear slot is 0 to 18");
    std::vector<int>& worn = ActorArg(L, 3).wornItemIds;
    const size_t nSlot = static_cast<size_t>(dSlot);
    if (worn.size() <= nSlot)
        worn.resize(nSlot + 1, 0);
    worn[nSlot] = IntArg(L, 2);
    return 0;
}

// host.actor_filter(kinds, exclude, flags, actor_id, ...): the characters a
// count of the scene's characters by that filter lists, in the order given
// (none when no id follows); other filters list every scene character.
int host_actor_filter(lua_State* L)
{
    const std::array<int, 3> filter{IntArg(L, 1), IntArg(L, 2), IntArg(L, 3)};
    std::vector<int> ids;
    for (int i = 4; i <= lua_gettop(L); ++i)
        ids.push_back(IntArg(L, i));
    Host(L).actorMgr.filterLists[filter] = ids;
    return 0;
}
}  // namespace

namespace scenario {
const luaL_Reg kActorCalls[] = {
    {"gender_lock_text", host_gender_lock_text},
    {"actor", host_actor},
    {"actor_set", host_actor_set},
    {"actor_attr", host_actor_attr},
    {"status", host_status},
    {"status_param", host_status_param},
    {"state", host_state},
    {"state_test", host_state_test},
    {"attach_point", host_attach_point},
    {"model_ready", host_model_ready},
    {"scene_object_id", host_scene_object_id},
    {"scene_state", host_scene_state},
    {"effect_playing", host_effect_playing},
    {"figure_handle", host_figure_handle},
    {"worn_item", host_worn_item},
    {"actor_filter", host_actor_filter},
    {nullptr, nullptr},
};
}  // namespace scenario
