#pragma once
#include "EventMap.h"
#include "GameLogic/Orvanet/WaveProgress.h"
#include "IPHorseRace.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class IActorMgr;
class IGameUI;
class IItemLogic;
class ILoginMgr;
class IPetSystemLogic;
class IRemindSystem;
class IScript;
class IShortcutMgr;

// The horse race (activity 18): on a race map of group 18 the player races
// with a pet through waves; the module shows the race shortcut, switches the
// item activity state, tells the host which pet races and keeps the wave
// progress of message 43 for the scripts.
// Messages: by its own event rows: 43 with activity byte 18 (pworld_msg::kType):
//   pworld_msg (MessageRoute.h), wave_reply (WaveProgress.h), then race_reply
//   (PHorseRace.cpp); 19: stage_msg (PHorseRace.cpp); 2708: the body is not read.
class CPHorseRace : public TModuleHelper<IPHorseRace>, public CSingleton<CPHorseRace>
{
    DECLARE_EVENT_MAP(CPHorseRace)

public:
    CPHorseRace();
    ~CPHorseRace() override = default;

    int Update(int nElapsedMs) override;

    // Lua "lua_PHorseRace_GetInfoTable" (kind): one table of a kind 1 to 4; the result count.
    int PushInfoTable(lua_State* L);
    // Lua "lua_PHorseRace_SendActivityReq": asks for the race progress.
    void SendActivityReq();

    const CActCounter& Counter() const { return m_stProgress.Counter(); }
    bool IsInRace() const { return m_bInRace; }

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    // Message 19: the stage values, only checked.
    int OnStageMsg(const stEvent* pEvent);
    int OnEnterMap(const stEvent* pEvent);
    int OnLeaveMap(const stEvent* pEvent);
    // Message 43, activity 18: the wave progress.
    int OnProgressMsg(const stEvent* pEvent);
    // Message 2708: the activity map was left; the map is checked again.
    int OnLeaveActivityMsg(const stEvent* pEvent);

    void LookUpHostModules();
    // The UI is in the state in which the race map is entered and left.
    bool IsRaceUIState();
    void ShowRaceShortcut();
    void SetItemActivityState(int nState);
    void StartRaceWithPet();

    IItemLogic* m_pItemLogic = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IShortcutMgr* m_pShortcutMgr = nullptr;
    IGameUI* m_pGameUI = nullptr;
    IScript* m_pScript = nullptr;
    IPetSystemLogic* m_pPetLogic = nullptr;
    CWaveProgress m_stProgress;
    bool m_bInRace = false;
    int m_nShortcut = -1;  // handle of the race shortcut, -1 until made
};

// The exported factory.
MODULE_FACTORY IPHorseRace* CreatePHorseRace(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
