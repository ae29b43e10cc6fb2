#include "GameLogic/Orvanet/Mon4Act.h"

#include <cstdio>
#include <vector>
#include "IDataTable.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kLotteryUIEvent = 576;
constexpr int kHistoryUIEvent = 577;
constexpr int kTicketPrice = 10000;
constexpr int kMaxTickets = 127;
constexpr int kBuyTicketsKind = 6;

// Message 112, category 14, operation 3: the draw result, offsets from
// panel_reply::kData (body byte 4); read only when the result is 0.
namespace draw_result {
constexpr size_t kPeriodId = 0;      // u8: period of table 97
constexpr size_t kWinCount = 1;      // i8: winning NPCs, taken from the first set bits of kWinningMask (five at most)
constexpr size_t kTicketRows = 2;    // the player's tickets, as ticket_rows; five masks' room whatever the count
constexpr size_t kWinningMask = 23;  // u32: bits 1 to 20 choose NPCs 1 to 20
constexpr size_t kPrizes = 27;       // 4 x i32: prize values of levels 1 to 4
constexpr size_t kExtras = 43;       // 4 x i32: four further values, passed on to the script
}  // namespace draw_result

// Message 112, category 14, operation 2: the history, offsets from
// panel_reply::kData (body byte 4); read only when the result is 0.
namespace lottery_history {
constexpr size_t kCount = 0;      // u8: entries, entry i for period i + 1; at most kHistoryEntries are kept
constexpr size_t kEntries = 1;    // kEntrySize bytes each
constexpr size_t kEntrySize = 41;
// In an entry, from its first byte:
constexpr size_t kTicketRows = 0;    // the player's tickets, as ticket_rows; five masks' room whatever the count
constexpr size_t kWinningMask = 21;  // u32: bits 1 to 20 choose NPCs 1 to 20; the first five set bits are the winners
constexpr size_t kPrizes = 25;       // 4 x i32: prize values of levels 1 to 4
}  // namespace lottery_history
const char* const kPrizeWidget = DECODED("UI.gameui.AllGetSomethingDlg.wgtLotteryPrize");
const char* const kPrizeText = DECODED("UI.gameui.AllGetSomethingDlg.wgtLotteryPrize.labelText");

void PutInt(uint8_t* pAt, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        pAt[i] = static_cast<uint8_t>(uValue >> (8 * i));
}

// Three ticket rows of the sample bodies: row count, then the masks.
void PutSampleRows(uint8_t* pAt)
{
    pAt[0] = 3;
    const uint32_t kMasks[] = {62, 242, 122};
    for (int r = 0; r < 3; ++r)
        PutInt(pAt + 1 + 4 * r, kMasks[r]);
}

// Seconds from the date to now, negative before it.
int SecondsSince(const stDateTime& date)
{
    stDateTime now;
    now.SetNow();
    const int nSeconds = static_cast<int>(now.DiffSeconds(date));
    return now.IsEarlierThan(date) ? -nSeconds : nSeconds;
}
}  // namespace

void CMon4Act::OnLotteryReply(const BodyReader& body)
{
    // By operation; 4 (claim) and 5 (purchase) have no reply handling.
    static const struct { int nOperation; void (CMon4Act::*pfnReply)(const BodyReader& body); } kLotteryRoutes[] = {
        {1, &CMon4Act::OnVoteInfo},
        {2, &CMon4Act::OnHistory},
        {3, &CMon4Act::OnDrawResult},
    };
    for (const auto& route : kLotteryRoutes)
        if (route.nOperation == body.U8(panel_reply::kOperation))
            (this->*route.pfnReply)(body);
}

void CMon4Act::SendLotteryResultReq()
{
    SendPanelRequest({14, 3});  // vote and lottery, operation 3: the draw result
}

void CMon4Act::SendLotteryHistoryReq()
{
    SendPanelRequest({14, 2});  // vote and lottery, operation 2: the history
}

