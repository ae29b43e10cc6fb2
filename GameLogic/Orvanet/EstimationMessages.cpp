// The instance channel (message 43) as the evaluation screen reads it: the
// final evaluation and its countdown, the setting, instance records and
// entries, the lottery state and the chat lines of rolls and chests.
#include "GameLogic/Orvanet/Estimation.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ITeamLogic.h"
#include "StringDecoder.h"

namespace {
constexpr int kCountdownMs = 5000;
constexpr int kScreenMinMapId = 1000;
constexpr int kEntryTable = 15;
constexpr size_t kEntryRowSize = 170;
constexpr size_t kEntryName = 4;
constexpr size_t kEntryNameWidth = 128;
constexpr size_t kEntryMapGroup = 132;
constexpr size_t kEntryProgress = 166;
constexpr int kInstanceTable = 17;
constexpr int kInstanceKeySize = 2;  // the map group
constexpr size_t kInstanceName = 2;
constexpr int kMapGroupNoNewLevel = 10;
constexpr int kOptionCount = 4;
constexpr int kUIEventOpenSetting = 145;
constexpr int kUIEventHeroRewardText = 401;
constexpr int kTipSetting = 21367;
constexpr int kTipTypeText = 12;
constexpr size_t kTextSize = 260;

// Message 43 replies by type, read with a zero result; offsets in the body,
// the envelope is pworld_msg.
// Type 5: the setting chosen, told to the whole team.
namespace setting_chosen {
constexpr size_t kLevel = 7;       // i8: level, 1-based
constexpr size_t kOptionBits = 8;  // u8: option bits
}  // namespace setting_chosen

// Type 6: an entry of the instance reached.
namespace entry_reached {
constexpr size_t kEntryId = 5;  // i32: the table-15 entry's id
}

// Type 7: all instance records. Bytes 3 to 30 are not read.
namespace all_instance_records {
constexpr size_t kCount = 31;    // u16: records that follow, instance_record::kSize bytes each, read to the body's end
constexpr size_t kRecords = 33;  // the first record
}  // namespace all_instance_records

// One instance's progress, offsets within the record: type 7 carries a list of
// them, type 8 one at pworld_msg::kData.
namespace instance_record {
constexpr size_t kMapGroup = 0;     // u16: instance map group, the key
constexpr size_t kOptionBits = 2;   // u8: option bits opened
constexpr size_t kLevel = 3;        // i8: highest level reached, 1-based
constexpr size_t kLastEntryId = 4;  // i32: the last table-15 entry already reached
constexpr size_t kProgress = 8;     // i32: progress value
constexpr size_t kSize = 12;
}  // namespace instance_record

// Type 13: the lottery state. Bytes 3 and 6 are not read.
namespace lottery_state {
constexpr size_t kLevel = 4;           // u8: level, 1-based; 0 no setting
constexpr size_t kOptionBits = 5;      // u8: option bits; read only when kLevel is not 0
constexpr size_t kFreeRollsUsed = 7;   // u8: free rolls used
constexpr size_t kFreeRollLimit = 8;   // u8: free rolls allowed
constexpr size_t kPaidRollPrice = 9;   // i16: money for a roll in row 2
constexpr size_t kDayBase = 11;        // i32: seconds since 1970, read in local time: the daily request's base
}  // namespace lottery_state

// Type 32: a member rolled.
namespace member_rolled {
constexpr size_t kPoints = 3;   // i8: points; 0 or less gave up
constexpr size_t kActorId = 4;  // i64: the member's actor id, low half first
}  // namespace member_rolled

// Type 33: the clearance chest's winner.
namespace chest_winner {
constexpr size_t kActorId = 3;  // i64: the winner's actor id, low half first
}

// Type 34: the clearance chest's result.
namespace chest_result {
constexpr size_t kCount = 3;       // u8: count of the item won; not read when kItemId is 0
constexpr size_t kItemId = 4;      // i32: item template id; 0 the winner gave up
constexpr size_t kActorId = 8;     // i64: the winner's actor id, low half first
}  // namespace chest_result

using TypeHandler = void (CEstimation::*)(const BodyReader&);
struct stTypeRow
{
    int nType;
    TypeHandler pfn;
};

// Runs the handler of the body's type; other types are not ours.
void DispatchByType(CEstimation& estimation, const stTypeRow* pRows, size_t nRows, const BodyReader& body)
{
    const int nType = body.U8(pworld_msg::kType);
    for (size_t i = 0; i < nRows; ++i) {
        if (pRows[i].nType == nType) {
            (estimation.*pRows[i].pfn)(body);
            return;
        }
    }
}

CEstimation::stInstanceRecord ReadInstanceRecord(const BodyReader& body, size_t nOffset)
{
    using namespace instance_record;
    CEstimation::stInstanceRecord record;
    record.uMapGroup = body.U16(nOffset + kMapGroup);
    record.byOptionBits = body.U8(nOffset + kOptionBits);
    record.chLevel = body.I8(nOffset + kLevel);
    record.nLastEntryId = body.I32(nOffset + kLastEntryId);
    record.nProgress = body.I32(nOffset + kProgress);
    return record;
}

const char* NameOf(IActor& actor)
{
    const char* szName = actor.GetName();
    return szName ? szName : "";
}
}  // namespace

