// The activity object: its life, the reply dispatch, the per-map counters,
// the tower report and the per-frame order of its activities.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <algorithm>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IImage.h"
#include "IInfoSystem.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgPWorld = 43;
constexpr int kKeyTableId = 30;
// A record of table 30 holds the u16 request id at byte 0 and the i32 key at byte 34; 34 + 4 = 38
// bytes.
constexpr size_t kKeyRecordSize = 38;
constexpr int kTipDefeated = 54145;
constexpr int kTipRoleText = 55412;
constexpr int kCategoryRoleText = 20;
constexpr int kGroupWuZi = 999;
constexpr int kGroupWuZiB = 996;
constexpr int kGroupTower = 13;
constexpr int kGroupTowerPair = 47;
constexpr int kGroupDiyan = 995;
constexpr int kGroupDiyanB = 994;

// Failed requests about a role that the text window is told about.
bool IsRoleFailure(int nResult)
{
    // Only these four result codes, on a category 20 reply, also tell the info system about the
    // role.
    return nResult == 24556 || nResult == 24563 || nResult == 24562 || nResult == 24560;
}

// Message 112 category 20, and its failures: a role's text; offsets in the body.
namespace role_text {
// The role's GID sits where the category's data starts, both in the success reply and in a failed
// one.
constexpr size_t kRoleGid = activity_msg::kCategoryData;  // i64: the role's GID, low half first
}  // namespace role_text

// Entering a map of these groups restarts the run clock and the run experience. The Diyan groups
// do not.
bool RestartsRun(int nGroup)
{
    return nGroup == kGroupWuZi || nGroup == kGroupWuZiB || nGroup == kGroupTower || nGroup == kGroupTowerPair;
}
}  // namespace

// These are shared by every instance and survive it; ResetFileState sets them back to 0.
int CPWorldActivity::s_nQueueDrainMs = 0;
int CPWorldActivity::s_nScore = 0;
int CPWorldActivity::s_nLastShownA = 0;
int CPWorldActivity::s_nLastShownB = 0;
int CPWorldActivity::s_nAttackScanMs = 0;

// Replies by category; any other category is dropped.
const CPWorldActivity::ReplyRoute CPWorldActivity::kReplyRoutes[] = {
    {6, &CPWorldActivity::OnDefeatTip},
    {7, &CPWorldActivity::OnOldFriendsBoard},
    {8, &CPWorldActivity::OnShenlongBoard},
    {10, &CPWorldActivity::OnVegaBoard},
    {11, &CPWorldActivity::OnSkyBattleMsg},
    {kCategoryRoleText, &CPWorldActivity::OnRoleTextReply},
    {25, &CPWorldActivity::OnSofaMsg},
    {27, &CPWorldActivity::OnDragonMsg},
    {0, nullptr},
};

// The pointers are only stored; each method checks the one it uses before calling it.
CPWorldActivity::CPWorldActivity(IGameUI* pGameUI, IActorMgr* pActorMgr, ISync* pSync, IResourceMgr* pResourceMgr,
                                 IDisplay* pDisplay, IRemindSystem* pRemindSystem, IInfoSystem* pInfoSystem,
                                 IVelmark* pVelmark)
    : m_pGameUI(pGameUI), m_pActorMgr(pActorMgr), m_pSync(pSync), m_pResourceMgr(pResourceMgr), m_pDisplay(pDisplay),
      m_pRemindSystem(pRemindSystem), m_pInfoSystem(pInfoSystem), m_pVelmark(pVelmark)
{
}

CPWorldActivity::~CPWorldActivity()
{
    // Each image is released and its slot nulled, so no pointer to a released image is left in
    // m_Images.
    for (IImage*& pImage : m_Images) {
        if (pImage != nullptr)
            pImage->Release();
        pImage = nullptr;
    }
}

void CPWorldActivity::ResetFileState()
{
    s_nQueueDrainMs = 0;
    s_nScore = 0;
    s_nLastShownA = 0;
    s_nLastShownB = 0;
    s_nAttackScanMs = 0;
}

