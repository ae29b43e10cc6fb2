/*
 * Runs a host for plug-in modules in tests. Exported C hooks let a loaded module reach the one
 * live SimHost for its clocks, cursor, keys, images and registration names, and the constructor
 * enters every host service into the module manager. Game modules come in through Load or Adopt,
 * get Init and per-frame Update calls, and leave through Release, newest first. Tests drive them
 * with events, server messages, map changes and frames. They also run and evaluate Lua in the UI's
 * state and fire the UI's draw, click, number-input, message-box and tip callbacks, with results
 * logged while the recorder keeps.
 */
#include "hostsim/SimHost.h"

#include <cassert>
#include <lua.hpp>
#include <type_traits>
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "HostHooks.h"
#include "platform/Platform.h"

// The hooks the plug-ins look for in their host (HostHooks.h), by those names
// and with those signatures.
extern "C" __attribute__((visibility("default"))) const host_hooks::stPlatformHooks* HostPlatformHooks()
{
    // The table is built on the first call and points at static members, so it stays valid whether
    // or not a host exists; each hook checks for the current host itself.
    static const host_hooks::stPlatformHooks kHooks{&SimHost::HookTickCount, &SimHost::HookCursorPos,
                                                    &SimHost::HookKeyState, &SimHost::HookWallTime};
    return &kHooks;
}

extern "C" __attribute__((visibility("default"))) IImage* HostCreateIImageByPath(IDisplay* pDisplay, const char* szPath, int, int, int)
{
    SimHost* pHost = SimHost::Current();
    // Null when no host is alive.
    return pHost ? pHost->images.Create(pDisplay, szPath) : nullptr;
}

extern "C" __attribute__((visibility("default"))) IImage* HostCreateGrayIImageByPath(IDisplay* pDisplay, const char* szPath, int nLevel)
{
    SimHost* pHost = SimHost::Current();
    return pHost ? pHost->images.CreateGray(pDisplay, szPath, nLevel) : nullptr;
}

// The member of the core the last registration belongs to, for --list.
extern "C" __attribute__((visibility("default"))) void HostRegistrationMember(IGameUI* pGameUI, const char* szMember)
{
    SimHost* pHost = SimHost::Current();
    // A call that names any other IGameUI is ignored, so only registrations made through this
    // host's UI get a member name.
    if (pHost != nullptr && pGameUI == &pHost->gameUI)
        pHost->gameUI.NameMemberOfLast(szMember);
}

// Each check fails the build if an exported hook's signature no longer matches the type
// HostHooks.h gives for it.
static_assert(std::is_same_v<decltype(&HostPlatformHooks), host_hooks::PlatformHooksGetter>);
static_assert(std::is_same_v<decltype(&HostCreateIImageByPath), host_hooks::ImageMaker>);
static_assert(std::is_same_v<decltype(&HostCreateGrayIImageByPath), host_hooks::GrayImageMaker>);
static_assert(std::is_same_v<decltype(&HostRegistrationMember), host_hooks::RegistrationMemberHook>);

Recorder* HostRecorder()
{
    SimHost* pHost = SimHost::Current();
    return pHost ? &pHost->recorder : nullptr;
}

SimHost::SimHost()
    : manager(recorder), kernel(recorder, manager), gameUI(recorder), loginMgr(recorder, manager), netSender(loginMgr), remind(recorder), images(recorder), infoSystem(recorder)
{
    // Only one host may exist at a time, because the hooks find it through this single pointer; a
    // second construction trips the assert in a debug build.
    assert(s_pCurrent == nullptr);
    s_pCurrent = this;
    manager.AddHostModule("GameUI", &gameUI);
    manager.AddHostModule("Script", &gameUI.Script());
    manager.AddHostModule("LoginMgr", &loginMgr);
    manager.AddHostModule("NetSender", &netSender);
    manager.AddHostModule("RemindSystem", &remind);
    manager.AddHostModule("Sync", sync.AsModule());
    manager.AddHostModule("RecordLoader", &recordLoader);
    manager.AddHostModule("ActorSystem.ActorMgr", actorMgr.AsModule());
    manager.AddHostModule("ItemLogic", &itemLogic);
    manager.AddHostModule("ActorSystem.AutoFight", &autoFight);
    manager.AddHostModule("ResourceMgr", &resourceMgr);
    manager.AddHostModule("Display", &display);
    manager.AddHostModule("EffectMgr", effectMgr.AsModule());
    manager.AddHostModule("EffectSystem.EffectBinder", effectBinder.AsModule());
    manager.AddHostModule("ActorSystem.ActorAttach", actorAttach.AsModule());
    manager.AddHostModule("UISystem.PopupHold", &popupHold);
    manager.AddHostModule("Screen", &screen);
    manager.AddHostModule("ActorSystem.ObjFactory", &objFactory);
    // kept registers its own services, and only then is itemLogic pointed at the item system kept
    // owns and at the recorder.
    kept.AddTo(manager);
    itemLogic.pItemSystem = &kept.itemSystem;
    itemLogic.pRecorder = &recorder;
    manager.AddHostModule("FileSystem", &fileSystem);
    manager.AddHostModule("InfoSystem", &infoSystem);
    manager.AddHostModule("PositionQuery", &positionQuery);
    manager.AddHostModule("ShortcutMgr", &shortcutMgr);
    manager.AddGroup("EffectSystem").AddModule("FigureEffect", figureEffect.AsModule());
    activity.AddTo(manager);
    manager.AddHostModule("ActorSystem.RoleData", &roleData);
}

