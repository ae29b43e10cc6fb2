/*
 * Backs the vote and lottery page: it looks period records up by id, fills an stLotteryInfo with
 * the period's six times and its NPC records, and reads the rows of votes the server reports.
 * OnVoteInfo checks the reply's result, then ParseVoteInfo clears m_VoteInfo and fills it through
 * FindPeriod, FillPeriodInfo and ParseTicketRows. SubmitVote, BuildVoteTable and GetVotePeriodId
 * all read that shared m_VoteInfo, so they reflect the most recent vote state reply. MatchRows and
 * OrderRows work on any stLotteryInfo: they score rows against winners and rank them by prize
 * level.
 */
#include "GameLogic/Orvanet/Mon4Act.h"

#include <cstdio>
#include <utility>
#include <vector>
#include "IDataTable.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "StringDecoder.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kVoteUIEvent = 575;
constexpr int kLotteryClosed = 24635;
constexpr int kVoteItemCode = 245;
// Six i32 time keys at bytes 4 to 27 of a period record.
constexpr size_t kPeriodTimesOffset = 4;
// Twenty i32 NPC ids at bytes 28 to 107, ending exactly at kPeriodRecordSize.
constexpr size_t kPeriodNpcsOffset = 28;

// Message 112, category 14, operation 1: the vote state, offsets from
// panel_reply::kData (body byte 4). Read only when the result
// (activity_msg::kResult) is 0; 24635 there means the lottery is closed.
namespace vote_state {
constexpr size_t kNotice = 0;      // u8: 1 shows tip 55308
constexpr size_t kPeriodId = 1;    // u8: period of table 97
constexpr size_t kValue = 2;       // i32: the state's value, handed to the vote table as nValue
constexpr size_t kTicketRows = 6;  // the votes made, as ticket_rows
}  // namespace vote_state

// Ticket rows inside a vote state, draw result or history entry; offsets from
// the rows' first byte (the row count).
namespace ticket_rows {
constexpr size_t kCount = 0;     // u8: rows; at most kTicketRows are kept
constexpr size_t kMasks = 1;     // u32 each: bit 0 the row flag, bits 1 to 20 choose NPCs 1 to 20
constexpr size_t kMaskSize = 4;
}  // namespace ticket_rows

// More hits give a better, lower level: 5 hits give level 1 and 2 hits give level 4, while 0, 1 or
// more than 5 hits give 0, meaning no prize.
int RowLevelOfHits(int nHits)
{
    return nHits >= 2 && nHits <= 5 ? 6 - nHits : 0;
}

// The NPC id of the period's NPC k (1 to 20).
int PeriodNpcId(const void* pPeriod, int k)
{
    // For example, k = 1 reads the i32 at byte 28 and k = 20 reads the one at byte 104.
    return BodyReader(pPeriod, kPeriodRecordSize).I32(kPeriodNpcsOffset + 4 * size_t(k - 1));
}
}  // namespace

// MatchRows compares NPCs by this i32 at byte 8 rather than by record address.
int NpcValue(const void* pNpc)
{
    return BodyReader(pNpc, kNpcRecordSize).I32(8);
}

// The name runs from byte 140 to the end of the record.
std::string NpcName(IDataTable* pNpcTable, const void* pNpc)
{
    return ReadRecord(pNpcTable, pNpc).Text(140, kUpToRecordEnd);
}

std::string NpcText(IDataTable* pNpcTable, const void* pNpc)
{
    return ReadRecord(pNpcTable, pNpc).Text(66, 74);
}

// The period's id is the record's first i32.
int PeriodId(const void* pPeriod)
{
    return BodyReader(pPeriod, kPeriodRecordSize).I32(0);
}

