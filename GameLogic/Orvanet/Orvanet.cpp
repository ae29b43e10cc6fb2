/*
 * Creates the core module and runs its start-up and shut-down. OnInit first looks up the host
 * modules, because every later step uses those pointers. It then sets the shared clock, loads the
 * badge images, registers the script functions, logs any missing module and creates the evaluation
 * screen and the activity object. After that it starts the members in a fixed order. OnRelease
 * undoes this: it unregisters the UI callbacks, deletes the two owned objects, releases host
 * objects and members, and finally releases the clock. The remaining methods forward a query to
 * the member or host module that owns the data.
 */
#include "GameLogic/Orvanet/Orvanet.h"

#include <cstring>
#include <new>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IAutoNavi.h"
#include "IBosomBuddyUILogic.h"
#include "IClock.h"
#include "IDevice.h"
#include "IDisplay.h"
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "IFileSystem.h"
#include "IGameLogic.h"
#include "IGameMap.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IInfoSystem.h"
#include "IInputMgr.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "IRideSystem.h"
#include "IScreenInfo.h"
#include "ISync.h"
#include "ITeamLogic.h"
#include "IVelmark.h"
#include "IZephTalkSystem.h"
#include "StringDecoder.h"

MODULE_FACTORY IOrvanet* CreateOrvanet(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    // The kernel, owner and name go unchanged to the module factory; the host gets the new core
    // through the IOrvanet interface.
    return CreateModule<COrvanet>(pKernel, pOwner, szName);
}

namespace {
constexpr const char* kSourceFile = "GameLogic/Orvanet/Orvanet";
// Each constant is the position reported to LogAssert together with kSourceFile, so a log line
// identifies which check fired.
constexpr int kLineNoModuleManager = 397;
constexpr int kLineNoParticipantInfo = 419;
constexpr int kLineNoFamilyBattleSource = 422;
constexpr int kLineNoBadgeImage = 428;
constexpr int kLineMissingRequired = 587;
constexpr int kLineNoEstimation = 592;
constexpr int kLineNoPWorldActivity = 597;

}  // namespace

// A host that destroys the core without releasing it still gets the
// evaluation screen's and the activity object's images back.
COrvanet::~COrvanet()
{
    // After a full OnRelease, m_pPWorldActivity is null, so this delete does nothing.
    // m_pEstimation is still set here only when OnRelease found no CEstimation singleton.
    delete m_pEstimation;
    delete m_pPWorldActivity;
}

int COrvanet::OnInit(const stEvent*)
{
    // Without a kernel or module manager nothing else runs and the host receives 1; on success it
    // receives 0.
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr) {
        LogAssert(m_pKernel, kSourceFile, kLineNoModuleManager);
        return 1;
    }
    IModule* pDisplayForEstimation = LookUpHostModules(pManager);
    // The clock must be set before the members start, since stDateTime then reads time through
    // m_pSync; OnRelease hands the same pointer back.
    stDateTime::SetClock(m_pSync);
    LoadBadgeImages();
    RegisterScriptFunctions();
    CheckRequiredModules(pDisplayForEstimation);
    CreateEstimation(pDisplayForEstimation);
    CreatePWorldActivity();
    InitMembers();
    // CreateEstimation may leave this null on allocation failure, in which case the dialog and its
    // script functions are skipped.
    if (m_pEstimation != nullptr) {
        m_pEstimation->CreateDialog();
        m_pEstimation->RegisterLuaFunctions(GetId());
    }
    m_nLastEvalValue = 0;
    // The instance-world timer starts cleared, the same state ResetPWorldTimer returns it to,
    // minus the UI event.
    std::memset(m_PWorldTimer, 0, sizeof(m_PWorldTimer));
    m_dwPWorldTimerStart = 0;
    // PVP matching and the activity preview start apart from InitMembers, after it, and are given
    // the kernel.
    m_PVPMatch.Init(m_pKernel);
    m_ActivityPreview.Init(m_pKernel);
    return 0;
}

// The members start in a fixed order once the host modules are known: family
// battle, marriage, first-day draw, hero team, prayer tree, recharge draw,
// New-Year climb, carnival, mutual help, milky-way dating, chaos battlefield,
// mid-autumn, finance plan, fairy call, spring, coloured balls, anniversary,
// school activity, brick dig (nineteenth), koi share, pulse training.
void COrvanet::InitMembers()
{
    m_FamilyBattle.Init();
    m_Marriage.Init();
    m_FirstDayLucky.Init();
    m_HeroPWorldTeam.Init();
    m_NewYearPray.Init();
    m_RechargeLuckyDraw.Init();
    m_NewYearClimb.Init();
    m_Carnival.Init();
    m_MutualHelp.Init();
    m_MilkyDating.Init();
    m_ChaosBattle.Init();
    m_MidAutumn.Init();
    m_FinancePlan.Init();
    m_FairyCall.Init();
    m_SpringAct.Init();
    m_ColorBall.Init();
    m_AnniversaryAct.Init();
    m_SchoolActivity.Init();
    m_BrickDig.Init();
    m_KoiShare.Init();
    m_PulseTrain.Init();
}