void CPWorldActivity::OnActivityMsg(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    // A failed reply never reaches a category handler; the result code itself is shown as the tip.
    if (nResult != 0) {
        ShowReplyResult(nResult, body);
        return;
    }
    const int nCategory = body.U8(activity_msg::kCategory);
    // The table ends at the row with a null handler. A category without a row, including 0, is
    // dropped silently.
    for (const ReplyRoute* pRoute = kReplyRoutes; pRoute->pfnHandle != nullptr; ++pRoute) {
        if (pRoute->nCategory == nCategory) {
            (this->*pRoute->pfnHandle)(body);
            return;
        }
    }
}

void CPWorldActivity::ShowReplyResult(int nResult, const BodyReader& body)
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(nResult, 0);
    // The category is still read from a failed reply, so a role failure can name the role's GID.
    if (body.U8(activity_msg::kCategory) == kCategoryRoleText && IsRoleFailure(nResult) && m_pInfoSystem != nullptr)
        m_pInfoSystem->NotifyRole(body.I64(role_text::kRoleGid), 0, 1);
}

void CPWorldActivity::OnDefeatTip(const BodyReader&)
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipDefeated, 0);
}

void CPWorldActivity::OnRoleTextReply(const BodyReader& body)
{
    if (m_pInfoSystem == nullptr || m_pRemindSystem == nullptr)
        return;
    const char* szText = m_pInfoSystem->GetRoleText(body.I64(role_text::kRoleGid));
    // When the info system has no text for the role, an empty string fills the tip.
    m_pRemindSystem->ShowTipText(0, kTipRoleText, "%s", szText ? szText : "");
}

void CPWorldActivity::OnEnterMap(const stEvent* pEvent)
{
    const int nMapId = pEvent ? static_cast<int>(pEvent->nParam1) : 0;
    const int nGroup = MapGroupOf(nMapId);
    // The group's counters reset only when the group changes. Moving between two maps of the same
    // group keeps the group experience and the Diyan values.
    if (nGroup != m_nMapGroup) {
        m_nGroupExperience = 0;
        m_nDiyanA = 0;
        m_nDiyanB = 0;
        m_nMapGroup = nGroup;
    }
    if (RestartsRun(nGroup)) {
        // Without a server clock the old start time stays, while the run experience is still
        // zeroed.
        if (m_pSync != nullptr)
            m_nRunStart = ServerSeconds(m_pSync);
        m_nRunExperience = 0;
    }
    FireUIEvent(m_pGameUI, 463, "%d,%d", nGroup, nMapId);
    m_bSecondConfirm = false;
}

void CPWorldActivity::OnRoleXP(int64_t nAmount)
{
    // Zero and negative amounts change nothing and fire no event.
    if (nAmount <= 0)
        return;
    m_nGroupExperience += nAmount;
    // Event 557 carries the group total; the run total grows alongside but is only read by
    // GetGainA.
    FireUIEvent(m_pGameUI, 557, "%lld", static_cast<long long>(m_nGroupExperience));
    m_nRunExperience += nAmount;
}

void CPWorldActivity::OnLeaveMap(const stEvent* pEvent)
{
    const int nMapId = pEvent ? static_cast<int>(pEvent->nParam1) : 0;
    // Any report still waiting is dropped before the tower report is closed with 0 below.
    m_bReportPending = false;
    m_uCamp = 0;
    m_nSkyTimeStamp = 0;
    m_nSkySecond = 0;
    const int nGroup = MapGroupOf(nMapId);
    if (nGroup == kGroupTower || nGroup == kGroupTowerPair)
        FireTowerReport(nGroup, 0);
    if ((nGroup == kGroupWuZi || nGroup == kGroupWuZiB) && m_bWuZiActive)
        EndWuZi();
    if ((nGroup == kGroupDiyan || nGroup == kGroupDiyanB) && m_bDiyanActive) {
        m_bDiyanActive = false;
        FireUIEvent(m_pGameUI, 467, "%d", 0);
        ResetSerials();
    }
    FireUIEvent(m_pGameUI, 464, "%d,%d", nGroup, nMapId);
    // A second confirmation still open when the map is left is reported in the info window and to
    // the UI as -3, -1, -1, -1.
    if (m_bSecondConfirm) {
        if (m_pInfoSystem != nullptr)
            m_pInfoSystem->Print("%s", "/C16弹飞空二次确认");
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", -3, -1, -1, -1);
    }
    m_bSecondConfirm = false;
    // The map group becomes 0, so the next OnEnterMap always counts as a change of group and
    // resets its counters.
    m_nMapGroup = 0;
    m_nGroupExperience = 0;
}