// The count travels as one signed byte, so a count outside 1..127 would reach
// the server as another number (or none): such counts are refused here.
void CMon4Act::BuyLotteryTickets(int nCount)
{
    if (m_pLoginMgr == nullptr || nCount < 1 || nCount > kMaxTickets)
        return;
    const uint32_t uMoney = m_pItemLogic ? m_pItemLogic->GetSilverNotes() : 0;
    if (uMoney == 0 || int64_t(nCount) * kTicketPrice > int64_t(uMoney)) {
        ShowTip(55314);
        return;
    }
    if (m_pNetSender == nullptr)
        return;
    // Message 112 through the second sender, a zeroed body of its own.
    std::vector<unsigned char> body(kSendBufferSize, 0);
    body[0] = 14;                                  // u8: category 14, vote and lottery
    body[1] = 5;                                   // u8: operation 5, buy tickets
    body[2] = static_cast<unsigned char>(nCount);  // i8: the number of tickets
    m_pNetSender->Send(kBuyTicketsKind, 112, body.data(), 1, -1, -1);
}

void CMon4Act::ClaimAward(int nPeriodId, int nOption)
{
    const void* pPeriod = m_pLoginMgr ? FindPeriod(nPeriodId) : nullptr;
    if (pPeriod == nullptr)
        return;
    const BodyReader period(pPeriod, kPeriodRecordSize);
    stDateTime start;
    stDateTime end;
    start.FromTimeKey(period.I32(20));
    end.FromTimeKey(period.I32(24));
    stDateTime now;
    now.SetNow();
    if (now.IsEarlierThan(start) || now.IsLaterThan(end)) {
        ShowTip(55312);
        return;
    }
    // Message 112: claim the period's award.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(14)                               // 0 u8: category 14, vote and lottery
        .U8(4)                               // 1 u8: operation 4, claim
        .I32(nPeriodId)                      // 2 i32: the period
        .U8(static_cast<uint8_t>(nOption));  // 6 u8: the option
    req.Send(112);
}

int CMon4Act::SecondsSinceAwardEnd()
{
    return m_LotteryResult.pPeriod ? SecondsSince(m_LotteryResult.stDates[kAwardEnd]) : -1;
}

int CMon4Act::SecondsSinceLotteryStart()
{
    return m_LotteryResult.pPeriod ? SecondsSince(m_LotteryResult.stDates[kLotteryStart]) : -1;
}

void CMon4Act::OnDrawResult(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    ParseDrawResult(body.From(panel_reply::kData));
    FireUIEvent(m_pGameUI, kLotteryUIEvent, "%s", "");
}

void CMon4Act::OnHistory(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    ParseHistory(body.From(panel_reply::kData));
    FireUIEvent(m_pGameUI, kHistoryUIEvent, "%s", "");
}

void CMon4Act::ParseDrawResult(const BodyReader& result)
{
    m_LotteryResult = stLotteryInfo{};
    if (!m_bLotteryOpen)
        return;
    if (m_pPeriodTable == nullptr) {
        LogAssertAt(852);
        return;
    }
    m_LotteryResult.pPeriod = FindPeriod(result.U8(draw_result::kPeriodId));
    if (m_LotteryResult.pPeriod == nullptr) {
        LogAssertAt(859);
        return;
    }
    m_LotteryResult.nWinCount = result.I8(draw_result::kWinCount);
    FillPeriodInfo(m_LotteryResult);
    ParseTicketRows(m_LotteryResult, result.From(draw_result::kTicketRows));
    SetWinners(m_LotteryResult, result.U32(draw_result::kWinningMask), m_LotteryResult.nWinCount);
    for (int l = 0; l < kPrizeLevels; ++l) {
        m_LotteryResult.nPrize[l] = result.I32(draw_result::kPrizes + 4 * size_t(l));
        m_LotteryResult.nExtra[l] = result.I32(draw_result::kExtras + 4 * size_t(l));
    }
    MatchRows(m_LotteryResult);
    OrderRows(m_LotteryResult);
}

