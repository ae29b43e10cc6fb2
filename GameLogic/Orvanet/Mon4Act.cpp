/*
 * Drives a panel of activity buttons. The event map hands initialisation, release, role data and
 * server messages to handlers, which show or hide buttons by calendar and actor state and send
 * panel requests on message 112. OnInit must run first, because it looks up the host modules and
 * tables that later handlers read; any of these may still be null. File statics hold once-per-load
 * state (the gift item, the alarm load and the update tick) shared by every module object until
 * ResetLoadState restores them. Update does its work at most once every 2,000 ms of tick count.
 */
#include "GameLogic/Orvanet/Mon4Act.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include "IActorMgr.h"
#include "IExamNotifier.h"
#include "IFileSystem.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IPositionQuery.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ISync.h"
#include "StringDecoder.h"
#include "GameLogic/Orvanet/Mon4ActCalendar.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "platform/Platform.h"

namespace {
const char kSourcePath[] = "GameLogic/Orvanet/Mon4Act";
constexpr int kPlainTipId = 53000;
constexpr int kLevelAttr = 103;
constexpr int kSignUIEvent = 574;
constexpr int kUpdateGateMs = 2000;
constexpr int kGiftContainer = 104;
constexpr int kGiftItemType = 20701011;
const char kNoArgs[] = "";
const char kSignButton[] = "UI.gameui.AllGetSomethingDlg.btnSignEnter";
const char kMakeUpButton[] = "UI.gameui.AllGetSomethingDlg.btnRepSignEnter";

// Once per load of the library, whichever module object sees it first.
bool s_bGiftItemPending = true;
// The flag is cleared before LoadAlarmsAtRoleReady runs, so later role-data events never load the
// alarms again.
bool s_bAlarmLoadPending = true;
// The tick of the last update that did its work.
bool s_bUpdateTickSet = false;
uint32_t s_uUpdateTick = 0;

// The seven panel widgets hidden before every refresh; the last two are the ones message 19 hides.
// The vote and lottery entry is not among them: only the vote state reply shows it.
const char* const kPanelWidgets[] = {
    DECODED("UI.gameui.AllGetSomethingDlg.btnExamEnter"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnSummerGift"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnAutumnGift"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnRankEnter"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnRankAward"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnStageEnter"),
    DECODED("UI.gameui.AllGetSomethingDlg.btnStageAward"),
};
// These aliases index kPanelWidgets, as do OnStageMsg's indices 5 and 6, so reordering the array
// changes which buttons they name.
const char* const kExamEntry = kPanelWidgets[0];
const char* const kSummerGift = kPanelWidgets[1];
const char* const kAutumnGift = kPanelWidgets[2];
const char* const kGorfinButton = "UI.gameui.AllGetSomethingDlg.btnGorfinAct";

// Both ends count: a time equal to from or to is within the range.
bool IsWithin(const stDateTime& now, const stDateTime& from, const stDateTime& to)
{
    return now.IsNotEarlierThan(from) && now.IsNotLaterThan(to);
}
}  // namespace

const char* const kVoteLotteryEntry = DECODED("UI.gameui.AllGetSomethingDlg.btnLotteryEnter");

BEGIN_EVENT_MAP(CMon4Act)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2700, 3, OnRoleDataReady)
    EVENT_ROW(2700, 112, OnActivityMsg)
    EVENT_ROW(2700, 52, OnQuizMsg)
    EVENT_ROW(2700, 19, OnStageMsg)
END_EVENT_MAP()

MODULE_FACTORY IMon4Act* CreateMon4Act(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CMon4Act>(pKernel, pOwner, szName);
}

// A unit is made when an alarm first needs one: making all thousand with the
// module cost more than all else its creation does.
CMon4Act::CMon4Act() : m_ActiveAlarms(kAlarmSlots, nullptr), m_FreeAlarms(kAlarmSlots, nullptr)
{
}

CMon4Act::~CMon4Act() = default;

// Restores every file static to its first-load value and resets the alarm, exam and sign parts.
// The next role data then gives the gift and loads the alarms again.
void CMon4Act::ResetLoadState()
{
    s_bGiftItemPending = true;
    s_bAlarmLoadPending = true;
    s_bUpdateTickSet = false;
    s_uUpdateTick = 0;
    ResetAlarmLoadState();
    ResetExamLoadState();
    ResetSignLoadState();
}