// The order of the look-ups is the host's to see. The display is asked for
// twice; the first answer only counts for the required-module check.
IModule* COrvanet::LookUpHostModules(IModuleManager* pManager)
{
    // HostFace turns each found module into the named interface; a name the manager does not know
    // leaves that pointer as the lookup's answer.
    auto find = [pManager](const char* szName) { return pManager->GetModule(szName); };
    m_pGameUI = HostFace<IGameUI>(find(DECODED("GameUI")));
    m_pInfoSystem = HostFace<IInfoSystem>(find(DECODED("InfoSystem")));
    m_pRequiredModule = find(DECODED("SceneSystem.SceneMgr"));
    m_pLoginMgr = HostFace<ILoginMgr>(find(DECODED("LoginMgr")));
    m_pActorMgr = HostFace<IActorMgr>(find(DECODED("ActorSystem.ActorMgr")));
    m_pResourceMgr = HostFace<IResourceMgr>(find(DECODED("ResourceMgr")));
    m_pRemindSystem = HostFace<IRemindSystem>(find(DECODED("RemindSystem")));
    m_pEstimationHelperModule = find(DECODED("PWorldSystem.Estimation"));
    IModule* pDisplayForEstimation = find(DECODED("Display"));
    m_pEffectMgr = HostFace<IEffectMgr>(find(DECODED("EffectMgr")));
    m_pEffectBinder = HostFace<IEffectBinder>(find(DECODED("EffectSystem.EffectBinder")));
    m_pClock = HostFace<IClock>(find(DECODED("TimeSystem.Clock")));
    m_pDisplay = HostFace<IDisplay>(find(DECODED("Display")));
    m_pScreenInfoModule = HostFace<IScreenInfo>(find(DECODED("ScreenInfo")));
    m_pItemSystem = HostFace<IItemSystem>(find("ItemSystem"));
    m_pItemLogic = HostFace<IItemLogic>(find(DECODED("ItemLogic")));
    m_pSync = HostFace<ISync>(find(DECODED("Sync")));
    m_pNetSender = HostFace<INetSender>(find(DECODED("NetSender")));
    m_pPWorldNoticeModule = find(DECODED("PWorldSystem.PWorldNotice"));
    m_pGameLogic = HostFace<IGameLogic>(find("GameLogic"));
    m_pTeamLogic = HostFace<ITeamLogic>(find("TeamSystem.TeamLogic"));
    m_pBosomBuddyUILogic = HostFace<IBosomBuddyUILogic>(find("RelationSystem.BosomBuddyUILogic"));
    m_pAutoNavi = HostFace<IAutoNavi>(find("AutoNavi"));
    m_pGameMap = HostFace<IGameMap>(find("GameMap"));
    m_pParticipantInfoModule = find(DECODED("FamilySystem.Participant"));
    m_pRideSystem = HostFace<IRideSystem>(find("RideSystem"));
    m_pInputMgr = HostFace<IInputMgr>(find("InputMgr"));
    m_pScript = HostFace<IScript>(find("Script"));
    m_pZephTalkSystem = HostFace<IZephTalkSystem>(find("ZephTalkSystem"));
    m_pFileSystem = HostFace<IFileSystem>(find(DECODED("FileSystem")));
    // The participant module and the family source are absent from the required list, so each is
    // logged on its own here.
    if (m_pParticipantInfoModule == nullptr)
        LogAssert(m_pKernel, kSourceFile, kLineNoParticipantInfo);
    m_pFamilyBattleSource = find(DECODED("FamilySystem.Family"));
    m_pVelmark = find("Velmark");
    if (m_pFamilyBattleSource == nullptr)
        LogAssert(m_pKernel, kSourceFile, kLineNoFamilyBattleSource);
    m_pDevice = HostFace<IDevice>(find("Device"));
    // The first display answer goes back to OnInit, which passes it to the required check and the
    // evaluation screen.
    return pDisplayForEstimation;
}

// A missing module is never fatal; the check only leaves a line in the host's log.
void COrvanet::CheckRequiredModules(IModule* pDisplayForEstimation)
{
    // pDisplayForEstimation and m_pDisplay both appear, so either display lookup failing is
    // reported.
    const void* const kRequired[] = {
        m_pGameUI, m_pInfoSystem, m_pRequiredModule, m_pEffectMgr, m_pEffectBinder, m_pClock,
        m_pLoginMgr, m_pEstimationHelperModule, m_pActorMgr, m_pResourceMgr, pDisplayForEstimation,
        m_pRemindSystem, m_pDisplay, m_pScreenInfoModule, m_pItemLogic, m_pSync, m_pVelmark,
        m_pZephTalkSystem,
    };
    for (const void* pModule : kRequired) {
        if (pModule == nullptr) {
            // The scan stops at the first null, so one check writes at most one log entry, however
            // many modules are missing.
            LogAssert(m_pKernel, kSourceFile, kLineMissingRequired);
            return;
        }
    }
}