// A closed lottery leaves the history empty, its count included.
void CMon4Act::ParseHistory(const BodyReader& history)
{
    for (stLotteryInfo& entry : m_LotteryHistory)
        entry = stLotteryInfo{};
    m_nHistoryCount = 0;
    if (!m_bLotteryOpen)
        return;
    m_nHistoryCount = history.U8(lottery_history::kCount);
    for (int i = 0; i < m_nHistoryCount && i < kHistoryEntries; ++i) {
        const void* pPeriod = FindPeriod(i + 1);
        if (pPeriod == nullptr)
            continue;
        stLotteryInfo& entry = m_LotteryHistory[i];
        const BodyReader at = history.From(lottery_history::kEntries + lottery_history::kEntrySize * size_t(i));
        entry.pPeriod = pPeriod;
        entry.nWinCount = kMaxWinners;
        FillPeriodInfo(entry);
        ParseTicketRows(entry, at.From(lottery_history::kTicketRows));
        SetWinners(entry, at.U32(lottery_history::kWinningMask), kMaxWinners);
        for (int l = 0; l < kPrizeLevels; ++l)
            entry.nPrize[l] = at.I32(lottery_history::kPrizes + 4 * size_t(l));
        MatchRows(entry);
        OrderRows(entry);
    }
}

void CMon4Act::FeedSampleDraw()
{
    uint8_t result[59] = {1, 3};  // period 1, three winners
    PutSampleRows(result + draw_result::kTicketRows);
    PutInt(result + draw_result::kWinningMask, 62);
    for (int l = 0; l < kPrizeLevels; ++l) {
        PutInt(result + draw_result::kPrizes + 4 * l, static_cast<uint32_t>(800000 - 200000 * l));
        PutInt(result + draw_result::kExtras + 4 * l, static_cast<uint32_t>(1000 * (l + 1)));
    }
    ParseDrawResult(BodyReader(result, sizeof(result)));
    FireUIEvent(m_pGameUI, kLotteryUIEvent, "%s", "");
}

void CMon4Act::FeedSampleHistory()
{
    namespace h = lottery_history;
    uint8_t history[h::kEntries + kHistoryEntries * h::kEntrySize] = {3};
    for (int j = 0; j < 3; ++j) {
        uint8_t* pEntry = history + h::kEntries + h::kEntrySize * size_t(j);
        PutSampleRows(pEntry + h::kTicketRows);
        PutInt(pEntry + h::kWinningMask, 62);
        for (int l = 0; l < kPrizeLevels; ++l)
            PutInt(pEntry + h::kPrizes + 4 * l, static_cast<uint32_t>((4 - j) * 200000));
    }
    ParseHistory(BodyReader(history, sizeof(history)));
    FireUIEvent(m_pGameUI, kHistoryUIEvent, "%s", "");
}

void CMon4Act::SetWinners(stLotteryInfo& info, uint32_t uMask, int nCount)
{
    int nTaken = 0;
    for (int k = 1; k <= kPeriodNpcs; ++k)
        if ((uMask >> k & 1) != 0 && nTaken < nCount && nTaken < kMaxWinners)
            info.pWinners[nTaken++] = info.pNpcs[k - 1];
}

int CMon4Act::FormatHeadPicture(const void* pNpc, char* szBuffer, size_t nSize)
{
    if (m_pNpcTable == nullptr || pNpc == nullptr || nSize == 0)
        return -1;
    std::snprintf(szBuffer, nSize, DECODED("ui/head/npc_%d.tga"), NpcValue(pNpc));
    return 0;
}

void CMon4Act::AddLotteryRows(ScriptTable& table, const stLotteryInfo& info, const char* szPrefix)
{
    const char* const szUnknown = DECODED("未知");
    table.Number(info.nRowCount, DECODED("%snRowCount"), szPrefix);
    for (int j = 1; j <= info.KeptRows(); ++j) {
        const int K = info.nOrder[j - 1];
        if (K < 1 || K > kTicketRows)
            continue;
        table.Number(K, DECODED("%snRow_%d"), szPrefix, j);
        table.Number(info.nRowLevel[K - 1], DECODED("%snLevel_%d"), szPrefix, j);
        for (int k = 1; k <= kRowNpcs; ++k) {
            const void* pNpc = info.pRowNpcs[K - 1][k - 1];
            table.Text(pNpc ? NpcName(m_pNpcTable, pNpc).c_str() : szUnknown, DECODED("%sszRowNpc_%d_%d"), szPrefix, j, k);
            table.Number(info.nMatch[K - 1][k - 1], DECODED("%snMatch_%d_%d"), szPrefix, j, k);
        }
        table.Number(info.nRowPrize[K - 1], DECODED("%snPrize_%d"), szPrefix, j);
        table.Number(info.nRowFlag[K - 1], DECODED("%snFlag_%d"), szPrefix, j);
    }
}