// If any module other than NetSender is missing, a single assert with code 175 is raised, but
// every lookup still runs and the missing pointers stay null. GameLogic and Display are only
// checked for presence. The clock handed to stDateTime here is released in OnRelease.
void CMon4Act::LookUpHostModules()
{
    m_pGameUI = LookUpHost<IGameUI>(m_pKernel, DECODED("GameUI"));
    m_pLoginMgr = LookUpHost<ILoginMgr>(m_pKernel, DECODED("LoginMgr"));
    m_pItemLogic = LookUpHost<IItemLogic>(m_pKernel, DECODED("ItemLogic"));
    m_pRemind = LookUpHost<IRemindSystem>(m_pKernel, DECODED("RemindSystem"));
    IModule* pGameLogic = LookUpHostModule(m_pKernel, DECODED("GameLogic"));
    m_pActorMgr = LookUpHost<IActorMgr>(m_pKernel, DECODED("ActorSystem.ActorMgr"));
    m_pInfoSystem = LookUpHost<IInfoSystem>(m_pKernel, DECODED("InfoSystem"));
    m_pNetSender = LookUpHost<INetSender>(m_pKernel, DECODED("NetSender"));  // optional
    IModule* pDisplay = LookUpHostModule(m_pKernel, DECODED("Display"));
    m_pSync = LookUpHost<ISync>(m_pKernel, DECODED("Sync"));
    m_pResourceMgr = LookUpHost<IResourceMgr>(m_pKernel, DECODED("ResourceMgr"));
    m_pPositionQuery = LookUpHost<IPositionQuery>(m_pKernel, DECODED("PositionQuery"));
    m_pFileSystem = LookUpHost<IFileSystem>(m_pKernel, DECODED("FileSystem"));
    m_pExamNotifier = LookUpHost<IExamNotifier>(m_pKernel, DECODED("ExamNotifier"));

    if (!m_pGameUI || !m_pLoginMgr || !m_pItemLogic || !m_pRemind || !pGameLogic || !m_pActorMgr || !m_pInfoSystem ||
        !pDisplay || !m_pSync || !m_pResourceMgr || !m_pPositionQuery || !m_pFileSystem || !m_pExamNotifier)
        LogAssert(m_pKernel, kSourcePath, 175);
    stDateTime::SetClock(m_pSync);
}

// Without a resource manager nothing is fetched and no assert is raised. Otherwise, any table
// GetCheckedTable does not return stays null and raises a single assert with code 451.
void CMon4Act::FetchTables()
{
    if (m_pResourceMgr == nullptr)
        return;
    m_pNpcTable = GetCheckedTable(m_pResourceMgr, 1, kNpcRecordSize);
    m_pPeriodTable = GetCheckedTable(m_pResourceMgr, 97, kPeriodRecordSize);
    m_pQuestionTable = GetCheckedTable(m_pResourceMgr, 72, kQuestionRecordSize);
    m_pAlarmTable = GetCheckedTable(m_pResourceMgr, 104, kScheduleReadSize);
    if (!m_pNpcTable || !m_pPeriodTable || !m_pQuestionTable || !m_pAlarmTable)
        LogAssert(m_pKernel, kSourcePath, 451);
}

// FetchTables reads m_pResourceMgr, which LookUpHostModules fills, so the lookup must come first.
int CMon4Act::OnInit(const stEvent*)
{
    LookUpHostModules();
    RegisterScriptFunctions();
    FetchTables();
    return 0;
}

int CMon4Act::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    FreeAllAlarms();
    stDateTime::ReleaseClock(m_pSync);
    return 0;
}

// The gift and the alarm load happen once per library load; the button refresh happens on every
// role-data event.
int CMon4Act::OnRoleDataReady(const stEvent*)
{
    GiveGiftItemOnce();
    if (s_bAlarmLoadPending) {
        s_bAlarmLoadPending = false;
        LoadAlarmsAtRoleReady();
    }
    RefreshButtons();
    return 0;
}

// Tried again at the next role data until the container and the item are there.
void CMon4Act::GiveGiftItemOnce()
{
    if (!s_bGiftItemPending || m_pItemLogic == nullptr)
        return;
    IItemContainer* pContainer = m_pItemLogic->GetContainer(kGiftContainer);
    IItemObject* pItem = pContainer ? m_pItemLogic->CreateItemObject(kGiftItemType) : nullptr;
    if (pItem == nullptr)
        return;
    // The pending flag clears only after the item has been set into slot 0 with a count of 1.
    pContainer->SetItem(0, pItem, 1);
    s_bGiftItemPending = false;
}