void CEstimation::OnPWorldMessage(const BodyReader& body)
{
    static const stTypeRow kRows[] = {
        {1, &CEstimation::OnFinalEvaluation},
        {5, &CEstimation::OnSettingChosen},
        {6, &CEstimation::OnEntryReached},
        {7, &CEstimation::OnAllInstanceRecords},
        {8, &CEstimation::OnInstanceRecord},
        {32, &CEstimation::OnMemberRolled},
        {33, &CEstimation::OnChestWinner},
        {34, &CEstimation::OnChestResult},
    };
    if (body.I16(pworld_msg::kResult) != 0)
        return;
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("收到副本消息，/C16 stPWorldS.chCmdType ： %d", body.I8(pworld_msg::kType));
    DispatchByType(*this, kRows, std::size(kRows), body);
}

void CEstimation::OnChestMessage(const BodyReader& body)
{
    static const stTypeRow kRows[] = {
        {10, &CEstimation::OnChestItems},
        {11, &CEstimation::OnWonItem},
        {13, &CEstimation::OnLotteryState},
    };
    DispatchByType(*this, kRows, std::size(kRows), body);
}

void CEstimation::SetPWorldSetting(int nLevel, int nOptionBits)
{
    if (nLevel <= 0) {
        m_nLookupLevel = 0;
        return;
    }
    m_nLookupLevel = nLevel;
    m_bNoSetting = false;
    SelectSetting(nLevel - 1, nOptionBits);
}

// A second completed evaluation during the countdown replaces the first.
void CEstimation::OnFinalEvaluation(const BodyReader& body)
{
    const BodyReader eval = body.From(pworld_msg::kData);
    const int nState = eval.I8(evaluation_record::kCompletionState);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("/C16 收到副本完成总评价，完成状态为%d", nState);
    if (nState != 1)
        return;
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("/C16 收到副本完成总评价，完成状态为 1 , 开始 5s 倒计时");
    m_nCountdownMs = kCountdownMs;
    eval.Copy(0, m_PendingEval, kRunEvaluationSize);
}

// Grading runs here, so the screen opens with the criteria of this evaluation.
void CEstimation::ApplyEvaluation()
{
    std::copy(std::begin(m_PendingEval), std::end(m_PendingEval), m_AppliedEval);
    using namespace evaluation_record;
    const BodyReader eval(m_AppliedEval, kRunEvaluationSize);
    if (eval.I32(kBossPicId) != 0)
        m_nBossId = eval.I32(kBossPicId);
    m_bEvalMode1 = eval.I8(kEvalMode) == 1;
    if (m_pDialog != nullptr)
        m_pDialog->SetLayoutFlag(m_bEvalMode1);
    SelectSetting(eval.I8(kLevel) - 1, eval.U8(kOptionBits));
    EvaluateCriteria();
    if (m_pActorMgr == nullptr || m_pActorMgr->GetCurMapId() < kScreenMinMapId)
        return;
    FindReachedEntries();
    OpenScreen();
}

// Without a record of this instance the entries of the last one stay.
void CEstimation::FindReachedEntries()
{
    auto it = m_InstanceRecords.find(static_cast<uint16_t>(GetCurMapGroup()));
    if (it == m_InstanceRecords.end())
        return;
    const stInstanceRecord& record = it->second;
    const int nMapGroup = GetCurMapGroup();
    m_ReachedEntries.clear();
    ForEachRecord(GetCheckedTable(m_pResourceMgr, kEntryTable, kEntryRowSize), [&](const void* pRow) {
        const BodyReader row(pRow, kEntryRowSize);
        if (row.U16(kEntryMapGroup) != nMapGroup)
            return;
        if (row.I32(0) > record.nLastEntryId && row.I32(kEntryProgress) <= record.nProgress)
            m_ReachedEntries.push_back(row.I32(0));
    });
}