void CPWorldActivity::OnProgressEvent(const stEvent*)
{
    FireUIEvent(m_pGameUI, 602, "%d", -120);
}

// The first record of table 30 with the key names the request's id.
void CPWorldActivity::OnPWorldKeyEvent(int nKey, int nValue)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kKeyTableId, kKeyRecordSize);
    if (pTable == nullptr)
        return;
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const BodyReader record(pTable->GetByIndex(i), kKeyRecordSize);
        // The key is compared as the i32 at byte 34, and the request takes the u16 at byte 0.
        // Empty records are skipped, and only the first match is sent.
        if (!record.Empty() && record.I32(34) == nKey) {
            SendPWorldRequest(record.U16(0), nValue);
            return;
        }
    }
}

// Message 43 type 9: the key event's request.
void CPWorldActivity::SendPWorldRequest(int nId, int nValue)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    Request req(pCore ? pCore->GetLoginMgr() : nullptr, Request::kClearAll);
    req.U8(9)                               // 0 u8: type
        .U16(static_cast<uint16_t>(nId))    // 1 u16: the id table 30 gives for the key
        .I32(nValue);                       // 3 i32: the key event's value
    // The request is 7 bytes: type, id and value.
    req.Send(kMsgPWorld);
}

void CPWorldActivity::SetReportData(int64_t nValue, int nData)
{
    // A value of 0 falls back to the experience gathered in the current group.
    m_nReportExperience = nValue != 0 ? nValue : m_nGroupExperience;
    m_nReportValue = nData;
    m_bReportPending = true;
}

void CPWorldActivity::FireTowerReport(int nGroup, int nOpen)
{
    if (nGroup == kGroupTower)
        FireUIEvent(m_pGameUI, 352, DECODED("%d"), nOpen);
    else if (nGroup == kGroupTowerPair)
        FireUIEvent(m_pGameUI, 353, DECODED("%d"), nOpen);
}

// The report opens once the player is back on their feet.
void CPWorldActivity::UpdateTowerReport()
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    // Until the main actor exists and passes CheckState, the report stays pending and nothing is
    // fired.
    if (pMain == nullptr || !pMain->CheckState())
        return;
    m_bReportPending = false;
    FireTowerReport(m_nMapGroup, 1);
}

void CPWorldActivity::OpenDiYanReport()
{
    FireUIEvent(m_pGameUI, 467, "%d", 1);
}

// Without a server clock the run lasts 0 seconds.
int CPWorldActivity::RunSeconds() const
{
    if (m_pSync == nullptr)
        return 0;
    // The difference is clamped into int range before it is returned.
    return ClampToInt(static_cast<int64_t>(ServerSeconds(m_pSync)) - m_nRunStart);
}

void CPWorldActivity::GetGainA(int64_t& nExperience, int (&values)[2]) const
{
    nExperience = m_nRunExperience;
    values[0] = s_nScore;
    // Each part is divided on its own. For example, a score of 15 and m_nValueE of 15 give 1 + 1 =
    // 2, not 3.
    values[1] = s_nScore / 10 + m_nValueE / 10;
}

void CPWorldActivity::GetGainB(int64_t& nExperience, int (&values)[4]) const
{
    const int nSeconds = RunSeconds();
    nExperience = m_nReportExperience;
    // A negative report value shows as 0.
    values[0] = std::max(m_nReportValue, 0);
    // The run time is split into hours, minutes and seconds. For example, 3725 seconds gives 1, 2
    // and 5.
    values[1] = nSeconds / 3600;
    values[2] = nSeconds % 3600 / 60;
    values[3] = nSeconds % 60;
}

void CPWorldActivity::GetDiyanReport(int64_t& nExperience, int (&values)[2]) const
{
    nExperience = m_nGroupExperience;
    values[0] = m_nDiyanA;
    values[1] = m_nDiyanB;
}

