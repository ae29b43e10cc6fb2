// The family battle's past: the history list, the current and last battle,
// another family's record and the rank list of families.
#include "GameLogic/Orvanet/FamilyBattle.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IFamily.h"

namespace {
constexpr size_t kHistoryRecords = 50;
constexpr size_t kFamilyRecordValue = 50696;

// A past battle: in the history list, in reply 11 and in reply 14. Offsets in a record; bytes 0 to 3
// are not read.
namespace battle_record {
constexpr size_t kFirstNumber = 4;    // i32
constexpr size_t kSecondNumber = 8;   // i32
constexpr size_t kDateKeyA = 12;      // i16: key A of the battle date (table 69)
constexpr size_t kDateKeyB = 14;      // i16: key B of the battle date; the history list shows it too
constexpr size_t kFirstText = 16;     // char[40]
constexpr size_t kFirstTextWidth = 40;
constexpr size_t kSecondText = 56;    // char[32]
constexpr size_t kSecondTextWidth = 32;
// i8: the history list (event 281) shows 1 when it is 1, else 0; events 279 and 284 show its value
constexpr size_t kFlag = 88;
// i8 each: the four small values, in the order the events show them
constexpr size_t kSmallValues[4] = {89, 91, 90, 92};
constexpr size_t kSize = 93;
}  // namespace battle_record

// Reply 12: the history list, from the payload, kept whole in m_History.
namespace history_list {
constexpr size_t kVersion = 0;  // u8: the list's version; 0 no list
// i8: records that follow, battle_record::kSize bytes each; told as it is, at most kHistoryRecords read
constexpr size_t kCount = 1;
constexpr size_t kRecords = 2;
}  // namespace history_list

// Reply 11: the current and the last battle, from the payload.
namespace history_info {
constexpr size_t kDateKeyA = 0;     // i16: key A of the current battle's date (table 69)
constexpr size_t kDateKeyB = 2;     // i16: key B of that date
constexpr size_t kValue1 = 4;       // i16
constexpr size_t kValue2 = 6;       // i16
constexpr size_t kValue3 = 8;       // i16
constexpr size_t kValue4 = 11;      // i8
constexpr size_t kText = 12;        // char[kFamilyNameSize]
constexpr size_t kLastBattle = 44;  // the last battle's record (battle_record)
}  // namespace history_info

// Reply 14: another family's record, from the payload.
namespace other_history {
constexpr size_t kRecord = 8;  // the record (battle_record); bytes 0 to 7 are not read
}  // namespace other_history

// A row of the rank list (reply 8). Offsets in a row; the rows start at payload byte kRowListOffset.
namespace rank_row {
constexpr size_t kFamilyId = 0;  // i64
constexpr size_t kName = 8;      // char[kFamilyNameSize]: the family's name
constexpr size_t kScore = 40;    // i32: the family's score
constexpr size_t kSize = 48;
}  // namespace rank_row

constexpr const char* kRecordWithFlagFormat = "%d, '%s', '%s', '%s', %d, %d, %d, %d, %d, %d, '%s'";

// A month or day as shown: its number, or "-" when unknown.
struct DateText
{
    char szText[12];
    explicit DateText(int nValue)
    {
        if (nValue == 0)
            std::snprintf(szText, sizeof(szText), "-");
        else
            std::snprintf(szText, sizeof(szText), "%d", nValue);
    }
};

}  // namespace

// The last record with both keys gives the date; outside the table the
// caller's values stay.
bool CFamilyBattle::FindBattleDate(int& nMonth, int& nDay, int nKeyA, int nKeyB) const
{
    if (nKeyA < 1 || nKeyB < 1 || m_pConfigTable == nullptr)
        return false;
    bool bFound = false;
    ForEachRecord(m_pConfigTable, [&](const void* pRecord) {
        const BodyReader record(pRecord, kConfigRecordSize);
        if (record.I16(0) != nKeyA || record.I16(2) != nKeyB)
            return;
        nMonth = record.I8(4);
        nDay = record.I8(5);
        bFound = true;
    });
    return bFound;
}

// The ten values of a battle record that the history events show, dates as texts.
struct CFamilyBattle::stRecordTail
{
    DateText month{0};
    DateText day{0};
    char szFirst[41] = {};
    char szSecond[33] = {};
    int nFirst = 0;
    int nSecond = 0;
    int nSmall[4] = {};  // bytes 89, 91, 90, 92: the order the events show them
};

CFamilyBattle::stRecordTail CFamilyBattle::ReadRecordTail(const BodyReader& record) const
{
    int nMonth = 0;
    int nDay = 0;
    using namespace battle_record;
    FindBattleDate(nMonth, nDay, record.I16(kDateKeyA), record.I16(kDateKeyB));
    stRecordTail tail;
    tail.month = DateText(nMonth);
    tail.day = DateText(nDay);
    record.CopyText(kFirstText, kFirstTextWidth, tail.szFirst, sizeof(tail.szFirst));
    record.CopyText(kSecondText, kSecondTextWidth, tail.szSecond, sizeof(tail.szSecond));
    tail.nFirst = record.I32(kFirstNumber);
    tail.nSecond = record.I32(kSecondNumber);
    for (size_t i = 0; i < 4; ++i)
        tail.nSmall[i] = record.I8(kSmallValues[i]);
    return tail;
}