SimHost::~SimHost()
{
    // Modules are released while s_pCurrent still points here, so a hook they call during release
    // still finds this host; the pointer is cleared only afterwards.
    ReleaseAll();
    s_pCurrent = nullptr;
}

uint32_t SimHost::HookTickCount()
{
    // Gives 0 when no host exists, and otherwise the simulated tick, which only Frames and SetTick
    // move.
    return s_pCurrent ? s_pCurrent->m_uTick : 0;
}

int64_t SimHost::HookWallTime()
{
    return s_pCurrent ? s_pCurrent->m_nWallTime : 0;
}

bool SimHost::HookCursorPos(int* pnX, int* pnY)
{
    // False until SetCursor has been called; on false the outputs are left untouched.
    if (s_pCurrent == nullptr || !s_pCurrent->m_bCursorKnown)
        return false;
    *pnX = s_pCurrent->m_nCursorX;
    *pnY = s_pCurrent->m_nCursorY;
    return true;
}

short SimHost::HookKeyState(int nVirtualKey)
{
    if (s_pCurrent == nullptr)
        return 0;
    auto it = s_pCurrent->m_keys.find(nVirtualKey);
    // Only a key last marked down gives the high bit; keys marked up or never set give 0, and find
    // keeps unknown keys out of the map.
    return (it != s_pCurrent->m_keys.end() && it->second) ? short(0x8000) : short(0);
}

IModule* SimHost::Adopt(IModule* pModule, const char* szName)
{
    // A failed factory uses up no id and never enters the manager; the failure is only logged.
    if (pModule == nullptr) {
        if (recorder.Keeps())
            recorder.Line(std::string("module - ") + szName + " failed");
        return nullptr;
    }
    // Ids count up from 1, so the first module adopted after construction or after ReleaseAll gets
    // id 1.
    const int nId = m_nNextId++;
    pModule->SetId(nId);
    manager.AddGameModule(szName, pModule, nId);
    if (recorder.Keeps())
        recorder.Line("module " + std::to_string(nId) + " " + szName + " created");
    ListenerOf(pModule)->RegisterEvents(&manager);
    return pModule;
}

int SimHost::RaiseOn(IModule* pModule, int nCategory, int nEventId)
{
    const stEvent event = MakeEvent(nCategory, nEventId);
    return ListenerOf(pModule)->OnEvent(&event);
}

int SimHost::Init(IModule* pModule)
{
    if (recorder.Keeps())
        recorder.Line("module " + std::to_string(pModule->GetId()) + " " + pModule->GetName() + " init");
    return RaiseOn(pModule, kEvtCatLifeCycle, kEvtLifeInit);
}

void SimHost::InitAll()
{
    // auto without a reference copies the list, so an Init that loads or releases modules does not
    // disturb the loop.
    const auto games = manager.GameModules();
    for (const auto& game : games)
        Init(game.pModule);
}

void SimHost::Release(IModule* pModule)
{
    if (recorder.Keeps())
        recorder.Line("module " + std::to_string(pModule->GetId()) + " " + pModule->GetName() + " release");
    // The module hears the release event while still subscribed, then stops listening, and only
    // then frees itself.
    RaiseOn(pModule, kEvtCatLifeCycle, kEvtLifeRelease);
    ListenerOf(pModule)->UnregisterEvents(&manager);
    pModule->Release();
}

void SimHost::ReleaseAll()
{
    // The newest module goes first each time; the loop ends only as the manager's list shrinks
    // with each release.
    while (!manager.GameModules().empty())
        Release(manager.GameModules().back().pModule);
    m_nNextId = 1;
}

int SimHost::Event(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    return manager.Deliver(MakeEvent(nCategory, nEventId, p1, p2, p3, p4));
}

