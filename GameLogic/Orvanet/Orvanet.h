#pragma once
#include <cstdint>
#include <initializer_list>
#include "EventMap.h"
#include "IOrvanet.h"
#include "ModuleHelper.h"
#include "kernel.h"

class IActorMgr;
class IAutoNavi;
class IBosomBuddyUILogic;
class IClock;
class IDataTable;
class IDevice;
class IDisplay;
class IEffectBinder;
class IEffectMgr;
class IFileSystem;
class IGameLogic;
class IGameMap;
class IGameUI;
class IImage;
class IInfoSystem;
class IInputMgr;
class IItemLogic;
class IItemSystem;
class ILoginMgr;
class INetSender;
class IRemindSystem;
class IResourceMgr;
class IRideSystem;
class IScreenInfo;
class IScript;
class ISync;
class ITeamLogic;
class IZephTalkSystem;

// The personal-world core: keeps the host modules its activities share and
// routes the host's events and server messages to them.
class COrvanet : public TModuleHelper<IOrvanet>, public CSingleton<COrvanet>
{
    DECLARE_EVENT_MAP(COrvanet)

public:
    COrvanet() = default;
    ~COrvanet() override = default;

    // IOrvanet
    int GetCurMapGroup() override;
    bool IsMarried() override;
    void UpdatePreffleState(int nType, int nState) override;
    int GetChaosBattleEntries(void* pEntries, int nCount) override;
    int GetPulseTrainState() override;

    // IUpdateAble
    int Update(int nElapsedMs) override;

    // Host modules found at init; null when the host has none (or before init).
    IKernel* GetKernel() const { return m_pKernel; }
    IGameUI* GetGameUI() const { return m_pGameUI; }
    IInfoSystem* GetInfoSystem() const { return m_pInfoSystem; }
    ILoginMgr* GetLoginMgr() const { return m_pLoginMgr; }
    IActorMgr* GetActorMgr() const { return m_pActorMgr; }
    IResourceMgr* GetResourceMgr() const { return m_pResourceMgr; }
    IRemindSystem* GetRemindSystem() const { return m_pRemindSystem; }
    IEffectMgr* GetEffectMgr() const { return m_pEffectMgr; }
    IDisplay* GetDisplay() const { return m_pDisplay; }
    IScreenInfo* GetScreenInfoModule() const { return m_pScreenInfoModule; }
    IItemSystem* GetItemSystem() const { return m_pItemSystem; }
    IItemLogic* GetItemLogic() const { return m_pItemLogic; }
    ISync* GetSync() const { return m_pSync; }
    INetSender* GetNetSender() const { return m_pNetSender; }
    IModule* GetParticipantInfoModule() const { return m_pParticipantInfoModule; }
    IModule* GetFamilyBattleSource() const { return m_pFamilyBattleSource; }
    IModule* GetEstimationHelperModule() const { return m_pEstimationHelperModule; }
    ITeamLogic* GetTeamLogic() const { return m_pTeamLogic; }
    IFileSystem* GetFileSystem() const { return m_pFileSystem; }
    IScript* GetScript() const { return m_pScript; }
    IEffectBinder* GetEffectBinder() const { return m_pEffectBinder; }
    IRideSystem* GetRideSystem() const { return m_pRideSystem; }
    IGameMap* GetGameMap() const { return m_pGameMap; }
    IInputMgr* GetInputMgr() const { return m_pInputMgr; }
    IGameLogic* GetGameLogic() const { return m_pGameLogic; }
    IBosomBuddyUILogic* GetBosomBuddyUILogic() const { return m_pBosomBuddyUILogic; }
    IZephTalkSystem* GetZephTalkSystem() const { return m_pZephTalkSystem; }
    IDevice* GetDevice() const { return m_pDevice; }

    // The numbered data table, or null without a data-table module.
    IDataTable* GetRecordTable(int nTableId) const;
    // Clears the personal-world timer and tells the script (UI event 424).
    void ResetPWorldTimer();

    // The core's own requests; each clears the whole send buffer first.
    // A body of a few bytes; false when nothing was sent.
    bool SendShortRequest(int nMsgId, std::initializer_list<uint8_t> body);
    // Message 160 to the role with that GID; false when nothing was sent.
    bool SendCustomizedMessage(int64_t nTargetGid, int nMessageNo);

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnPreffleMsg(const stEvent* pEvent);
    int OnActivityMsg(const stEvent* pEvent);
    int OnCustomizedMsgReply(const stEvent* pEvent);
    int OnFamilyBattleMsg(const stEvent* pEvent);
    int OnSystemTipMsg(const stEvent* pEvent);

    IModule* LookUpHostModules(IModuleManager* pManager);
    void CheckRequiredModules(IModule* pDisplayForEstimation);
    void LoadBadgeImages();
    void RegisterScriptFunctions();
    void PlaySentEffectOnMainActor();

    // Borrowed from the host, never released; in the order of the object.
    IGameUI* m_pGameUI = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IModule* m_pRequiredModule = nullptr;  // only counted by the required-module check
    ILoginMgr* m_pLoginMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IEffectBinder* m_pEffectBinder = nullptr;
    IClock* m_pClock = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScreenInfo* m_pScreenInfoModule = nullptr;
    IItemSystem* m_pItemSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    ISync* m_pSync = nullptr;
    INetSender* m_pNetSender = nullptr;
    IModule* m_pVelmark = nullptr;
    IModule* m_pParticipantInfoModule = nullptr;
    IRideSystem* m_pRideSystem = nullptr;
    IGameMap* m_pGameMap = nullptr;
    IModule* m_pFamilyBattleSource = nullptr;
    IModule* m_pEstimationHelperModule = nullptr;
    IGameLogic* m_pGameLogic = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    IBosomBuddyUILogic* m_pBosomBuddyUILogic = nullptr;
    IAutoNavi* m_pAutoNavi = nullptr;
    IInputMgr* m_pInputMgr = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    IScript* m_pScript = nullptr;
    IZephTalkSystem* m_pZephTalkSystem = nullptr;
    IModule* m_pPWorldNoticeModule = nullptr;
    IDevice* m_pDevice = nullptr;

    // Backgrounds of one-digit, two-digit and longer count badges.
    IImage* m_BadgeImages[3] = {};
    // The last personal-world timer record and the tick count of its start.
    uint8_t m_PWorldTimer[81] = {};
    uint32_t m_dwPWorldTimerStart = 0;
};

MODULE_FACTORY IOrvanet* CreateOrvanet(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