// Event 279 or 284: the record's raw flag, then its tail.
void CFamilyBattle::FireRecordWithFlag(int nEventId, const BodyReader& record) const
{
    const stRecordTail tail = ReadRecordTail(record);
    FireUIEvent(m_pGameUI, nEventId, kRecordWithFlagFormat, record.I8(battle_record::kFlag), tail.month.szText, tail.day.szText, tail.szSecond, tail.nFirst, tail.nSecond, tail.nSmall[0], tail.nSmall[1],
                tail.nSmall[2], tail.nSmall[3], tail.szFirst);
}

void CFamilyBattle::FireHistoryItem(int nIndex, const BodyReader& record) const
{
    const stRecordTail tail = ReadRecordTail(record);
    FireUIEvent(m_pGameUI, 281, "%d, %d, %d, '%s', '%s', '%s', %d, %d, %d, %d, %d, %d, '%s'", nIndex, record.I16(battle_record::kDateKeyB),
                record.I8(battle_record::kFlag) == 1 ? 1 : 0, tail.month.szText, tail.day.szText, tail.szSecond,
                tail.nFirst, tail.nSecond, tail.nSmall[0], tail.nSmall[1], tail.nSmall[2], tail.nSmall[3], tail.szFirst);
}

void CFamilyBattle::OnHistoryList(const BodyReader& payload)
{
    payload.Copy(0, m_History, sizeof(m_History));
    ShowHistoryList();
}

void CFamilyBattle::ShowHistoryList()
{
    const BodyReader history(m_History, sizeof(m_History));
    if (history.U8(history_list::kVersion) == 0 || m_pGameUI == nullptr)
        return;
    const int nCount = history.I8(history_list::kCount);
    FireUIEvent(m_pGameUI, 280, "%d", nCount);
    for (int i = 0; i < nCount && static_cast<size_t>(i) < kHistoryRecords; ++i)
        FireHistoryItem(i, history.From(history_list::kRecords + static_cast<size_t>(i) * battle_record::kSize));
}

void CFamilyBattle::ClearHistoryPanels() const
{
    FireUIEvent(m_pGameUI, 277, "%d, %d, %d, %d, %d", 0, 0, 0, 0, 0);
    FireUIEvent(m_pGameUI, 278, "%d, '%s', '%s', '%s'", 0, "", "", "");
    FireUIEvent(m_pGameUI, 279, kRecordWithFlagFormat, 0, "", "", "", 0, 0, 0, 0, 0, 0, "");
}

// The current battle and the last one; the family's own values come from the host.
void CFamilyBattle::OnHistoryInfo(const BodyReader& payload)
{
    int nFamilyValue = 0;
    int nOwnValue = 0;
    if (IFamilyData* pData = GetFamilyData()) {
        if (const void* pRecord = pData->GetFamilyRecord())
            nFamilyValue = std::max(0, BodyReader(pRecord, kFamilyRecordValue + 4).I32(kFamilyRecordValue));
        nOwnValue = GetFamilyValue();
    }
    if (m_pGameUI == nullptr)
        return;
    using namespace history_info;
    FireUIEvent(m_pGameUI, 277, "%d, %d, %d, %d, %d", nFamilyValue, payload.I16(kValue1), nOwnValue,
                payload.I16(kValue2), payload.I16(kValue3));
    int nMonth = 0;
    int nDay = 0;
    FindBattleDate(nMonth, nDay, payload.I16(kDateKeyA), payload.I16(kDateKeyB));
    char szText[kFamilyNameSize + 1];
    payload.CopyText(kText, kFamilyNameSize, szText, sizeof(szText));
    FireUIEvent(m_pGameUI, 278, "%d, '%s', '%s', '%s'", payload.I8(kValue4), DateText(nMonth).szText,
                DateText(nDay).szText, szText);
    FireRecordWithFlag(279, payload.From(kLastBattle));
}

void CFamilyBattle::OnOtherHistory(const BodyReader& payload)
{
    if (m_pGameUI != nullptr)
        FireRecordWithFlag(284, payload.From(other_history::kRecord));
}

void CFamilyBattle::OnRankList(const BodyReader& payload)
{
    m_RankList.clear();
    const size_t nRows = ReceivedRows(payload, rank_row::kSize);
    for (size_t i = 0; i < nRows; ++i) {
        const BodyReader row = payload.From(kRowListOffset + i * rank_row::kSize);
        stRank rank;
        rank.nFamilyId = row.I64(rank_row::kFamilyId);
        row.CopyText(rank_row::kName, kFamilyNameSize, rank.szName, sizeof(rank.szName));
        rank.nScore = row.I32(rank_row::kScore);
        m_RankList.push_back(rank);
    }
    std::sort(m_RankList.begin(), m_RankList.end(), [](const stRank& a, const stRank& b) { return a.nScore > b.nScore; });

    // The own family's rank counts from 1; state 1: no family, 2: not listed.
    const int64_t nOwn = GetOwnFamilyId();
    const int nSize = static_cast<int>(m_RankList.size());
    int nState = nOwn == 0 ? 1 : 0;
    int nPos = 0;
    if (nOwn != 0)
        nPos = static_cast<int>(std::find_if(m_RankList.begin(), m_RankList.end(),
                                             [nOwn](const stRank& rank) { return rank.nFamilyId == nOwn; }) -
                                m_RankList.begin());
    if (nPos == nSize)
        nState = 2;
    else
        ++nPos;
    FireUIEvent(m_pGameUI, 274, "%d, %d, %d", nSize, nPos, nState);
}