void MatchRows(stLotteryInfo& info)
{
    // The server's winner count is clamped to 0..kMaxWinners before indexing pWinners.
    const int nWinners = info.nWinCount < 0 ? 0 : info.nWinCount > kMaxWinners ? kMaxWinners : info.nWinCount;
    const int nRows = info.KeptRows();
    int nHits[kTicketRows] = {};
    for (int w = 0; w < nWinners; ++w) {
        for (int r = 0; r < nRows; ++r) {
            for (int e = 0; e < kRowNpcs; ++e) {
                const void* pWinner = info.pWinners[w];
                const void* pChosen = info.pRowNpcs[r][e];
                // Null winners or empty cells never match; a winner equal to several cells in one
                // row counts once for each of them.
                if (pWinner && pChosen && NpcValue(pWinner) == NpcValue(pChosen)) {
                    info.nMatch[r][e] = 1;
                    ++nHits[r];
                }
            }
        }
    }
    for (int r = 0; r < nRows; ++r) {
        const int nLevel = RowLevelOfHits(nHits[r]);
        info.nRowLevel[r] = nLevel;
        // Levels 1 to 4 index nPrize[0] to nPrize[3]; rows with level 0 get prize 0.
        info.nRowPrize[r] = nLevel != 0 ? info.nPrize[nLevel - 1] : 0;
    }
}

// Trace: levels {0, 3, 1} over rows {1, 2, 3} are swapped into levels {1, 3, 0}, so nOrder becomes
// {3, 2, 1, 0, 0}.
void OrderRows(stLotteryInfo& info)
{
    const int n = info.KeptRows();
    int nLevels[kTicketRows] = {};
    int nRows[kTicketRows] = {1, 2, 3, 4, 5};
    for (int i = 0; i < n; ++i)
        nLevels[i] = info.nRowLevel[i];
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int a = nLevels[i];
            const int b = nLevels[j];
            // Swap when the later row has a better nonzero level, or when the earlier row has no
            // prize and the later one does.
            if ((b < a && b != 0) || (a < b && a == 0)) {
                std::swap(nLevels[i], nLevels[j]);
                std::swap(nRows[i], nRows[j]);
            }
        }
    }
    for (int i = 0; i < kTicketRows; ++i)
        info.nOrder[i] = i < n ? nRows[i] : 0;
}

// The first bag item of kind 58 with the function code.
bool CMon4Act::FindFirstItem(int nCode, int& nPosition, int& nCount)
{
    // Fails if there is no item logic, the search returns a negative value or either list comes
    // back empty; otherwise only the first match is used.
    std::vector<int> positions;
    std::vector<int> counts;
    if (m_pItemLogic == nullptr || m_pItemLogic->FindItems(58, nCode, positions, counts, 1, 2, 1) < 0 || positions.empty() ||
        counts.empty())
        return false;
    nPosition = positions[0];
    nCount = counts[0];
    return true;
}

void CMon4Act::AddPeriodTimes(ScriptTable& table, const stLotteryInfo& info)
{
    // Only the first three times, vote start through lottery start, are exported, under suffixes 1
    // to 3.
    for (int d = kVoteStart; d <= kLotteryStart; ++d) {
        table.Number(info.stDates[d].nMon, DECODED("nMonth_%d"), d + 1);
        table.Number(info.stDates[d].nDay, DECODED("nDay_%d"), d + 1);
        table.Number(info.stDates[d].nHour, DECODED("nHour_%d"), d + 1);
        table.Number(info.stDates[d].nMin, DECODED("nMinute_%d"), d + 1);
    }
}

const void* CMon4Act::FindPeriod(int nPeriodId)
{
    // The table looks records up by the address of a 4-byte key, so the id is first copied into an
    // int32_t.
    const int32_t nKey = nPeriodId;
    return m_pPeriodTable ? m_pPeriodTable->Find(&nKey, 4) : nullptr;
}

void CMon4Act::FillPeriodInfo(stLotteryInfo& info)
{
    // Without a period record nothing is filled, and the dates and NPCs keep their defaults.
    if (info.pPeriod == nullptr) {
        LogAssertAt(915);
        return;
    }
    if (m_pNpcTable == nullptr)
        LogAssertAt(916);
    const BodyReader period(info.pPeriod, kPeriodRecordSize);
    for (int i = 0; i < kPeriodDates; ++i)
        info.stDates[i].FromTimeKey(period.I32(kPeriodTimesOffset + 4 * size_t(i)));
    // The dates are already set at this point, so a missing NPC table leaves only the NPC pointers
    // null.
    if (m_pNpcTable == nullptr)
        return;
    for (int k = 1; k <= kPeriodNpcs; ++k) {
        const int32_t nId = PeriodNpcId(info.pPeriod, k);
        info.pNpcs[k - 1] = m_pNpcTable->Find(&nId, 4);
        if (info.pNpcs[k - 1] == nullptr)
            LogAssertAt(932);
    }
}