void CEstimation::OnSettingChosen(const BodyReader& body)
{
    const int nLevel0 = body.I8(setting_chosen::kLevel) - 1;
    m_bNoSetting = false;
    ShowSettingTip(nLevel0);
    SelectSetting(nLevel0, body.U8(setting_chosen::kOptionBits));
    FireUIEvent(m_pGameUI, kUIEventOpenSetting, DECODED("%d,%d,%d,%d,%d"), nLevel0, IsOptionSelected(1) ? 1 : 0,
                IsOptionSelected(2) ? 1 : 0, IsOptionSelected(3) ? 1 : 0, IsOptionSelected(4) ? 1 : 0);
}

// The team's leader chose for everybody; alone, the player did.
void CEstimation::ShowSettingTip(int nLevel0)
{
    static const char* const kLevelNames[] = {
        SCRAMBLED("简单"), SCRAMBLED("普通"), SCRAMBLED("困难"), SCRAMBLED("噩梦"),
    };
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    ITeamLogic* pTeamLogic = FindTeamLogic();
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr() ? COrvanet::GetSingletonPtr()->GetRemindSystem() : nullptr;
    if (m_pResourceMgr == nullptr || pMain == nullptr || pTeamLogic == nullptr || pRemind == nullptr)
        return;
    if (nLevel0 < 0 || nLevel0 >= static_cast<int>(std::size(kLevelNames)))
        return;
    ITeam* pTeam = pTeamLogic->GetTeam();
    const char* szName = pTeam && pTeam->IsValid() ? pTeam->GetLeaderName() : pMain->GetName();
    // the name runs to the record's end
    const BodyReader instance = GetCheckedRecord(m_pResourceMgr, kInstanceTable, GetCurMapGroup(), kInstanceKeySize, kInstanceName + 1);
    const std::string strInstance = instance.Text(kInstanceName, instance.Size());
    pRemind->ShowTipText(kTipTypeText, kTipSetting, DECODED("%s为副本%s选择了%s难度"), szName ? szName : "",
                         strInstance.c_str(), DecodeString(kLevelNames[nLevel0]));
}

void CEstimation::OnEntryReached(const BodyReader& body)
{
    if (m_pInfoSystem == nullptr)
        return;
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kEntryTable, kEntryRowSize);
    const int32_t nEntryId = body.I32(entry_reached::kEntryId);
    const void* pRow = pTable ? pTable->Find(&nEntryId, sizeof(nEntryId)) : nullptr;
    char szName[kEntryNameWidth + 1] = "";
    if (pRow != nullptr)
        BodyReader(pRow, kEntryRowSize).CopyText(kEntryName, kEntryNameWidth, szName, sizeof(szName));
    char szText[kTextSize];
    std::snprintf(szText, sizeof(szText), "%s%s", DECODED("达成副本成就："), szName);
    m_pInfoSystem->PrintF("%s", szText);
}

// Only records wholly inside the received body count, whatever the count says.
void CEstimation::OnAllInstanceRecords(const BodyReader& body)
{
    m_InstanceRecords.clear();
    using namespace all_instance_records;
    const size_t nCount = std::min<size_t>(body.U16(kCount), body.EntriesFrom(kRecords, instance_record::kSize));
    for (size_t i = 0; i < nCount; ++i) {
        const stInstanceRecord record = ReadInstanceRecord(body, kRecords + i * instance_record::kSize);
        m_InstanceRecords[record.uMapGroup] = record;
    }
}

// Map group 10 has no levels to announce, only options.
void CEstimation::OnInstanceRecord(const BodyReader& body)
{
    const stInstanceRecord record = ReadInstanceRecord(body, pworld_msg::kData);
    int nOldLevel0 = -1;
    int nOldBits = 0;
    auto it = m_InstanceRecords.find(record.uMapGroup);
    if (it != m_InstanceRecords.end()) {
        nOldLevel0 = it->second.chLevel - 1;
        nOldBits = it->second.byOptionBits;
    }
    m_InstanceRecords[record.uMapGroup] = record;
    m_nNewLevel = record.chLevel - 1;
    if (m_nNewLevel <= nOldLevel0 || GetCurMapGroup() == kMapGroupNoNewLevel)
        m_nNewLevel = -1;
    m_NewOptions.clear();
    for (int nOption = 1; nOption <= kOptionCount; ++nOption)
        if (HasOption(record.byOptionBits, nOption) && !HasOption(nOldBits, nOption))
            m_NewOptions.push_back(nOption);
}

