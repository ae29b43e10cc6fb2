#pragma once
#include <cstdint>
#include <map>
#include <initializer_list>
#include <string>
#include <vector>
#include "hostsim/Recorder.h"
#include "hostsim/SimClocks.h"
#include "hostsim/SimGameUI.h"
#include "hostsim/SimKernel.h"
#include "hostsim/SimModuleManager.h"
#include "hostsim/SimNetwork.h"
#include "hostsim/SimRecordLoader.h"
#include "hostsim/SimRemindSystem.h"
#include "hostsim/SimRoleData.h"
#include "hostsim/SimActorMgr.h"
#include "hostsim/SimAutoFight.h"
#include "hostsim/SimDisplay.h"
#include "hostsim/SimImage.h"
#include "hostsim/SimItemLogic.h"
#include "hostsim/SimFileSystem.h"
#include "hostsim/SimInfoSystem.h"
#include "hostsim/SimPositionQuery.h"
#include "hostsim/SimResourceMgr.h"
#include "hostsim/SimEffects.h"
#include "hostsim/SimPresentation.h"
#include "hostsim/SimServices.h"
#include "hostsim/SimActivityServices.h"

// A value a Lua call returned, for tests.
struct LuaValue
{
    enum Type { kNil, kBool, kNumber, kText, kTable, kOther } eType = kNil;
    bool bValue = false;
    double dNumber = 0;
    std::string strText;
};

// An argument of a Lua call made by a test.
struct LuaArg
{
    enum Type { kNil, kBool, kNumber, kText } eType;
    double dNumber = 0;
    std::string strText;
    bool bValue = false;

    LuaArg(std::nullptr_t) : eType(kNil) {}
    LuaArg(bool b) : eType(kBool), bValue(b) {}
    LuaArg(int n) : eType(kNumber), dNumber(n) {}
    LuaArg(double d) : eType(kNumber), dNumber(d) {}
    LuaArg(const char* sz) : eType(kText), strText(sz) {}
    LuaArg(const std::string& str) : eType(kText), strText(str) {}
};

struct lua_State;
// Pushes the argument onto the Lua stack.
void PushLuaArg(lua_State* L, const LuaArg& arg);

// The stand-in host: every host service, the game modules it loaded, and
// the clocks. One exists at a time; the platform stand-ins ask it for the
// tick count, the cursor and the keys.
class SimHost
{
public:
    SimHost();
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    static SimHost* Current() { return s_pCurrent; }

    // Creates a module through its factory, gives it the next id and
    // subscribes its rows; null when the factory failed.
    template <class T>
    IModule* Load(T* (*pfnFactory)(IKernel*, IModuleManager*, const char*), const char* szName)
    {
        return Adopt(pfnFactory(&kernel, &manager, szName), szName);
    }
    // Gives a module a factory made the next id and subscribes its rows.
    IModule* Adopt(IModule* pModule, const char* szName);
    // Raises (2, 1) on the module.
    int Init(IModule* pModule);
    void InitAll();
    // Raises (2, 4), unsubscribes and releases the module.
    void Release(IModule* pModule);
    // Releases every module, the last loaded first; ids count from 1 again.
    void ReleaseAll();

