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
constexpr size_t kRecordSize = 93;
constexpr size_t kHistoryRecords = 50;
constexpr size_t kRankRowSize = 48;
constexpr size_t kFamilyRecordValue = 50696;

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
    FindBattleDate(nMonth, nDay, record.I16(12), record.I16(14));
    stRecordTail tail;
    tail.month = DateText(nMonth);
    tail.day = DateText(nDay);
    record.CopyText(16, 40, tail.szFirst, sizeof(tail.szFirst));
    record.CopyText(56, 32, tail.szSecond, sizeof(tail.szSecond));
    tail.nFirst = record.I32(4);
    tail.nSecond = record.I32(8);
    tail.nSmall[0] = record.I8(89);
    tail.nSmall[1] = record.I8(91);
    tail.nSmall[2] = record.I8(90);
    tail.nSmall[3] = record.I8(92);
    return tail;
}

// Event 279 or 284: the record's raw flag, then its tail.
void CFamilyBattle::FireRecordWithFlag(int nEventId, const BodyReader& record) const
{
    const stRecordTail tail = ReadRecordTail(record);
    FireUIEvent(m_pGameUI, nEventId, kRecordWithFlagFormat, record.I8(88), tail.month.szText, tail.day.szText, tail.szSecond, tail.nFirst, tail.nSecond, tail.nSmall[0], tail.nSmall[1],
                tail.nSmall[2], tail.nSmall[3], tail.szFirst);
}

void CFamilyBattle::FireHistoryItem(int nIndex, const BodyReader& record) const
{
    const stRecordTail tail = ReadRecordTail(record);
    FireUIEvent(m_pGameUI, 281, "%d, %d, %d, '%s', '%s', '%s', %d, %d, %d, %d, %d, %d, '%s'", nIndex, record.I16(14),
                record.I8(88) == 1 ? 1 : 0, tail.month.szText, tail.day.szText, tail.szSecond,
                tail.nFirst, tail.nSecond, tail.nSmall[0], tail.nSmall[1], tail.nSmall[2], tail.nSmall[3], tail.szFirst);
}

void CFamilyBattle::OnHistoryList(const BodyReader& payload)
{
    payload.Copy(0, m_History, sizeof(m_History));
    ShowHistoryList();
}

void CFamilyBattle::ShowHistoryList()
{
    if (m_History[0] == 0 || m_pGameUI == nullptr)
        return;
    const BodyReader history(m_History, sizeof(m_History));
    const int nCount = history.I8(1);
    FireUIEvent(m_pGameUI, 280, "%d", nCount);
    for (int i = 0; i < nCount && static_cast<size_t>(i) < kHistoryRecords; ++i)
        FireHistoryItem(i, history.From(2 + static_cast<size_t>(i) * kRecordSize));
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
    FireUIEvent(m_pGameUI, 277, "%d, %d, %d, %d, %d", nFamilyValue, payload.I16(4), nOwnValue, payload.I16(6),
                payload.I16(8));
    int nMonth = 0;
    int nDay = 0;
    FindBattleDate(nMonth, nDay, payload.I16(0), payload.I16(2));
    char szText[kFamilyNameSize + 1];
    payload.CopyText(12, kFamilyNameSize, szText, sizeof(szText));
    FireUIEvent(m_pGameUI, 278, "%d, '%s', '%s', '%s'", payload.I8(11), DateText(nMonth).szText, DateText(nDay).szText,
                szText);
    FireRecordWithFlag(279, payload.From(44));
}

void CFamilyBattle::OnOtherHistory(const BodyReader& payload)
{
    if (m_pGameUI != nullptr)
        FireRecordWithFlag(284, payload.From(8));
}

void CFamilyBattle::OnRankList(const BodyReader& payload)
{
    m_RankList.clear();
    const size_t nRows = ReceivedRows(payload, kRankRowSize);
    for (size_t i = 0; i < nRows; ++i) {
        const BodyReader row = payload.From(kRowListOffset + i * kRankRowSize);
        stRank rank;
        rank.nFamilyId = row.I64(0);
        row.CopyText(8, kFamilyNameSize, rank.szName, sizeof(rank.szName));
        rank.nScore = row.I32(40);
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