// The evaluation screen gets the display of the first look-up.
void COrvanet::CreateEstimation(IModule* pDisplayForEstimation)
{
    // With std::nothrow, a failed allocation yields null instead of throwing, so OnInit can go on
    // without the evaluation screen.
    m_pEstimation = new (std::nothrow) CEstimation(m_pGameUI, m_pLoginMgr, m_pEstimationHelperModule, m_pActorMgr,
                                                   m_pResourceMgr, HostFace<IDisplay>(pDisplayForEstimation),
                                                   m_pItemLogic, m_pInfoSystem, m_pNetSender);
    if (m_pEstimation == nullptr)
        LogAssert(m_pKernel, kSourceFile, kLineNoEstimation);
}

void COrvanet::CreatePWorldActivity()
{
    // The Velmark module is stored untyped and is only converted to IVelmark for this constructor.
    m_pPWorldActivity = new (std::nothrow) CPWorldActivity(m_pGameUI, m_pActorMgr, m_pSync, m_pResourceMgr, m_pDisplay,
                                                           m_pRemindSystem, m_pInfoSystem, HostFace<IVelmark>(m_pVelmark));
    if (m_pPWorldActivity == nullptr)
        LogAssert(m_pKernel, kSourceFile, kLineNoPWorldActivity);
}

void COrvanet::LoadBadgeImages()
{
    // The three badge images are loaded by path through m_pDisplay, which is why this runs after
    // LookUpHostModules.
    const char* const kPaths[] = {
        DECODED("res/uires/PWorld/BadgeOneDigit.gsa"),
        DECODED("res/uires/PWorld/BadgeTwoDigits.gsa"),
        DECODED("res/uires/PWorld/BadgeMoreDigits.gsa"),
    };
    for (int i = 0; i < 3; ++i)
        m_BadgeImages[i] = CreateIImageByPath(m_pDisplay, kPaths[i], 0, 0, 0);
    // Any failed image gives a single log entry; the images that did load stay in m_BadgeImages.
    if (m_BadgeImages[0] == nullptr || m_BadgeImages[1] == nullptr || m_BadgeImages[2] == nullptr)
        LogAssert(m_pKernel, kSourceFile, kLineNoBadgeImage);
}

int COrvanet::OnRelease(const stEvent*)
{
    // The UI callbacks are removed first, so none reach the objects that the following steps
    // delete.
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    if (CEstimation::GetSingletonPtr() != nullptr) {
        // The dialog is destroyed before the object that owns it is deleted.
        m_pEstimation->DestroyDialog();
        delete m_pEstimation;
        m_pEstimation = nullptr;
    }
    // The activity object goes whether or not the evaluation screen was there.
    delete m_pPWorldActivity;
    // Nulling the pointers here lets the destructor's deletes do nothing afterwards.
    m_pPWorldActivity = nullptr;
    ReleaseHostObjects();
    ReleaseMembers();
    // The clock goes last, after the members' Release calls, which may still read time.
    stDateTime::ReleaseClock(m_pSync);
    return 0;
}

// In the members' fixed release order the family battle comes first, PVP
// matching ninth and the brick dig last.
void COrvanet::ReleaseMembers()
{
    // The release order differs from InitMembers, and PVP matching, which OnInit starts
    // separately, is released here among the members.
    m_FamilyBattle.Release();
    m_Marriage.Release();
    m_FirstDayLucky.Release();
    m_NewYearPray.Release();
    m_RechargeLuckyDraw.Release();
    m_Carnival.Release();
    m_MutualHelp.Release();
    m_PVPMatch.Release();
    m_FairyCall.Release();
    m_FinancePlan.Release();
    m_SpringAct.Release();
    m_ColorBall.Release();
    m_AnniversaryAct.Release();
    m_PulseTrain.Release();
    m_BrickDig.Release();
}

int COrvanet::GetCurMapGroup()
{
    // Integer division groups the map ids, so a map id of 1230045 gives group 123; without an
    // actor manager the result is 0.
    return m_pActorMgr ? m_pActorMgr->GetCurMapId() / 10000 : 0;
}

bool COrvanet::IsMarried()
{
    return m_Marriage.IsMarried();
}

void COrvanet::UpdatePreffleState(int nType, int nState)
{
    m_ActivityPreview.NotifyUI(nType, nState);
}

int COrvanet::GetChaosBattleEntries(void* pEntries, int nCount)
{
    return m_ChaosBattle.GetScoreEntries(pEntries, nCount);
}

int COrvanet::GetPulseTrainState()
{
    return m_PulseTrain.GetStarBP();
}

IDataTable* COrvanet::GetRecordTable(int nTableId, size_t nReadSize) const
{
    // The table id and read size go unchanged to GetCheckedTable together with the resource
    // manager.
    return GetCheckedTable(m_pResourceMgr, nTableId, nReadSize);
}

void COrvanet::ResetPWorldTimer()
{
    // The whole timer array and its start tick are cleared before the UI is told, so a handler of
    // event 424 sees the reset state.
    std::memset(m_PWorldTimer, 0, sizeof(m_PWorldTimer));
    m_dwPWorldTimerStart = 0;
    FireUIEvent(m_pGameUI, 424, "%d, '%s', '%s'", 0, "", "");
}