    // Delivers an event to its subscribers; the last subscriber's result.
    int Event(int nCategory, int nEventId, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
    // A server message with exactly these bytes as its body; nParam1 is the
    // event's first parameter (the sub-command some messages carry).
    int Message(int nMsgId, const std::vector<uint8_t>& body, intptr_t nParam1 = 0);
    int Message(int nMsgId, const void* pBody, size_t nLen, intptr_t nParam1 = 0);
    // Sets the actor manager's current map and raises the map enter.
    void EnterMap(int nMapId);
    void LeaveMap(int nMapId);
    // Frames of nMs each: the tick count moves, posted events arrive, every module updates.
    void Frames(int nCount, int nMs);

    // Runs a chunk in the UI's Lua state; false (and a recorded Lua error) on failure.
    bool RunLua(const std::string& strChunk, const char* szName = "chunk");
    // The first value of a Lua expression.
    LuaValue EvalLua(const std::string& strExpression);
    // Calls a global Lua function as a script would; its first result.
    LuaValue CallLua(const char* szName, std::initializer_list<LuaArg> args = {});

    // The window the UI callbacks of a widget get ("widget.<id>").
    SimWindow& WidgetWindow(int nWidget);
    // Has the owner-draw callbacks draw a cell of the widget in the widget
    // window's rectangle, with the cell's state bits (4: selected); 1 when one
    // answered 1, else 0 (a callback may draw and answer 0).
    int Draw(int nWidget, int nCell, uint32_t uState = 0);
    // Has the custom-control callbacks paint the control; 1 when one answered 1.
    int Paint(int nCtrlId);
    // Asks whether the cell has a tip and then for its text; "" when it has none.
    std::string Tip(int nWidget, int nCell);
    // The player clicks a cell of the widget; the cell-click callbacks' answer.
    int Click(int nWidget, int nCell);
    // The player clicks the item in a container slot; the slot-click callbacks' answer.
    int ClickItem(int nContainer, int nSlot);
    // The player enters a number in the number input the script opened for the
    // widget with that last value (caller values 0); the callbacks' answer.
    int EnterNumber(int nWidget, int nNumber, int nTag);
    // The player answers the message box shown last, with the two values it
    // was shown with; the callbacks' answer (0 when no box was shown).
    int AnswerLastBox(bool bConfirm);

    uint32_t Tick() const { return m_uTick; }
    void SetTick(uint32_t uTick) { m_uTick = uTick; }
    int64_t ServerTime() const { return sync.nSeconds; }
    void SetServerTime(int64_t nSeconds) { sync.nSeconds = nSeconds; }
    // The machine's wall clock, seconds since 1970.
    int64_t WallTime() const { return m_nWallTime; }
    void SetWallTime(int64_t nSeconds) { m_nWallTime = nSeconds; }
    void SetCursor(int nX, int nY) { m_nCursorX = nX; m_nCursorY = nY; m_bCursorKnown = true; }
    void SetKeyDown(int nVirtualKey, bool bDown) { m_keys[nVirtualKey] = bDown; }

    Recorder recorder;
    SimModuleManager manager;
    SimKernel kernel;
    SimGameUI gameUI;
    SimLoginMgr loginMgr;
    SimNetSender netSender;
    SimRemindSystem remind;
    SimSync sync;
    SimRecordLoader recordLoader;
    SimActorMgr actorMgr;
    SimItemLogic itemLogic;
    SimAutoFight autoFight;
    SimResourceMgr resourceMgr;
    SimDisplay display{recorder};
    SimImageLibrary images;
    SimEffectMgr effectMgr{recorder};
    SimEffectBinder effectBinder{recorder, effectMgr};
    SimActorAttach actorAttach{recorder, effectMgr};
    SimPopupHold popupHold;
    SimScreen screen;
    SimObjFactory objFactory{recorder};
    SimFigureEffectMgr figureEffect{recorder, effectMgr};
    SimShortcutMgr shortcutMgr;
    SimKeptServices kept;
    SimFileSystem fileSystem;
    SimInfoSystem infoSystem;
    SimPositionQuery positionQuery;
    SimActivityServices activity;
    SimRoleData roleData;

    // Platform answers.
    static uint32_t HookTickCount();
    static bool HookCursorPos(int* pnX, int* pnY);
    static short HookKeyState(int nVirtualKey);
    static int64_t HookWallTime();

private:
    int RaiseOn(IModule* pModule, int nCategory, int nEventId);
    // Runs the function and arguments already pushed above nBase; its first result.
    LuaValue CallPushed(int nBase, int nArgs, const char* szWhere);

    static inline SimHost* s_pCurrent = nullptr;
    int m_nNextId = 1;
    uint32_t m_uTick = 1000000;
    int64_t m_nWallTime = 1700000000;
    int m_nCursorX = 0;
    int m_nCursorY = 0;
    bool m_bCursorKnown = false;
    std::map<int, bool> m_keys;
    // The update faces of one frame, kept so that an idle frame allocates nothing.
    std::vector<IUpdateAble*> m_frameUpdates;
};
