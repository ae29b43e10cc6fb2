#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include "EventMap.h"
#include "GameLogic/Orvanet/ActivityPreview.h"
#include "GameLogic/Orvanet/AnniversaryAct.h"
#include "GameLogic/Orvanet/BrickDig.h"
#include "GameLogic/Orvanet/Carnival.h"
#include "GameLogic/Orvanet/ChaosBattle.h"
#include "GameLogic/Orvanet/ColorBall.h"
#include "GameLogic/Orvanet/FairyCall.h"
#include "GameLogic/Orvanet/FamilyBattle.h"
#include "GameLogic/Orvanet/FinancePlan.h"
#include "GameLogic/Orvanet/FirstDayLucky.h"
#include "GameLogic/Orvanet/HeroPWorldTeam.h"
#include "GameLogic/Orvanet/KoiShare.h"
#include "GameLogic/Orvanet/Marriage.h"
#include "GameLogic/Orvanet/MidAutumn.h"
#include "GameLogic/Orvanet/MilkyDating.h"
#include "GameLogic/Orvanet/MutualHelp.h"
#include "GameLogic/Orvanet/NewYearClimb.h"
#include "GameLogic/Orvanet/NewYearPray.h"
#include "GameLogic/Orvanet/PVPMatch.h"
#include "GameLogic/Orvanet/PulseTrain.h"
#include "GameLogic/Orvanet/RechargeLuckyDraw.h"
#include "GameLogic/Orvanet/SchoolActivity.h"
#include "GameLogic/Orvanet/SpringAct.h"
#include "IOrvanet.h"
#include "ModuleHelper.h"
#include "kernel.h"

// Message 118: the countdown of a running personal world, kept whole; offsets
// in the body and in the kept copy (bytes 0 and 1 are not read).
namespace pworld_timer {
constexpr size_t kShown = 2;        // u8: 0 hides the countdown and clears the copy
constexpr size_t kRestart = 3;      // u8: 1 the countdown starts now; else the running start, end and title are kept
constexpr size_t kStartValue = 4;   // i32: start value in seconds; below kEndValue it counts up, else down
constexpr size_t kEndValue = 8;     // i32: end value in seconds
constexpr size_t kTitle = 12;       // char[kTextWidth]: title (GBK)
constexpr size_t kExtraLine = 44;   // u8: not 0 shows the extra line, when kExtraLabel is not empty
constexpr size_t kExtraValue = 45;  // i32: extra-line value
constexpr size_t kExtraLabel = 49;  // char[kTextWidth]: extra-line label (GBK)
constexpr size_t kTextWidth = 32;
constexpr size_t kSize = 81;
}  // namespace pworld_timer

class IActorMgr;
class IAutoNavi;
class IBosomBuddyUILogic;
class IClock;
class IDataTable;
class IDevice;
class IDisplay;
class IEffect;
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
class IItemObject;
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
class IUIWindow;
class IZephTalkSystem;
struct stCellDrawCtx;
struct stCustomBufferItem;
struct stSlotTipCtx;
class BodyReader;
class CEstimation;
class CPWorldActivity;
struct LuaFunctionRow;