// An empty body is dropped. Otherwise, the category byte selects at most one handler, and an
// unlisted category does nothing.
int CMon4Act::OnActivityMsg(const stEvent* pEvent)
{
    // Message-112 replies of the panel by category byte.
    static const struct { int nCategory; void (CMon4Act::*pfnReply)(const BodyReader& body); } kRoutes[] = {
        {4, &CMon4Act::OnActivityReply},
        {14, &CMon4Act::OnLotteryReply},
        {16, &CMon4Act::OnExamReply},
        {19, &CMon4Act::OnMakeUpStateReply},
    };
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    for (const auto& route : kRoutes)
        if (route.nCategory == body.U8(activity_msg::kCategory))
            (this->*route.pfnReply)(body);
    return 0;
}

// Indices 5 and 6 are the stage entry and stage award buttons. RefreshButtons also only hides
// them, so nothing in this file shows them again.
int CMon4Act::OnStageMsg(const stEvent*)
{
    ShowWindow(kPanelWidgets[5], false);
    ShowWindow(kPanelWidgets[6], false);
    return 0;
}

// The elapsed argument is ignored; the tick count decides. The first call stores the tick and,
// with a difference of 0, does nothing. Unsigned subtraction survives wraparound: a last tick of
// 0xFFFFFF00 and a current tick of 0x100 give 512, which is still under the gate.
int CMon4Act::Update(int)
{
    const uint32_t uNow = platform::GetTickCount();
    if (!s_bUpdateTickSet) {
        s_bUpdateTickSet = true;
        s_uUpdateTick = uNow;
    }
    if (uNow - s_uUpdateTick < kUpdateGateMs)
        return 0;
    s_uUpdateTick = uNow;
    WatchExamPhase();
    ScanAlarms();
    return 0;
}

// The actor counts as busy only when a main actor exists and reports busy. IsActorFree treats a
// missing actor manager as free, and buttons count as available only when the actor is not busy
// and is free.
bool CMon4Act::IsActorBusy()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pActor != nullptr && pActor->IsBusy();
}

bool CMon4Act::IsActorFree()
{
    return m_pActorMgr == nullptr || m_pActorMgr->IsInNormalScene();
}

void CMon4Act::HideWhenActorUnavailable(const char* szPath)
{
    if (IsActorBusy() || !IsActorFree())
        ShowWindow(szPath, false);
}

// All seven panel widgets are hidden first. The sign and make-up buttons each show, and send their
// query, when today falls inside their range and the actor is available. The vote and lottery
// entry is only ever hidden here. The exam range includes its first day but not its over day, and
// the exam query with value 2 goes out only during a session. The three gift buttons follow the
// current time alone, whatever the actor is doing.
void CMon4Act::RefreshButtons()
{
    for (const char* szPath : kPanelWidgets)
        ShowWindow(szPath, false);
    stDateTime today;
    stDateTime now;
    today.SetToday();
    now.SetNow();
    const bool bAvailable = !IsActorBusy() && IsActorFree();

    const bool bSignShown = IsWithin(today, stSignBegin, stSignEnd) && bAvailable;
    ShowWindow(kSignButton, bSignShown);
    if (bSignShown)
        SendSignQuery(false);
    const bool bMakeUpShown = IsWithin(today, stRepSignBegin, stRepSignEnd) && bAvailable;
    ShowWindow(kMakeUpButton, bMakeUpShown);
    if (bMakeUpShown)
        SendSignQuery(true);

    HideWhenActorUnavailable(kVoteLotteryEntry);

    const bool bExamDays = today.IsNotEarlierThan(stExamFirstDay) && today.IsEarlierThan(stExamOverDay);
    const bool bExamShown = bExamDays && bAvailable;
    ShowWindow(kExamEntry, bExamShown);
    if (bExamShown && IsInExamSession(now)) {
        SendExamValueReq(2);
        m_bSessionQueried = true;
    }

    ShowWindow(kSummerGift, IsWithin(now, {2012, 8, 6}, {2012, 8, 13}));
    ShowWindow(kAutumnGift, IsWithin(now, {2012, 8, 23}, {2012, 9, 21}));
    ShowWindow(kGorfinButton, IsWithin(now, {2012, 11, 15}, {2012, 12, 1}));
}

