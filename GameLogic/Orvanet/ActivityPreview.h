#pragma once
#include <cstddef>
#include <cstdint>
#include "kernel.h"

class BodyReader;
class IActorMgr;
class IDataTable;
class IGameUI;
class IKernel;
class ILoginMgr;
class IRemindSystem;
struct lua_State;
struct stEvent;

// The activity preview and countdown board: the states the server reports
// for activity types 0 to 20, the seconds until each one opens next (from
// the opening-time text of the host's preview table), which ones flash,
// and the board's enter button. A member of the core that finds its own host
// modules; its script functions reach it through the singleton.
// Registrations: kLuaFunctions (ActivityPreview.cpp).
// Messages: 15 sub-command 51: misc_msg (GameLogic/Shared/MiscMessage.h), then state_reply
//   (ActivityPreview.cpp); 3 (the role data) only wakes it, its body unread.
class CActivityPreview : public CSingleton<CActivityPreview>
{
public:
    static constexpr int kLastType = 20;
    // States and records are kept for type bytes below this.
    static constexpr int kSlots = 50;
    // A preview record: type, notice, period type, the 48-byte opening-time
    // text and the closing text up to the record's end, which holds at least
    // the closing text's first byte.
    static constexpr size_t kRecordSize = 52;

    // What the board shows for a type.
    struct stUIData
    {
        int nShowTime = 0;
        int nTimeInSec = 0;
        int nNeedFlash = 0;
    };

    CActivityPreview();

    // Makes the next role data the first again, as after loading the library.
    static void ResetFileState();

    // Called by the core.
    // Looks up the host modules, loads the preview table, registers the script functions.
    void Init(IKernel* pKernel);
    // Message 15 replies with sub-command 51: the states of the types.
    int OnPreffleMessage(const stEvent* pEvent);
    // Message 3, the role data: asks for every state; tells the script the first time.
    void OnRoleDataReady();
    // Host value events (2600, 1816) and (2600, 1818): status 3244 asks for type 0 again.
    int OnActorStatusEventA(const stEvent* pEvent);
    int OnActorStatusEventB(const stEvent* pEvent);
    // Fires UI event 580 (2, a, b, 0, 0).
    void NotifyUI(int nA, int nB);

    // Requests over message 15.
    void QueryState(int nType);
    void QueryAllStates();
    // The board's enter button for a type.
    void Enter(int nType);

    // What the script functions read; false for a type outside 0..20 or without a record.
    bool PushData(lua_State* L, int nType) const;
    bool PushUIData(lua_State* L, int nType) const;
    stUIData GetUIData(int nType) const;
    // Seconds from now to the type's next opening; 0 when the record does not tell.
    int GetRemainSeconds(int nType, int nState) const;

private:
    // The record of a type as a bounded reader; empty without one.
    BodyReader Record(int nType) const;
    void LoadTable();
    int GetStatusRemainSeconds(int nType, int nState) const;
    bool HasFamily() const;
    void OpenWageDialog();
    void OpenJadeExchangeDialog();
    void PostFamilyEnter();
    void SendFamilyEnter();
    void FireEnabled(int nKind, int nType, int nB);

    IGameUI* m_pGameUI = nullptr;
    IKernel* m_pKernel = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    uint8_t m_States[kSlots] = {};
    IDataTable* m_pTable = nullptr;
    const void* m_Records[kSlots] = {};
};