// The personal-world core: keeps the host modules its activities share and
// routes the host's events and server messages to them.
//
// A member component is wired into the core in these places:
// - here: the member (the list at the end: constructed in that order,
//   destroyed in reverse) and its getter, which the routes reach it through;
// - Orvanet.cpp: InitMembers and ReleaseMembers, the init and release order;
// - OrvanetUpdate.cpp: COrvanet::Update, for a member with per-frame work;
// - OrvanetEvents.cpp: the event map's rows (host events and server
//   messages) and the core handlers that pass them on, but those of the
//   instance messages;
// - OrvanetPWorld.cpp: the instance messages, 43 (its results, and its
//   replies by type: 28 to 31 to the hero team, the chests to the
//   evaluation) and the countdown 118;
// - OrvanetMessages.cpp: the routes of shared messages, by activity id,
//   activity category, counter, family-battle operation and system tip;
// - OrvanetCallbacks.cpp: the draw, control, tip, has-tip, number-input and
//   message-box routes, and kUICallbacks, each row naming its member, for a
//   widget or control the core does not register yet;
// - OrvanetLua.cpp: the core's Lua tables, each row naming its member, or the
//   member's own rows registered from its Init under the core's module id
//   with the member's class name; the member's header says which;
// - Include/IOrvanet.h: the core's interface, for what others ask the core
//   of the member (the chaos battle's score entries, the pulse training's
//   state), and its override here.
// Messages: every server message of the event map (category 2700), read by the core or routed by
//   the field named to members whose own headers name the layouts of what they are handed:
//   3: no body read; CActivityPreview and CSpringAct hear that the role data is ready.
//   8: the body to CFairyCall.
//   15: misc_msg (GameLogic/Shared/MiscMessage.h), by kSubCommand through kPreffleRoutes (OrvanetMessages.cpp).
//   16: kCellActorId (OrvanetEvents.cpp); the actor id to CPWorldActivity and CChaosBattle.
//   19: the body to CNewYearClimb; CPWorldActivity hears of it and reads nothing.
//   27: the event to CHeroPWorldTeam.
//   32: system_tip (OrvanetMessages.cpp), kind 27 only, with its record system_tip_record (MessageRoute.h):
//     by the tip id through kSystemTipRoutes (OrvanetMessages.cpp) to CFinancePlan and CFairyCall, then CCarnival.
//   41: point_award_msg (OrvanetMessages.cpp); the family battle's award query to CFamilyBattle.
//   43: pworld_msg (MessageRoute.h); in OrvanetPWorld.cpp, types 14, 16, 21, 24, 25, 26 go whole to
//     CPWorldActivity (IsActivityObjectType); of the others the core shows a failure (31309 and 31553 also
//     tell CPWorldActivity), or routes by kType through kReplyRoutes: 1 evaluation_record (Estimation.h),
//     12 entries_left, 17 report_data and 20 pworld_notice read by the core; 10, 11, 13 to CEstimation,
//     28 to 31 to CHeroPWorldTeam; CEstimation then sees each of them.
//   49: the event to CPVPMatch.
//   50: family_battle_msg (OrvanetMessages.cpp); types 1 and 13 are the core's tips, the others go by kType
//     through kFamilyBattleRoutes (OrvanetMessages.cpp) to CFamilyBattle.
//   52: the body to CNewYearClimb.
//   62: chaos_battle_msg (OrvanetMessages.cpp); a zero result to CChaosBattle.
//   112: activity_msg (MessageRoute.h); category 4 by kActivityId through kActivityIdRoutes (an activity
//     not there is dropped), 19 by kCounterKind through kCounterRoutes, the owned categories through
//     kActivityCategoryRoutes (OrvanetMessages.cpp); every other category to CPWorldActivity.
//   117: lucky_draw_msg (OrvanetEvents.cpp); type 5 to CFirstDayLucky, 6 to CNewYearClimb.
//   118: pworld_timer (this header), read and kept by the core.
//   124: the body to CMarriage.
//   160: customized_reply (OrvanetMessages.cpp); types 1 and 2 with a zero result are the core's (type 2's
//     sender, value and id to CPWorldActivity), everything else goes to CMarriage.
//   2709: no body read; the kovirra window is told.
class COrvanet : public TModuleHelper<IOrvanet>, public CSingleton<COrvanet>
{
    DECLARE_EVENT_MAP(COrvanet)

public:
    COrvanet() = default;
    ~COrvanet() override;