int SimHost::Message(int nMsgId, const std::vector<uint8_t>& body, intptr_t nParam1)
{
    return Message(nMsgId, body.data(), body.size(), nParam1);
}

int SimHost::Message(int nMsgId, const void* pBody, size_t nLen, intptr_t nParam1)
{
    // An allocation of exactly the received length, so a read past it is caught.
    std::vector<uint8_t> exact(static_cast<const uint8_t*>(pBody), static_cast<const uint8_t*>(pBody) + nLen);
    // The copy is owned here, so the body pointer that listeners get is valid only until this call
    // returns.
    exact.shrink_to_fit();
    // An empty body is passed as a null pointer, and the length goes beside it in nBodyLen.
    stEvent event = MakeEvent(kEvtCatServerMsg, nMsgId, nParam1, nLen ? reinterpret_cast<intptr_t>(exact.data()) : 0);
    event.nBodyLen = nLen;
    return manager.Deliver(event);
}

// The actor manager is in the new map before anyone hears of it.
void SimHost::EnterMap(int nMapId)
{
    actorMgr.nCurMapId = nMapId;
    Event(kEvtCatMap, kEvtMapEnter, nMapId);
}

void SimHost::LeaveMap(int nMapId)
{
    // Unlike EnterMap, this leaves the actor manager's current map as it is.
    Event(kEvtCatMap, kEvtMapLeave, nMapId);
}

void SimHost::Frames(int nCount, int nMs)
{
    for (int i = 0; i < nCount; ++i) {
        // The tick moves first, so posted events and updates in a frame all see the new time;
        // Frames(3, 16) adds 48.
        m_uTick += static_cast<uint32_t>(nMs);
        // Events posted during the previous frame's updates arrive before this frame's updates
        // run.
        manager.DeliverPosted();
        // taken before the updates, as an update may unload a module
        m_frameUpdates.clear();
        for (const auto& game : manager.GameModules())
            m_frameUpdates.push_back(UpdateAbleOf(game.pModule));
        for (IUpdateAble* pUpdateAble : m_frameUpdates)
            pUpdateAble->Update(nMs);
    }
}