// A missing window is ignored; visibility is written to UI variable 209 as 1.0 or 0.0.
void CMon4Act::ShowWindow(const char* szPath, bool bShown)
{
    IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(szPath) : nullptr;
    if (pWindow == nullptr)
        return;
    stUIVar var;
    var.nVarId = 209;
    var.dValue = bShown ? 1.0 : 0.0;
    pWindow->SetVar(var);
}

// A null text is written to variable 400 as an empty string.
void CMon4Act::SetWindowText(const char* szPath, const char* szText)
{
    IUIWindow* pWindow = m_pGameUI ? m_pGameUI->FindWindow(szPath) : nullptr;
    if (pWindow == nullptr)
        return;
    stUIVar var;
    var.nVarId = 400;
    var.strValue = szText ? szText : "";
    pWindow->SetVar(var);
}

void CMon4Act::ShowTip(int nStringId)
{
    if (m_pRemind != nullptr)
        m_pRemind->ShowTip(nStringId, 0);
}

void CMon4Act::LogAssertAt(int nLine)
{
    LogAssert(m_pKernel, kSourcePath, nLine);
}

// Panel requests write only their own bytes of the send buffer.
void CMon4Act::SendPanelRequest(std::initializer_list<uint8_t> bytes)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    for (const uint8_t uByte : bytes)
        req.U8(uByte);
    req.Send(112);
}

void CMon4Act::ShowPlainTip(const char* szText)
{
    // Script text is an argument, never the format.
    if (m_pRemind != nullptr)
        m_pRemind->ShowTipText(0, kPlainTipId, "%s", szText);
}

// A listed code runs its sample action and returns, and a negative unlisted code does nothing. Any
// other code becomes the sign mask unchanged (for example, 5 sets m_nSignMask to 5), and event 574
// then tells the UI, with no arguments.
void CMon4Act::RunTestCommand(int nCode)
{
    static const struct { int nCode; void (CMon4Act::*pfnRun)(); } kTestCommands[] = {
        {9527, &CMon4Act::FeedSampleDraw},
        {9528, &CMon4Act::FeedSampleHistory},
        {9529, &CMon4Act::BuySampleTickets},
        {9560, &CMon4Act::ClearVoteChecks},
        {9561, &CMon4Act::ShowSampleCountdown},
        {9562, &CMon4Act::LookUpSampleQuestion},
    };
    for (const auto& command : kTestCommands) {
        if (command.nCode == nCode) {
            (this->*command.pfnRun)();
            return;
        }
    }
    if (nCode < 0)
        return;
    m_nSignMask = static_cast<uint32_t>(nCode);
    FireUIEvent(m_pGameUI, kSignUIEvent, "%s", kNoArgs);  // no arguments
}

void CMon4Act::ShowSampleCountdown()
{
    // The sample splits at its blank into the name 'Hello' and 856 seconds, shown as 0, 14 and 16
    // (856 / 3600 = 0, 856 % 3600 / 60 = 14, 856 % 60 = 16).
    const char szSample[] = "Hello 856";
    const char* pBlank = std::strchr(szSample, ' ');
    const std::string strName(szSample, pBlank);
    const int nSeconds = std::atoi(pBlank + 1);
    if (m_pRemind != nullptr)
        m_pRemind->ShowTipText(0, 46183, "%s %d %d %d", strName.c_str(), nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
}

// Looks up key 1821 by its four bytes; the result is not used.
void CMon4Act::LookUpSampleQuestion()
{
    const int32_t nKey = 1821;
    if (m_pQuestionTable != nullptr)
        m_pQuestionTable->Find(&nKey, 4);
}

int CMon4Act::GetActorFlag()
{
    return m_pActorMgr ? m_pActorMgr->GetActorFlag() : 0;
}

// Without an actor manager or a main actor the gate is 1; otherwise it is attribute 103 of the
// main actor.
int CMon4Act::GetLevelGate()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pActor ? pActor->GetAttr(kLevelAttr, 0) : 1;
}

// Returns 0 only when the player's position queries as 18; with no actor or no position query it
// returns 1.
int CMon4Act::CanOperate()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pActor == nullptr || m_pPositionQuery == nullptr)
        return 1;
    int nX = 0;
    int nY = 0;
    pActor->GetPosition(nX, nY);
    return m_pPositionQuery->Query(nX, nY) == 18 ? 0 : 1;
}