void CMon4Act::ParseTicketRows(stLotteryInfo& info, const BodyReader& rows)
{
    // The server's count is kept as sent, even above five; only KeptRows() masks are read.
    info.nRowCount = rows.U8(ticket_rows::kCount);
    for (int r = 0; r < info.KeptRows(); ++r) {
        const uint32_t uMask = rows.U32(ticket_rows::kMasks + ticket_rows::kMaskSize * size_t(r));
        info.nRowFlag[r] = static_cast<int>(uMask & 1);
        int nTaken = 0;
        for (int k = 1; k <= kPeriodNpcs; ++k) {
            if ((uMask >> k & 1) == 0)
                continue;
            if (nTaken == kRowNpcs) {
                LogAssertAt(900);  // more than five NPCs in a row: the rest are dropped
                continue;
            }
            // NPCs are taken in ascending number, so when a row is over-full the lowest-numbered
            // five are kept.
            info.pRowNpcs[r][nTaken++] = info.pNpcs[k - 1];
        }
    }
}

void CMon4Act::SendVoteInfoReq()
{
    SendPanelRequest({14, 1, 0});  // vote and lottery, operation 1 (vote), 0: the state
}

void CMon4Act::OnVoteInfo(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    // A closed lottery hides the entry and leaves m_VoteInfo as it was; any other nonzero result
    // only shows its tip.
    if (nResult == kLotteryClosed) {
        m_bLotteryOpen = false;
        ShowWindow(kVoteLotteryEntry, false);
        return;
    }
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    m_bLotteryOpen = true;
    ShowWindow(kVoteLotteryEntry, true);
    const BodyReader state = body.From(panel_reply::kData);
    ParseVoteInfo(state);
    // While the period's lottery runs the vote page stays as it is.
    if (GetPeriodPhase(state.U8(vote_state::kPeriodId)) != 3)
        FireUIEvent(m_pGameUI, kVoteUIEvent, "%s", "");
    if (state.U8(vote_state::kNotice) == 1)
        ShowTip(55308);
}

void CMon4Act::ParseVoteInfo(const BodyReader& info)
{
    // Cleared first so that a failed lookup leaves an empty state: GetVotePeriodId then returns 0
    // and the vote table falls back to unknown names.
    m_VoteInfo = stLotteryInfo{};
    if (m_pPeriodTable == nullptr) {
        LogAssertAt(821);
        return;
    }
    m_VoteInfo.pPeriod = FindPeriod(info.U8(vote_state::kPeriodId));
    if (m_VoteInfo.pPeriod == nullptr) {
        LogAssertAt(828);
        return;
    }
    m_VoteInfo.nValue = info.I32(vote_state::kValue);
    FillPeriodInfo(m_VoteInfo);
    ParseTicketRows(m_VoteInfo, info.From(vote_state::kTicketRows));
}