int CMon4Act::BuildLotteryResult(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    if (!table.IsOpen())
        return table.Result();
    const stLotteryInfo& info = m_LotteryResult;
    table.Number(info.pPeriod ? PeriodId(info.pPeriod) : 0, "%s", DECODED("nPeriod"));
    AddPeriodTimes(table, info);
    table.Number(info.nWinCount, "%s", DECODED("nWinCount"));
    for (int i = 1; i <= kMaxWinners; ++i) {
        const void* pWinner = info.pWinners[i - 1];
        char szHead[255] = "";
        if (pWinner == nullptr || FormatHeadPicture(pWinner, szHead, sizeof(szHead)) != 0)
            szHead[0] = '\0';
        table.Text(pWinner ? NpcName(m_pNpcTable, pWinner).c_str() : "", DECODED("szWinner_%d"), i);
        table.Text(szHead, DECODED("szHead_%d"), i);
    }
    AddLotteryRows(table, info, "");
    // The rows hold "nPrize_<position>": the level prizes need keys of their own.
    for (int l = 1; l <= kPrizeLevels; ++l) {
        table.Number(info.nExtra[l - 1], DECODED("nExtra_%d"), l);
        table.Number(info.nPrize[l - 1], DECODED("nLevelPrize_%d"), l);
    }
    return table.Result();
}

int CMon4Act::BuildLotteryHistory(lua_State* L)
{
    ScriptTable table(m_pGameUI, L);
    if (!table.IsOpen())
        return table.Result();
    table.Number(m_nHistoryCount, "%s", DECODED("nNum"));
    for (int i = 1; i <= m_nHistoryCount && i <= kHistoryEntries; ++i) {
        const stLotteryInfo& entry = m_LotteryHistory[i - 1];
        char szPrefix[16];
        std::snprintf(szPrefix, sizeof(szPrefix), "h%d_", i);
        table.Number(i, DECODED("%snIndex"), szPrefix);
        const stDateTime& voteStart = entry.stDates[kVoteStart];
        const stDateTime& lotteryStart = entry.stDates[kLotteryStart];
        table.Number(voteStart.nYear, DECODED("%snVoteYear"), szPrefix);
        table.Number(voteStart.nMon, DECODED("%snVoteMonth"), szPrefix);
        table.Number(voteStart.nDay, DECODED("%snVoteDay"), szPrefix);
        table.Number(lotteryStart.nYear, DECODED("%snLotteryYear"), szPrefix);
        table.Number(lotteryStart.nMon, DECODED("%snLotteryMonth"), szPrefix);
        table.Number(lotteryStart.nDay, DECODED("%snLotteryDay"), szPrefix);
        for (int j = 1; j <= kMaxWinners; ++j) {
            const void* pWinner = entry.pWinners[j - 1];
            table.Text(pWinner ? NpcName(m_pNpcTable, pWinner).c_str() : "", DECODED("%sszWinner_%d"), szPrefix, j);
        }
        AddLotteryRows(table, entry, szPrefix);
    }
    return table.Result();
}

int CMon4Act::ShowPrizeText(int nRecordKey, int nOrdinal, unsigned nMask)
{
    SendLotteryResultReq();
    if (m_pRemind == nullptr)
        return 0;
    const void* pPeriod = FindPeriod(nRecordKey);
    int nPosition = 0;
    int nSetBits = 0;
    for (int j = 1; j <= kPeriodNpcs && nPosition == 0; ++j) {
        nSetBits += (nMask >> j & 1) != 0;
        if (nSetBits == nOrdinal)
            nPosition = j;
    }
    if (nPosition == 0)
        return -1;
    if (pPeriod == nullptr || m_pNpcTable == nullptr)
        return 0;
    const int32_t nNpcId = BodyReader(pPeriod, kPeriodRecordSize).I32(28 + 4 * size_t(nPosition - 1));
    const void* pNpc = m_pNpcTable->Find(&nNpcId, 4);
    if (pNpc == nullptr)
        return 0;
    char szText[512];
    FormatGbkText(szText, DECODED("第%d位获奖NPC：%s"), nOrdinal, NpcName(m_pNpcTable, pNpc).c_str());
    ShowWindow(kPrizeWidget, true);
    SetWindowText(kPrizeText, szText);
    return 0;
}
