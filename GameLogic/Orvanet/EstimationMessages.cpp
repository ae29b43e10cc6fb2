// The instance channel (message 43) as the evaluation screen reads it: the
// final evaluation and its countdown, the setting, instance records and
// entries, the lottery state and the chat lines of rolls and chests.
#include "GameLogic/Orvanet/Estimation.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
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
constexpr size_t kEvalOffset = 3;
constexpr size_t kInstanceRecordSize = 12;
constexpr size_t kRecordCountOffset = 31;
constexpr size_t kRecordsOffset = 33;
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

using TypeHandler = void (CEstimation::*)(const BodyReader&);
struct stTypeRow
{
    int nType;
    TypeHandler pfn;
};

// Runs the handler of the body's type (byte 2); other types are not ours.
void DispatchByType(CEstimation& estimation, const stTypeRow* pRows, size_t nRows, const BodyReader& body)
{
    const int nType = body.U8(2);
    for (size_t i = 0; i < nRows; ++i) {
        if (pRows[i].nType == nType) {
            (estimation.*pRows[i].pfn)(body);
            return;
        }
    }
}

CEstimation::stInstanceRecord ReadInstanceRecord(const BodyReader& body, size_t nOffset)
{
    CEstimation::stInstanceRecord record;
    record.uMapGroup = body.U16(nOffset);
    record.byOptionBits = body.U8(nOffset + 2);
    record.chLevel = body.I8(nOffset + 3);
    record.nLastEntryId = body.I32(nOffset + 4);
    record.nProgress = body.I32(nOffset + 8);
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
    if (body.I16(0) != 0)
        return;
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("收到副本消息，/C16 stPWorldS.chCmdType ： %d", body.U8(2));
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
    const int nState = body.I8(kEvalOffset);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("/C16 收到副本完成总评价，完成状态为%d", nState);
    if (nState != 1)
        return;
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print("/C16 收到副本完成总评价，完成状态为 1 , 开始 5s 倒计时");
    m_nCountdownMs = kCountdownMs;
    body.Copy(kEvalOffset, m_PendingEval, kEvalRecordSize);
}

// Grading runs here, so the screen opens with the criteria of this evaluation.
void CEstimation::ApplyEvaluation()
{
    std::copy(std::begin(m_PendingEval), std::end(m_PendingEval), m_AppliedEval);
    const BodyReader eval(m_AppliedEval, kEvalRecordSize);
    if (eval.I32(1) != 0)
        m_nBossId = eval.I32(1);
    m_bEvalMode1 = eval.I8(33) == 1;
    if (m_pDialog != nullptr)
        m_pDialog->SetLayoutFlag(m_bEvalMode1);
    SelectSetting(eval.I8(9) - 1, eval.U8(10));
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
    const int nLevel0 = body.I8(7) - 1;
    m_bNoSetting = false;
    ShowSettingTip(nLevel0);
    SelectSetting(nLevel0, body.U8(8));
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
    const int32_t nEntryId = body.I32(5);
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
    const size_t nCount =
        std::min<size_t>(body.U16(kRecordCountOffset), body.EntriesFrom(kRecordsOffset, kInstanceRecordSize));
    for (size_t i = 0; i < nCount; ++i) {
        const stInstanceRecord record = ReadInstanceRecord(body, kRecordsOffset + i * kInstanceRecordSize);
        m_InstanceRecords[record.uMapGroup] = record;
    }
}

// Map group 10 has no levels to announce, only options.
void CEstimation::OnInstanceRecord(const BodyReader& body)
{
    const stInstanceRecord record = ReadInstanceRecord(body, 3);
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
    const int nLevel = body.U8(4);
    m_byFreeRollUsed = body.U8(7);
    m_byFreeRollLimit = body.U8(8);
    m_nPaidRollPrice = body.I16(9);
    m_tDayBase = body.I32(11);
    m_nDayElapsedMs = 0;
    m_tNextDailyCheck = INT64_MIN;  // the new base may stand anywhere in its day
    m_bNoSetting = nLevel == 0;
    if (nLevel != 0)
        SelectSetting(nLevel - 1, body.U8(5));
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
    IActor* pActor = ChatActor(body.I64(4));
    if (pActor == nullptr)
        return;
    const int nPoints = body.I8(3);
    char szText[kTextSize];
    if (nPoints > 0)
        std::snprintf(szText, sizeof(szText), "/C30%-12s /C00已掷骰，掷出了%d点\n", NameOf(*pActor), nPoints);
    else
        std::snprintf(szText, sizeof(szText), "/C30%-12s /C00选择放弃\n", NameOf(*pActor));
    FireChatLine(szText);
}

void CEstimation::OnChestWinner(const BodyReader& body)
{
    m_nChestWinnerId = body.I64(3);
    IActor* pActor = ChatActor(m_nChestWinnerId);
    if (pActor == nullptr)
        return;
    char szText[kTextSize];
    std::snprintf(szText, sizeof(szText), "/C30%-12s /C00获得了开启/C34 %d★ /C00的通关宝箱的机会！\n", NameOf(*pActor),
                  AppliedStars());
    FireChatLine(szText);
    if (pActor->IsMainPlayer())
        FireUIEvent(m_pGameUI, kUIEventHeroRewardText, "%d", 3);
}

void CEstimation::OnChestResult(const BodyReader& body)
{
    IActor* pActor = m_pItemLogic ? ChatActor(body.I64(8)) : nullptr;
    if (pActor == nullptr)
        return;
    const int nItemId = body.I32(4);
    const int nStars = AppliedStars();
    char szText[kTextSize];
    if (nItemId != 0) {
        const char* szItem = m_pItemLogic->GetItemName(nItemId);
        std::snprintf(szText, sizeof(szText), "/C30%-12s /C00开启/C34 %d★ /C00通关宝箱，获得了 %s/C00×%d ！\n",
                      NameOf(*pActor), nStars, szItem ? szItem : "", body.U8(3));
    } else {
        std::snprintf(szText, sizeof(szText), "/C30%-12s /C00放弃抽取/C34 %d★ /C00通关宝箱！\n", NameOf(*pActor), nStars);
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