void CMon4Act::SubmitVote(uint32_t uMask)
{
    if (m_pLoginMgr == nullptr)
        return;
    // Uses the server's row count, so five or more rows already voted block any further vote.
    if (m_VoteInfo.nRowCount >= kTicketRows) {
        ShowTip(55309);
        return;
    }
    int nPosition = 0;
    int nCount = 0;
    if (!FindFirstItem(kVoteItemCode, nPosition, nCount)) {
        ShowTip(55310);
        return;
    }
    stDateTime now;
    now.SetNow();
    // The window includes both ends; the checks run in order, so only the first failure's tip is
    // shown.
    if (now.IsEarlierThan(m_VoteInfo.stDates[kVoteStart]) || now.IsLaterThan(m_VoteInfo.stDates[kVoteEnd])) {
        ShowTip(55311);
        return;
    }
    // Message 112: the vote, paid with the first vote item.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(14)                                 // 0 u8: category 14, vote and lottery
        .U8(1)                                 // 1 u8: operation 1, vote
        .U8(1)                                 // 2 u8: 1
        .U8(1)                                 // 3 u8: 1
        .U8(255)                               // 4 u8: 255
        .U8(static_cast<uint8_t>(nPosition))   // 5 u8: the item's position
        .U8(static_cast<uint8_t>(nCount))      // 6 u8: the item count
        .U32(uMask);                           // 7 u32: bits 1 to 20 choose NPCs 1 to 20
    req.Send(112);
}

// Counts the period's times already reached, stopping at the first one still ahead, so the result
// runs from 0 to 6. For example, after the vote end but before the lottery start the result is 2;
// an unknown period gives -1.
int CMon4Act::GetPeriodPhase(int nPeriodId)
{
    const void* pPeriod = FindPeriod(nPeriodId);
    if (pPeriod == nullptr)
        return -1;
    const BodyReader period(pPeriod, kPeriodRecordSize);
    stDateTime now;
    now.SetNow();
    int nPhase = 0;
    for (int i = 0; i < kPeriodDates; ++i) {
        stDateTime limit;
        limit.FromTimeKey(period.I32(kPeriodTimesOffset + 4 * size_t(i)));
        if (now.IsEarlierThan(limit))
            break;
        nPhase = i + 1;
    }
    return nPhase;
}

int CMon4Act::GetVotePeriodId()
{
    // Returns 0 until a vote state with a known period has been parsed.
    return m_VoteInfo.pPeriod ? PeriodId(m_VoteInfo.pPeriod) : 0;
}

int CMon4Act::BuildVoteTable(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    // If the table could not be opened, whatever Result gives is handed back unfilled.
    if (!table.IsOpen())
        return table.Result();
    const char* const szUnknown = DECODED("未知");
    AddPeriodTimes(table, m_VoteInfo);
    for (int i = 1; i <= kPeriodNpcs; ++i) {
        const void* pNpc = m_VoteInfo.pNpcs[i - 1];
        // The temporary string lives until the end of the full expression, so its c_str stays
        // valid for the Text call.
        table.Text(pNpc ? NpcName(m_pNpcTable, pNpc).c_str() : szUnknown, DECODED("szNpcName_%d"), i);
        table.Text(pNpc ? NpcText(m_pNpcTable, pNpc).c_str() : szUnknown, DECODED("szNpcText_%d"), i);
    }
    table.Number(m_VoteInfo.nValue, "%s", DECODED("nValue"));
    // This is the server's count, while only the kept rows get their names below.
    table.Number(m_VoteInfo.nRowCount, "%s", DECODED("nRowCount"));
    for (int j = 1; j <= m_VoteInfo.KeptRows(); ++j) {
        for (int k = 1; k <= kRowNpcs; ++k) {
            const void* pNpc = m_VoteInfo.pRowNpcs[j - 1][k - 1];
            table.Text(pNpc ? NpcName(m_pNpcTable, pNpc).c_str() : szUnknown, DECODED("szRowNpc_%d_%d"), j, k);
        }
    }
    return table.Result();
}

void CMon4Act::ClearVoteChecks()
{
    if (m_pGameUI == nullptr)
        return;
    // Only windows that exist and are checked get variable 206 set to 0; the rest are left
    // untouched.
    for (int n = 1; n <= kPeriodNpcs; ++n) {
        char szPath[128];
        std::snprintf(szPath, sizeof(szPath), "UI.gameui.VoteDlg.wgtNpcToCheckList.labelCheck_%d", n);
        IUIWindow* pWindow = m_pGameUI->FindWindow(szPath);
        if (pWindow == nullptr || !pWindow->IsChecked())
            continue;
        stUIVar var;
        var.nVarId = 206;
        var.dValue = 0.0;
        pWindow->SetVar(var);
    }
}