bool SimHost::RunLua(const std::string& strChunk, const char* szName)
{
    lua_State* L = gameUI.Lua();
    // If loading fails, the call is skipped; in either failure the error message is the one value
    // left on the stack.
    if (luaL_loadbuffer(L, strChunk.data(), strChunk.size(), szName) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        // lua_tostring gives null for an error value that is neither a string nor a number, and
        // that case is reported as "?".
        gameUI.ReportLuaError(szName, lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        // Popping the message leaves the stack as it was before the chunk was loaded.
        lua_pop(L, 1);
        return false;
    }
    return true;
}

namespace {
LuaValue ValueAt(lua_State* L, int nIndex)
{
    LuaValue value;
    // Tables keep only their type, and functions, userdata and threads fall into kOther.
    switch (lua_type(L, nIndex)) {
    case LUA_TNIL: value.eType = LuaValue::kNil; break;
    case LUA_TBOOLEAN: value.eType = LuaValue::kBool; value.bValue = lua_toboolean(L, nIndex); break;
    case LUA_TNUMBER: value.eType = LuaValue::kNumber; value.dNumber = lua_tonumber(L, nIndex); break;
    case LUA_TSTRING: {
        value.eType = LuaValue::kText;
        size_t nLen = 0;
        // The text is copied with its length, so embedded zero bytes survive.
        const char* sz = lua_tolstring(L, nIndex, &nLen);
        value.strText.assign(sz, nLen);
        break;
    }
    case LUA_TTABLE: value.eType = LuaValue::kTable; break;
    default: value.eType = LuaValue::kOther; break;
    }
    return value;
}

}  // namespace

void PushLuaArg(lua_State* L, const LuaArg& arg)
{
    switch (arg.eType) {
    case LuaArg::kNil: lua_pushnil(L); break;
    case LuaArg::kBool: lua_pushboolean(L, arg.bValue); break;
    case LuaArg::kNumber: lua_pushnumber(L, arg.dNumber); break;
    case LuaArg::kText: lua_pushlstring(L, arg.strText.data(), arg.strText.size()); break;
    }
}

LuaValue SimHost::CallPushed(int nBase, int nArgs, const char* szWhere)
{
    lua_State* L = gameUI.Lua();
    LuaValue value;
    // One result is asked for, so on success exactly one value sits where the function was pushed.
    if (lua_pcall(L, nArgs, 1, 0) != 0)
        gameUI.ReportLuaError(szWhere, lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    else
        value = ValueAt(L, -1);
    // Resetting to nBase drops the result or error message and anything else above it; on error
    // the value returned stays nil.
    lua_settop(L, nBase);
    return value;
}

LuaValue SimHost::EvalLua(const std::string& strExpression)
{
    lua_State* L = gameUI.Lua();
    const int nBase = lua_gettop(L);
    // Prefixing return turns an expression into a chunk: "1 + 2" yields a kNumber of 3, while a
    // statement such as "x = 1" fails to load and gives nil.
    const std::string strChunk = "return " + strExpression;
    if (luaL_loadbuffer(L, strChunk.data(), strChunk.size(), "eval") != 0) {
        gameUI.ReportLuaError("eval", lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_settop(L, nBase);
        return LuaValue();
    }
    return CallPushed(nBase, 0, "eval");
}

LuaValue SimHost::CallLua(const char* szName, std::initializer_list<LuaArg> args)
{
    lua_State* L = gameUI.Lua();
    const int nBase = lua_gettop(L);
    // An undefined global pushes nil, so the call then fails in lua_pcall and the error is
    // reported under the function's name.
    lua_getglobal(L, szName);
    for (const LuaArg& arg : args)
        PushLuaArg(L, arg);
    return CallPushed(nBase, static_cast<int>(args.size()), szName);
}

SimWindow& SimHost::WidgetWindow(int nWidget)
{
    // The name is built from the id, so every callback for the same widget gets the same window
    // object.
    return gameUI.Window("widget." + std::to_string(nWidget));
}

int SimHost::Draw(int nWidget, int nCell, uint32_t uState)
{
    SimWindow& window = WidgetWindow(nWidget);
    // Value-initialized, so any field not set below is zero; the rectangle is the widget window's
    // at the time of the call.
    stCellDrawCtx cell{};
    cell.rect = window.rect;
    cell.nWidgetId = nWidget;
    cell.nCellIndex = nCell;
    cell.uState = uState;
    return gameUI.InvokeCallback(17, nWidget, &cell, &window);
}

int SimHost::Paint(int nCtrlId)
{
    stCustomBufferItem item{nCtrlId};
    return gameUI.InvokeCallback(22, nCtrlId, &item, &WidgetWindow(nCtrlId));
}

int SimHost::Click(int nWidget, int nCell)
{
    stCellClickCtx click{nWidget, nCell};
    return gameUI.InvokeCallback(13, nWidget, &click, &WidgetWindow(nWidget));
}

int SimHost::ClickItem(int nContainer, int nSlot)
{
    stItemClickCtx click{nContainer, nSlot};
    // Item clicks carry no window, so the callbacks get null in its place.
    return gameUI.InvokeCallback(15, nContainer, &click, nullptr);
}

int SimHost::EnterNumber(int nWidget, int nNumber, int nTag)
{
    stNumberInputCtx input{nNumber, nWidget, 0, nWidget};
    input.nCallerTag = nTag;
    return gameUI.InvokeCallback(34, nWidget, &input, &WidgetWindow(nWidget));
}

int SimHost::AnswerLastBox(bool bConfirm)
{
    if (gameUI.boxes.empty())
        return 0;
    const SimGameUI::ShownBox& box = gameUI.boxes.back();
    // The last box is answered, but boxes is not changed here, so a second call answers the same
    // box again.
    stMsgBoxAnswerCtx answer{bConfirm ? 1 : 0, 1, box.nBoxId, box.nValue1, box.nValue2};
    return gameUI.InvokeCallback(33, box.nBoxId, &answer, nullptr);
}

// The has-tip question (kind 10) sets the tip's flags; the text (kind 31) is
// asked for whatever it answered, since some owners (the prayer wheel) answer
// only the text: a cell whose text stays empty has no tip.
std::string SimHost::Tip(int nWidget, int nCell)
{
    SimWindow& window = WidgetWindow(nWidget);
    auto pTip = std::make_unique<stSlotTipCtx>();
    pTip->nWidgetId = nWidget;
    pTip->nCellIndex = nCell;
    gameUI.InvokeCallback(10, nWidget, pTip.get(), &window);
    // Cleared between the two questions, so whatever the first left in the buffer cannot pass for
    // text.
    pTip->szTip[0] = '\0';
    gameUI.InvokeCallback(31, nWidget, pTip.get(), &window);
    // strnlen stops at the buffer's end, so a tip that fills the buffer without a terminator is
    // read only that far.
    const std::string strText(pTip->szTip, strnlen(pTip->szTip, sizeof(pTip->szTip)));
    if (!strText.empty() && recorder.Keeps())
        recorder.Line("slottip " + std::to_string(nWidget) + " " + std::to_string(nCell) + " " + strText);
    return strText;
}