void CEstimation::OnLotteryState(const BodyReader& body)
{
    using namespace lottery_state;
    const int nLevel = body.U8(kLevel);
    m_byFreeRollUsed = body.U8(kFreeRollsUsed);
    m_byFreeRollLimit = body.U8(kFreeRollLimit);
    m_nPaidRollPrice = body.I16(kPaidRollPrice);
    m_tDayBase = body.I32(kDayBase);
    m_nDayElapsedMs = 0;
    m_tNextDailyCheck = INT64_MIN;  // the new base may stand anywhere in its day
    m_bNoSetting = nLevel == 0;
    if (nLevel != 0)
        SelectSetting(nLevel - 1, body.U8(kOptionBits));
}

IActor* CEstimation::ChatActor(int64_t nGid) const
{
    if (m_pActorMgr == nullptr || m_pGameUI == nullptr)
        return nullptr;
    const uint64_t uGid = static_cast<uint64_t>(nGid);
    return m_pActorMgr->GetActorByGid(static_cast<int>(uGid & 0xFFFFFFFFu), static_cast<int>(uGid >> 32));
}

void CEstimation::FireChatLine(const char* szText)
{
    FireUIEvent(m_pGameUI, kUIEventHeroRewardText, "%d, '%s'", 2, szText);
}

void CEstimation::OnMemberRolled(const BodyReader& body)
{
    IActor* pActor = ChatActor(body.I64(member_rolled::kActorId));
    if (pActor == nullptr)
        return;
    const int nPoints = body.I8(member_rolled::kPoints);
    char szText[kTextSize];
    if (nPoints > 0)
        FormatGbkText(szText, "/C30%-12s /C00已掷骰，掷出了%d点\n", NameOf(*pActor), nPoints);
    else
        FormatGbkText(szText, "/C30%-12s /C00选择放弃\n", NameOf(*pActor));
    FireChatLine(szText);
}

void CEstimation::OnChestWinner(const BodyReader& body)
{
    m_nChestWinnerId = body.I64(chest_winner::kActorId);
    IActor* pActor = ChatActor(m_nChestWinnerId);
    if (pActor == nullptr)
        return;
    char szText[kTextSize];
    FormatGbkText(szText, "/C30%-12s /C00获得了开启/C34 %d★ /C00的通关宝箱的机会！\n", NameOf(*pActor),
                  AppliedStars());
    FireChatLine(szText);
    if (pActor->IsMainPlayer())
        FireUIEvent(m_pGameUI, kUIEventHeroRewardText, "%d", 3);
}

void CEstimation::OnChestResult(const BodyReader& body)
{
    IActor* pActor = m_pItemLogic ? ChatActor(body.I64(chest_result::kActorId)) : nullptr;
    if (pActor == nullptr)
        return;
    const int nItemId = body.I32(chest_result::kItemId);
    const int nStars = AppliedStars();
    char szText[kTextSize];
    if (nItemId != 0) {
        const char* szItem = m_pItemLogic->GetItemName(nItemId);
        FormatGbkText(szText, "/C30%-12s /C00开启/C34 %d★ /C00通关宝箱，获得了 %s/C00×%d ！\n",
                      NameOf(*pActor), nStars, szItem ? szItem : "", body.U8(chest_result::kCount));
    } else {
        FormatGbkText(szText, "/C30%-12s /C00放弃抽取/C34 %d★ /C00通关宝箱！\n", NameOf(*pActor), nStars);
    }
    FireChatLine(szText);
    if (pActor->IsMainPlayer())
        FireUIEvent(m_pGameUI, kUIEventHeroRewardText, "%d", 4);
}

// The team module is asked for by its own name on every use.
ITeamLogic* CEstimation::FindTeamLogic() const
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    return pCore ? LookUpHost<ITeamLogic>(pCore->GetKernel(), DECODED("TeamSystem.TeamLogic")) : nullptr;
}
