// The scenario calls that shape the host itself: the team's gaps, what
// effects and figures answer, what the host can make and which of its parts
// are there at all.
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>
#include <lua.hpp>
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
using scenario::Host;
using scenario::IntArg;
using scenario::NamedRowArg;
using scenario::UnknownName;

// A row of a table of names; what it does is in pfnDo, its description in szWhat.
template <class Do>
struct NamedRow
{
    const char* szName;
    const char* szWhat;
    Do pfnDo;
};

// host.team_gap(position): the team's member at that position (1 the first
// mate given) gives no member object; the position still counts.
int host_team_gap(lua_State* L)
{
    const lua_Number dPosition = luaL_checknumber(L, 1);
    luaL_argcheck(L, dPosition >= 1 && dPosition <= INT_MAX, 1, "a position counts from 1");
    Host(L).kept.teamLogic.team.missingMembers.insert(static_cast<int>(dPosition) - 1);
    return 0;
}

// The file is in the set of files, or not.
void SetFileIn(std::set<std::string>& files, const std::string& strFile, bool bIn)
{
    if (bIn)
        files.insert(strFile);
    else
        files.erase(strFile);
}

using EffectDo = void (*)(SimEffectMgr& effects, const std::string& strFile, lua_Number dValue);
const NamedRow<EffectDo> kEffectValues[] = {
    {"length", "its length in milliseconds",
     [](SimEffectMgr& effects, const std::string& strFile, lua_Number d) { effects.SetFileLength(strFile, static_cast<int>(d)); }},
    {"finished", "whether it has finished (1/0)",
     [](SimEffectMgr& effects, const std::string& strFile, lua_Number d) { effects.SetFileFinished(strFile, d != 0); }},
    {"missing", "the file cannot be made (1/0)",
     [](SimEffectMgr& effects, const std::string& strFile, lua_Number d) { SetFileIn(effects.missing, strFile, d != 0); }},
    {"plays", "it can be played on the screen (1/0)",
     [](SimEffectMgr& effects, const std::string& strFile, lua_Number d) { SetFileIn(effects.unplayable, strFile, d == 0); }},
    {"playing_face", "it has a playing face (1/0)",
     [](SimEffectMgr& effects, const std::string& strFile, lua_Number d) { SetFileIn(effects.faceless, strFile, d == 0); }},
};

// host.effect(file, name, value): a value of every effect of the file, made
// already or later.
int host_effect(lua_State* L)
{
    const std::string strFile = luaL_checkstring(L, 1);
    const NamedRow<EffectDo>& row = NamedRowArg(L, 2, kEffectValues, "host.effect: no name", UnknownName::kListed);
    row.pfnDo(Host(L).effectMgr, strFile, luaL_checknumber(L, 3));
    return 0;
}

using FigureDo = void (*)(SimFigures::ClassAnswers& answers, int nValue);
const NamedRow<FigureDo> kFigureValues[] = {
    {"action", "one more action it has",
     [](SimFigures::ClassAnswers& answers, int nAction) {
         if (std::find(answers.actions.begin(), answers.actions.end(), nAction) == answers.actions.end())
             answers.actions.push_back(nAction);
     }},
    {"idle_action", "its idle action", [](SimFigures::ClassAnswers& answers, int nAction) { answers.nIdleAction = nAction; }},
};

// host.figure(class, name, value): a value of every figure of the class the
// modules make, made already or later.
int host_figure(lua_State* L)
{
    const std::string strClass = luaL_checkstring(L, 1);
    const NamedRow<FigureDo>& row = NamedRowArg(L, 2, kFigureValues, "host.figure: no name", UnknownName::kListed);
    SimFigures& figures = Host(L).manager.figures;
    row.pfnDo(figures.AnswersOf(strClass), IntArg(L, 3));
    figures.AnswerClass(strClass);
    return 0;
}

// host.action_frames(class, action, time, ...): the frames of the action of
// every figure of the class, one frame per time in milliseconds.
int host_action_frames(lua_State* L)
{
    const std::string strClass = luaL_checkstring(L, 1);
    const int nAction = IntArg(L, 2);
    std::vector<int> times;
    for (int i = 3; i <= lua_gettop(L); ++i)
        times.push_back(IntArg(L, i));
    SimFigures& figures = Host(L).manager.figures;
    figures.AnswersOf(strClass).frameTimes[nAction] = times;
    figures.AnswerClass(strClass);
    return 0;
}