    // Clears the state every core object shares (the countdown refresh's last tick).
    static void ResetFileState();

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
    CPVPMatch& GetPVPMatch() { return m_PVPMatch; }
    CFamilyBattle& GetFamilyBattle() { return m_FamilyBattle; }
    CMarriage& GetMarriage() { return m_Marriage; }
    CHeroPWorldTeam& GetHeroPWorldTeam() { return m_HeroPWorldTeam; }
    CNewYearPray& GetNewYearPray() { return m_NewYearPray; }
    CCarnival& GetCarnival() { return m_Carnival; }
    CFinancePlan& GetFinancePlan() { return m_FinancePlan; }
    CSpringAct& GetSpringAct() { return m_SpringAct; }
    CFairyCall& GetFairyCall() { return m_FairyCall; }
    CActivityPreview& GetActivityPreview() { return m_ActivityPreview; }
    CMilkyDating& GetMilkyDating() { return m_MilkyDating; }
    CMidAutumn& GetMidAutumn() { return m_MidAutumn; }
    CAnniversaryAct& GetAnniversaryAct() { return m_AnniversaryAct; }
    CBrickDig& GetBrickDig() { return m_BrickDig; }
    CColorBall& GetColorBall() { return m_ColorBall; }
    CKoiShare& GetKoiShare() { return m_KoiShare; }
    CMutualHelp& GetMutualHelp() { return m_MutualHelp; }
    CSchoolActivity& GetSchoolActivity() { return m_SchoolActivity; }
    CFirstDayLucky& GetFirstDayLucky() { return m_FirstDayLucky; }
    CRechargeLuckyDraw& GetRechargeLuckyDraw() { return m_RechargeLuckyDraw; }
    CNewYearClimb& GetNewYearClimb() { return m_NewYearClimb; }
    CPulseTrain& GetPulseTrain() { return m_PulseTrain; }

    // The evaluation screen; null outside init to release.
    CEstimation* GetEstimation() const { return m_pEstimation; }
    // The general activity object; null outside init to release.
    CPWorldActivity* GetPWorldActivity() const { return m_pPWorldActivity; }

    // Registers the script functions of the member named under the core's id;
    // the UI module, or null (and nothing registered) without one.
    IGameUI* RegisterMemberLuaFunctions(const LuaFunctionRow* pRows, size_t nCount, const char* szMember);

    // The numbered data table, or null without a data-table module or when
    // its records are shorter than the nReadSize bytes the caller reads.
    IDataTable* GetRecordTable(int nTableId, size_t nReadSize) const;
    // Clears the personal-world timer and tells the script (UI event 424).
    void ResetPWorldTimer();
    // The value kept from the last instance evaluation.
    int GetLastEvaluationValue() const { return m_nLastEvalValue; }
    // The map group entered last; 0 after leaving a map.
    int GetEnteredMapGroup() const { return m_nCurMapGroup; }
    // Fires the countdown texts of the personal-world timer (UI event 424).
    void UpdateCountdownTexts();

    // UI callbacks, registered under the core's id; 1 when handled.
    static int OnDrawDialog(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);     // kind 17
    static int OnCustomControl(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);  // kind 22
    static int OnItemClick(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);      // kind 15
    static int GetSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);       // kind 31
    static int HasSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);       // kind 10
    static int OnMsgBoxAnswer(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);   // kind 33
    static int OnNumberInput(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);    // kind 34

    // The host item object of a generic icon, kept for another minute; null
    // when the cache is full or the host has none.
    IItemObject* GetIconItem(int nItemId);
    // A number on a badge in the cell's bottom-right corner.
    void DrawCountBadge(const stCellDrawCtx& cell, int nNumber, uint32_t uColor);
    // The generic item icon slot (widget 1586) and its tip.
    int DrawIconSlot(stCellDrawCtx* pCell, IUIWindow* pWindow);
    int GetIconTip(stSlotTipCtx* pTip, IUIWindow* pWindow);
    // The named screen effect of custom control 116.
    int OnEffectControl(stCustomBufferItem* pItem, IUIWindow* pWindow);
    // The tip of the instance evaluation count (widget 1207).
    int GetEvalCountTip(stSlotTipCtx* pTip) const;

    // The core's own requests; each clears the whole send buffer first.
    // A body of a few bytes; false when nothing was sent.
    bool SendShortRequest(int nMsgId, std::initializer_list<uint8_t> body);
    // Message 160 to the role with that GID; false when nothing was sent.
    bool SendCustomizedMessage(int64_t nTargetGid, int nMessageNo);

