#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "EventMap.h"
#include "ISurvivor.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActorMgr;
class IEffectMgr;
class IFigureEffectMgr;
class IGameUI;
class IItemLogic;
class ILoginMgr;
class IRemindSystem;
class IResourceMgr;
class IScript;
class IShortcutMgr;
class ISync;

// What the survival map counts; cleared when the map is left.
struct stSurvivorStats
{
    int32_t nStage = 0;          // stage key from the player's status
    int32_t nLevel = 0;          // level of that stage
    int32_t nCount = 0;
    int32_t nCount2 = 0;
    int32_t nPoints1 = 0;
    int32_t nPoints2 = 0;
    int32_t nPart1 = 0;
    int32_t nPart2 = 0;
    int32_t nNoReviveCount = 0;  // deaths without a revive item
    int32_t nBestRun = 0;        // largest rise of nCount between two deaths
    int32_t nFlag = 0;
    int32_t nKeyTimeValue = 0;
    int32_t nTime2 = 0;
    int32_t nRunBase = 0;        // nCount at the last death
};

// The timed survival map: the player's stage and its shortcut bar, the
// server's statistics, the period's countdown and the revive dialog.
// Messages: by its own event rows, acted on only while on the map: 112 by
//   activity_msg::kCategory (MessageRoute.h), 1 survivor_stats, 2 survivor_counts,
//   3 survivor_countdown (Survivor.cpp); 15 sub-command 8: misc_msg
//   (GameLogic/Shared/MiscMessage.h), then death_notice (Survivor.cpp); 29:
//   role_refresh (Survivor.cpp); 2708: the body is not read.
class CSurvivor : public TModuleHelper<ISurvivor>, public CSingleton<CSurvivor>
{
    DECLARE_EVENT_MAP(CSurvivor)

public:
    enum Mode
    {
        kIdle = 0,
        kEntering = 1,
        kLeaving = 2,
    };

    bool IsInSurvivorMap() override { return m_bInMap; }
    int GetKeyTimeFlag() override { return m_nKeyTimeFlag; }
    int GetActorStageValue(IActor* pActor) override;
    const char* GetActorStageName(IActor* pActor) override;
    int GetActorStageLevel(IActor* pActor) override;

    // The pending enter and leave, once the UI is in its game state.
    int Update(int nElapsedMs) override;

    // Lua: the stage progress table, or nil without the script module; the result count.
    int PushStageStats(lua_State* L);
    // Lua: the statistics table, or nil without the script module; the result count.
    int PushStatistics(lua_State* L);
    // Lua: 0 asks to join, 1 asks the player whether to leave, 2 leaves.
    void RunCommand(int nCommand);

    const stSurvivorStats& Stats() const { return m_stStats; }
    // Seconds of the 1800-second period left when the last countdown reply came:
    // the reply names the period's start in server seconds, not a duration.
    int Countdown() const { return m_nCountdown; }
    int GetMode() const { return m_nMode; }
    int SurvivorMap() const { return m_nSurvivorMap; }

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    // Message 112: statistics, counts and countdown.
    int OnActivityMsg(const stEvent* pEvent);
    int OnTipButton(const stEvent* pEvent);
    // Message 15, sub-command 8: the player's death.
    int OnMiscMsg(const stEvent* pEvent);
    int OnActorValueChanged(const stEvent* pEvent);
    int OnMapEvent(const stEvent* pEvent);
    // Message 2708: the activity was left.
    int OnLeaveActivityMsg(const stEvent* pEvent);
    // Message 29: an actor to refresh.
    int OnRoleMsg(const stEvent* pEvent);

    void LookUpHostModules(IModuleManager* pManager);
    void LoadStageTable();
    void AddStageRecord(const BodyReader& record);

    // Replies of message 112 on the map (types 1, 2, 3); each gives the handler's result.
    int ReadStatistics(const BodyReader& body);
    int ReadCounts(const BodyReader& body);
    int ReadCountdown(const BodyReader& body);
    void OnDeathNotice();
    void UpdateBestRun();
    void CloseRun();

    void EnterSurvivalMode();
    void LeaveSurvivalMode();
    bool IsUIInGameState();

    // The stage key of an actor; -1 without one.
    int GetActorStage(IActor* pActor);
    // The table-36 record of a stage key, or null.
    const void* FindStageRecord(int nStage);
    const void* FindActorStageRecord(IActor* pActor);
    void RefreshStage();
    void PlayStageUpEffect();
    void FireStatisticsUpdate();

    void SendJoinRequest();
    void AskToLeave();
    void SendLeaveRequest();

    IGameUI* m_pGameUI = nullptr;
    IScript* m_pScript = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IShortcutMgr* m_pShortcutMgr = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IFigureEffectMgr* m_pFigureEffect = nullptr;
    ISync* m_pSync = nullptr;
    bool m_bInMap = false;
    int32_t m_nKeyTimeFlag = 0;
    int32_t m_nMode = kIdle;
    int32_t m_nStatusId = -1;
    stSurvivorStats m_stStats;
    std::unordered_map<int, int> m_mapStatusStage;  // status value -> stage key
    std::unordered_map<int, int> m_mapShortcut;     // shortcut id -> handle
    std::vector<int32_t> m_vecLevelThreshold;
    int32_t m_nCountdown = 0;
    bool m_bTimeReceived = false;
    int m_nSurvivorMap = 0;                // map id mod 10000 of the survival map, 0 elsewhere
    const char* m_szGameState = nullptr;   // the UI state the pending work waits for

    using ReplyHandler = int (CSurvivor::*)(const BodyReader& body);
    struct ReplyRoute
    {
        uint8_t nType;
        ReplyHandler pfnHandle;
    };
    static const ReplyRoute kReplyRoutes[];
    struct CommandRoute
    {
        int nCommand;
        void (CSurvivor::*pfnRun)();
    };
    static const CommandRoute kCommandRoutes[];
};

// The exported factory.
MODULE_FACTORY ISurvivor* CreateSurvivor(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