using HostDo = void (*)(SimHost& host);
const NamedRow<HostDo> kUnmakeable[] = {
    {"effects", "the effect manager makes no effect, of any file",
     [](SimHost& host) { host.effectMgr.bCanCreate = false; }},
    {"figures", "the module manager makes no figure (CreateObject)",
     [](SimHost& host) { host.manager.figures.bCanCreate = false; }},
    {"factory_objects", "the object factory makes no object",
     [](SimHost& host) { host.objFactory.bCanCreate = false; }},
};

// host.cannot_make(kind): the host makes nothing of that kind for the rest of the run.
int host_cannot_make(lua_State* L)
{
    NamedRowArg(L, 1, kUnmakeable, "host.cannot_make: no name", UnknownName::kListed).pfnDo(Host(L));
    return 0;
}

// host.refuse_shortcut(id): the shortcut manager gives no bar of that id.
int host_refuse_shortcut(lua_State* L)
{
    Host(L).shortcutMgr.refused[IntArg(L, 1)] = true;
    return 0;
}

// The faces the host hands out that a module may find missing.
const NamedRow<HostDo> kAbsentParts[] = {
    {"main_actor", "the actor manager has no player's character",
     [](SimHost& host) { host.actorMgr.bHasMainActor = false; }},
    {"scene_object", "the player's character has no scene object",
     [](SimHost& host) { host.actorMgr.mainActor.bHasSceneObject = false; }},
    {"model", "the player's character has no model object",
     [](SimHost& host) { host.actorMgr.mainActor.bHasModel = false; }},
    {"status_list", "the player's character has no status list",
     [](SimHost& host) { host.actorMgr.mainActor.bHasStatusList = false; }},
    {"appearance", "the player's character has no appearance",
     [](SimHost& host) { host.actorMgr.mainActor.bHasAppearance = false; }},
    {"family_data", "the family module has no family data",
     [](SimHost& host) { host.kept.family.bHasFamilyData = false; }},
    {"family_self", "the family data has no entry of the player",
     [](SimHost& host) { host.kept.family.bHasSelf = false; }},
    {"family_record", "the family data has no family record",
     [](SimHost& host) { host.kept.family.bHasFamilyRecord = false; }},
    {"report_panel", "the report gate has no report panel",
     [](SimHost& host) { host.activity.reportGate.bHasPanel = false; }},
    {"map_info", "the game map has no map information",
     [](SimHost& host) { host.kept.gameMap.bHasInfo = false; }},
    {"object_factory", "the object factory host has no factory",
     [](SimHost& host) { host.objFactory.bHasFactory = false; }},
    {"script", "the UI has no script face",
     [](SimHost& host) { host.gameUI.SetScriptAvailable(false); }},
    {"logger", "the kernel has no logger",
     [](SimHost& host) { host.kernel.SetHasLogger(false); }},
    {"trace_log", "the kernel has no trace log",
     [](SimHost& host) { host.kernel.SetHasTraceLog(false); }},
    {"module_manager", "the kernel has no module manager",
     [](SimHost& host) { host.kernel.SetHasModuleManager(false); }},
    {"send_buffer", "the network module has no send buffer",
     [](SimHost& host) { host.loginMgr.SetHasBuffer(false); }},
    {"item_system", "the item data hands out no item system",
     [](SimHost& host) { host.itemLogic.pItemSystem = nullptr; }},
};

// host.absent(name): that part of the host is not there for the rest of the
// run: a face above, or a host module or group the modules look up by name.
int host_absent(lua_State* L)
{
    SimHost& host = Host(L);
    const char* szName = luaL_checkstring(L, 1);
    if (host.manager.IsHostModule(szName) || host.manager.IsGroup(szName)) {
        host.manager.HideHostModule(szName);
        return 0;
    }
    const char* szNoName = "host.absent (or a host module's or group's name): no name";
    NamedRowArg(L, 1, kAbsentParts, szNoName, UnknownName::kListed).pfnDo(host);
    return 0;
}
}  // namespace

namespace scenario {
const luaL_Reg kHostCalls[] = {
    {"team_gap", host_team_gap},
    {"effect", host_effect},
    {"figure", host_figure},
    {"action_frames", host_action_frames},
    {"cannot_make", host_cannot_make},
    {"refuse_shortcut", host_refuse_shortcut},
    {"absent", host_absent},
    {nullptr, nullptr},
};
}  // namespace scenario