private:
    // An item object of a generic icon and the milliseconds it stays cached.
    struct stIconItem
    {
        IItemObject* pObject = nullptr;
        uint32_t uRemainingMs = 0;
    };
    // A screen effect shown in a named window.
    struct stEffectTimer
    {
        int nOffsetX = 0;
        int nOffsetY = 0;
        int nMode = -1;          // the loop value; -1 plays until the effect ends
        bool bActive = false;    // the window's play flag
        int nHandle = -1;
        int nRemainingMs = 0;
        std::string strFile;
        IEffect* pEffect = nullptr;
    };

    // Event handlers, in the order of the event map.
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnPWorldMsg(const stEvent* pEvent);  // message 43
    int OnPreffleMsg(const stEvent* pEvent);  // message 15
    int OnPWorldValueChoice(const stEvent* pEvent);
    int OnPWorldModeChoice(const stEvent* pEvent);
    int OnOpenPWorldSetting(const stEvent* pEvent);
    int OnPWorldGradeChoice(const stEvent* pEvent);
    int OnPWorldRewardChoice(const stEvent* pEvent);
    int OnEnterMap(const stEvent* pEvent);
    int OnLeaveMap(const stEvent* pEvent);
    int OnActorEffectStart(const stEvent* pEvent);
    void StartActorEffect(int nActorId);
    int OnPWorldKeyEvent(const stEvent* pEvent);
    int OnActorCellMsg(const stEvent* pEvent);  // message 16
    int OnHostStateEvent(const stEvent* pEvent);
    int OnHideAppendReward(const stEvent* pEvent);
    int OnRoleXPEvent(const stEvent* pEvent);
    int OnRefreshEvent(const stEvent* pEvent);
    int OnPWorldTimerMsg(const stEvent* pEvent);  // message 118
    int OnActivityMsg(const stEvent* pEvent);  // message 112
    int OnCustomizedMsgReply(const stEvent* pEvent);  // message 160
    int OnChaosBattleMsg(const stEvent* pEvent);  // message 62
    int OnFamilyBattleMsg(const stEvent* pEvent);  // message 50
    int OnPointAwardMsg(const stEvent* pEvent);  // message 41
    int OnFamilyHistoryReset(const stEvent* pEvent);
    int OnCommandEvent(const stEvent* pEvent);
    int OnMarriageMsg(const stEvent* pEvent);  // message 124
    int OnMarriageUICommand(const stEvent* pEvent);
    int OnNpcFunctionEvent(const stEvent* pEvent);
    int OnShareEvent(const stEvent* pEvent);
    int OnIgnoredEvent(const stEvent* pEvent);
    int OnProgressEvent(const stEvent* pEvent);
    int OnLuckyDrawMsg(const stEvent* pEvent);  // message 117
    int OnFirstDaySelectPrize(const stEvent* pEvent);
    int OnFirstDayOpenCheck(const stEvent* pEvent);
    int OnHeroTeamMsg(const stEvent* pEvent);  // message 27
    int OnQuizMsg(const stEvent* pEvent);  // message 52
    int OnStageMsg(const stEvent* pEvent);  // message 19
    int OnStageEvent(const stEvent* pEvent);
    int OnPVPMsg(const stEvent* pEvent);  // message 49
    int OnRoleDataMsg(const stEvent* pEvent);  // message 3
    int OnActorStatusEventB(const stEvent* pEvent);
    int OnActorStatusEventA(const stEvent* pEvent);
    int OnSystemTipMsg(const stEvent* pEvent);  // message 32
    int OnRefineItemQuery(const stEvent* pEvent);
    int OnItemCountChanged(const stEvent* pEvent);
    int OnItemGainMsg(const stEvent* pEvent);  // message 8
    int OnQueryAllEvent(const stEvent* pEvent);
    int OnKovirraMsg(const stEvent* pEvent);  // message 2709
    int OnUnusedEvent(const stEvent* pEvent);

    // Instance messages.
    void ShowPWorldResult(int nResult, const BodyReader& body);
    void OnPWorldReply(const BodyReader& body);
    void OnEvaluation(const BodyReader& body);
    void ReadEvalTable(int nLevel, int nFactorA, int nFactorB, int& nArg4, int& nArg7);
    bool IsPostBoardState() const;
    void FirePostBoard(const int (&args)[9]);

    // Per-frame work of the core itself.
    void FireDeferredUIEvent();
    void ScanPendingActors();
    void EndActorWaitWhenDone();
    void RefreshCountdownWhenDue();
    void CountDownIconItems(int nElapsedMs);
    void CountDownNamedTimers(int nElapsedMs);
    bool IsPendingActorKept(int nActorId, int nHandle) const;
    void StopNamedEffect(stEffectTimer& timer);
    void ReleaseHostObjects();
    uint32_t ClockMs() const;
    void RegisterUICallbacks();

    IModule* LookUpHostModules(IModuleManager* pManager);
    void CheckRequiredModules(IModule* pDisplayForEstimation);
    void CreateEstimation(IModule* pDisplayForEstimation);
    void CreatePWorldActivity();
    void LoadBadgeImages();
    void RegisterScriptFunctions();
    void InitMembers();
    void ReleaseMembers();
    void PlaySentEffectOnMainActor();
    void ShowFamilyBattleNotice(int nType, int nReason);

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

    // Owned from the init handler to the release handler.
    CEstimation* m_pEstimation = nullptr;
    CPWorldActivity* m_pPWorldActivity = nullptr;

    // Actors on which an effect was started: actor id to the play handle of
    // that effect (-1: none).
    std::unordered_map<int, int> m_PendingActors;
    // The wait for them runs from the clock value of the last start; a flag
    // rather than a non-zero start, since the clock may read 0 or wrap.
    bool m_bWaitingForActors = false;
    uint32_t m_uPendingSince = 0;
    std::map<int, stIconItem> m_IconItems;
    // Backgrounds of one-digit, two-digit and longer count badges.
    IImage* m_BadgeImages[3] = {};
    std::map<std::string, stEffectTimer> m_NamedTimers;
    // UI event 240 waiting for the UI state it belongs to.
    bool m_bPendingUIEvent = false;
    int m_PendingUIEventArgs[9] = {};
    int m_nEvalCount = 0;
    bool m_bEvalCountCapped = false;
    int m_nLastEvalValue = 0;
    int m_nCurMapGroup = 0;
    // The last personal-world timer record and the tick count of its start.
    uint8_t m_PWorldTimer[pworld_timer::kSize] = {};
    uint32_t m_dwPWorldTimerStart = 0;

    // Member components, constructed in this order and destroyed in reverse.
    CPulseTrain m_PulseTrain;
    CFamilyBattle m_FamilyBattle;
    CMarriage m_Marriage;
    CFirstDayLucky m_FirstDayLucky;
    CHeroPWorldTeam m_HeroPWorldTeam;
    CNewYearPray m_NewYearPray;
    CRechargeLuckyDraw m_RechargeLuckyDraw;
    CNewYearClimb m_NewYearClimb;
    CCarnival m_Carnival;
    CMilkyDating m_MilkyDating;
    CChaosBattle m_ChaosBattle;
    CMidAutumn m_MidAutumn;
    CFairyCall m_FairyCall;
    CFinancePlan m_FinancePlan;
    CSpringAct m_SpringAct;
    CColorBall m_ColorBall;
    CMutualHelp m_MutualHelp;
    CAnniversaryAct m_AnniversaryAct;
    CSchoolActivity m_SchoolActivity;
    CBrickDig m_BrickDig;
    CKoiShare m_KoiShare;
    CPVPMatch m_PVPMatch;
    CActivityPreview m_ActivityPreview;
};

MODULE_FACTORY IOrvanet* CreateOrvanet(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
