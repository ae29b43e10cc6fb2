/*
 * Keeps the client's view of the cup competition of activity 23. It holds name tables for teams,
 * results, groups and stages, and stWorldCupData with its groups of teams, where each team keeps
 * one match per slot, along with the player's picks and four counters. OnReply applies a reply by
 * its operation byte: picks and counters are stored, support values are ranked, and results are
 * placed into both teams' slots by the date table's slot, after which the teams' points are
 * recomputed. FindTeam, GetPickForStage, GetFinalFour and GetMatchTexts read that state back for
 * display.
 */
#include "GameLogic/Orvanet/WorldCupData.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Shared/BodyReader.h"
#include "IDataTable.h"

namespace {
// Team ids run 1..32; GetWorldCupTeam's fallback entry sits at index kTeamCount.
constexpr int kTeamCount = 32;
// Match ids 1..64 are the keys DecodeMatchDate accepts, and 64 also caps the number of results
// read.
constexpr int kMaxResults = 64;

// Message 112, activity 23 reply with result 0: offsets from its operation
// byte (body byte 5, activity_msg::kData); what follows it depends on it.
namespace world_cup_reply {
constexpr size_t kOperation = 0;  // u8: kOpPicks, kOpCounters, kOpResults or kOpSupport; others read nothing more
// Operation 2: the supported teams, one u8 each, 0 none.
constexpr size_t kPickGroupStage = 1;
constexpr size_t kPickLast16 = 2;
constexpr size_t kPickQuarterFinal = 3;
constexpr size_t kPickSemiFinal = 4;
// Operation 4: four i32 counters, only stored and shown.
constexpr size_t kCounterA = 1;   // kept as counter 1, below 0 as 0
constexpr size_t kCounterB = 5;   // kept as counter 0
constexpr size_t kCounterC = 9;   // kept as counter 3
constexpr size_t kCounterD = 13;  // kept as counter 2
// Operation 5: the results.
constexpr size_t kResultCount = 1;  // u8: results; at most kMaxResults are read
constexpr size_t kResults = 2;      // kResultSize bytes each
// Result i starts at byte 2 + 5 * i, so the third result (i = 2) starts at byte 12.
constexpr size_t kResultSize = 5;
constexpr size_t kMatchId = 0;      // in a result: u8, 1 to 64, key of table 57
constexpr size_t kTeamA = 1;        // in a result: u8 team id
constexpr size_t kTeamB = 2;        // in a result: u8 team id
constexpr size_t kScoreA = 3;       // in a result: u8, team A's goals
constexpr size_t kScoreB = 4;       // in a result: u8, team B's goals
// Operation 6: kTeamCount i32 support values, teams 1 to 32 in id order.
constexpr size_t kSupport = 1;
}  // namespace world_cup_reply

enum ReplyOp
{
    kOpPicks = 2,
    kOpCounters = 4,
    kOpResults = 5,
    kOpSupport = 6,
};

const stIdName g_aWorldCupTeam[] = {
    {1, "南非"},       {2, "墨西哥"},     {3, "乌拉圭"},     {4, "法国"},         {5, "阿根廷"},
    {6, "尼日利亚"},   {7, "韩国"},       {8, "希腊"},       {9, "英格兰"},       {10, "美国"},
    {11, "阿尔及利亚"}, {12, "斯洛文尼亚"}, {13, "德国"},     {14, "澳大利亚"},   {15, "塞尔维亚"},
    {16, "加纳"},       {17, "荷兰"},       {18, "丹麦"},       {19, "日本"},       {20, "喀麦隆"},
    {21, "意大利"},     {22, "巴拉圭"},     {23, "新西兰"},     {24, "斯洛伐克"},   {25, "巴西"},
    {26, "朝鲜"},       {27, "科特迪瓦"},   {28, "葡萄牙"},     {29, "西班牙"},     {30, "瑞士"},
    {31, "洪都拉斯"},   {32, "智利"},       {0, "未知的国度"},
};

// GetMatchResult indexes this by position, not by id: 0 is a draw, 1 a win, 2 a loss.
const stIdName g_aMatchResult[] = {{0, "平"}, {1, "胜"}, {-1, "败"}};

// The entry after the last group, at index kGroups, is what GetWorldCupGroup returns for an
// out-of-range index.
const stIdName g_aWorldCupGroup[] = {
    {0, "A组"}, {1, "B组"}, {2, "C组"}, {3, "D组"}, {4, "E组"}, {5, "F组"}, {6, "G组"}, {7, "H组"}, {8, "死亡之组"},
};

const stIdName g_aWorldCupStage[] = {{0, "小组赛"}, {1, "1/8决赛"}, {2, "1/4决赛"}, {3, "半决赛"}, {4, "决赛"}};

// Match slot -> stage: three group matches, then one slot per knock-out round.
const int kStageOfSlot[kMatchSlots] = {0, 0, 0, 1, 2, 3, 4};

// Puts the team into the first empty one of the two places, unless it holds one already.
void TakePlace(int nTeam, int& nFirst, int& nSecond)
{
    if (nTeam == nFirst || nTeam == nSecond)
        return;
    if (nFirst == 0)
        nFirst = nTeam;
    else if (nSecond == 0)
        nSecond = nTeam;
}
}  // namespace

const stIdName& GetWorldCupTeam(int nTeamId)
{
    // Ids 1..32 map to index id - 1; any other id gets the last entry, whose id is 0.
    if (nTeamId >= 1 && nTeamId <= kTeamCount)
        return g_aWorldCupTeam[nTeamId - 1];
    return g_aWorldCupTeam[kTeamCount];
}

const stIdName& GetMatchResult(int nOwnScore, int nOppScore)
{
    if (nOwnScore == nOppScore)
        return g_aMatchResult[0];
    return nOwnScore > nOppScore ? g_aMatchResult[1] : g_aMatchResult[2];
}

const stIdName& GetWorldCupGroup(int nIndex)
{
    if (nIndex >= 0 && nIndex < kGroups)
        return g_aWorldCupGroup[nIndex];
    return g_aWorldCupGroup[kGroups];
}

const stIdName* GetWorldCupStage(int nStage)
{
    // Stages 0..4 only; anything else gives null rather than a fallback entry.
    const int nCount = static_cast<int>(std::size(g_aWorldCupStage));
    return nStage >= 0 && nStage < nCount ? &g_aWorldCupStage[nStage] : nullptr;
}

int GetStageOfSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < kMatchSlots ? kStageOfSlot[nSlot] : -1;
}

bool DecodeMatchDate(IDataTable* pMatchDates, int nMatchId, stMatchDate& date)
{
    // The u8 key is the match id; an id outside 1..64 or a missing table fails before the lookup.
    if (pMatchDates == nullptr || nMatchId < 1 || nMatchId > kMaxResults)
        return false;
    const uint8_t byKey = static_cast<uint8_t>(nMatchId);
    const BodyReader record(pMatchDates->Find(&byKey, 1), kMatchDateRecordSize);
    if (record.Empty())
        return false;
    // For example, a code of 1015 gives month 10, day 15.
    const int nCode = record.I16(2);
    // month * 100 + day: October to December need the whole quotient.
    date.nMonth = nCode / 100;
    date.nDay = nCode % 100;
    // The record holds the slot 1-based, so a stored 1 becomes slot 0; these fields are written
    // even when the month check then fails.
    date.nSlot = record.I8(1) - 1;
    return date.nMonth >= 1 && date.nMonth <= 12;
}

std::string stWorldCupMatch::Format() const
{
    if (!IsValid())
        return std::string();
    char szText[256];
    // Formats the month and day, the win/draw/loss word, the opponent's name left-aligned in 12
    // columns, and the score from this team's side.
    std::snprintf(szText, sizeof(szText), "%02d月%02d日 %s%-12s  %d:%d", nMonth, nDay,
                  GetMatchResult(nOwnScore, nOppScore).szName, GetWorldCupTeam(nOpponent).szName, nOwnScore, nOppScore);
    return szText;
}

int stWorldCupMatch::GetPoints(bool bForOpponent) const
{
    // An invalid match scores 0, so empty slots add nothing to a total.
    if (!IsValid())
        return 0;
    if (nOwnScore == nOppScore)
        return 1;
    const bool bOwnWon = nOwnScore > nOppScore;
    // The win flag is flipped for the opponent: with own 2 and opponent 1, this team gets 3 and
    // the opponent 0.
    return bOwnWon != bForOpponent ? 3 : 0;
}

void stWorldCupTeam::UpdatePoints()
{
    nPoints = 0;
    // Every slot counts, knock-out slots included.
    for (const stWorldCupMatch& match : aMatch)
        nPoints += match.GetPoints(false);
}

stWorldCupData::stWorldCupData()
{
    for (int g = 0; g < kGroups; ++g) {
        m_aGroup[g].nGroupId = g;
        for (int t = 0; t < kGroupTeams; ++t) {
            stWorldCupTeam& team = m_aGroup[g].aTeam[t];
            // Team t of group g gets id kGroupTeams * g + t + 1, so ids run on across the groups
            // from 1; every match slot of the team carries the same id.
            team.nTeamId = kGroupTeams * g + t + 1;
            for (stWorldCupMatch& match : team.aMatch)
                match.nTeamId = team.nTeamId;
        }
    }
}

stWorldCupGroup* stWorldCupData::FindGroup(int nGroupId)
{
    for (stWorldCupGroup& group : m_aGroup)
        if (group.nGroupId == nGroupId)
            return &group;
    return nullptr;
}

stWorldCupTeam* stWorldCupData::FindTeam(int nTeamId, int nGroupId)
{
    for (stWorldCupGroup& group : m_aGroup) {
        // A group id outside 0..kGroups-1 searches every group; a valid one limits the search to
        // that group.
        if (nGroupId >= 0 && nGroupId < kGroups && group.nGroupId != nGroupId)
            continue;
        for (stWorldCupTeam& team : group.aTeam)
            if (team.nTeamId == nTeamId)
                return &team;
    }
    return nullptr;
}

int stWorldCupData::GetLatestPick() const
{
    // Checks the latest slot first; only positive picks count, so 0 means none.
    for (int nSlot = kMatchSlots - 1; nSlot >= 0; --nSlot)
        if (m_aPick[nSlot] > 0)
            return m_aPick[nSlot];
    return -1;
}

int stWorldCupData::GetPickForStage(int nStage) const
{
    // For example, with picks in slot 0 (stage 0) and slot 3 (stage 1), stage 0 returns slot 0's
    // pick, and stages 1 and above return slot 3's.
    for (int nSlot = kMatchSlots - 1; nSlot >= 0; --nSlot)
        if (m_aPick[nSlot] > 0 && GetStageOfSlot(nSlot) <= nStage)
            return m_aPick[nSlot];
    return -1;
}

int stWorldCupData::CountPicks() const
{
    // Counts the entries that are not negative, so a stored 0 counts as well.
    return static_cast<int>(std::count_if(std::begin(m_aPick), std::end(m_aPick), [](int n) { return n >= 0; }));
}

ResultID stWorldCupData::GetFinalFour()
{
    ResultID places;
    for (int nTeamId = 1; nTeamId <= kTeamCount; ++nTeamId) {
        const stWorldCupTeam* pTeam = FindTeam(nTeamId, kAllGroups);
        if (pTeam == nullptr)
            continue;
        // Slot 5 is the semi-final stage; both teams of a semi hold the same match, and TakePlace
        // keeps either side from being placed twice.
        const stWorldCupMatch& semi = pTeam->aMatch[5];
        if (semi.IsValid()) {
            TakePlace(semi.Winner(), places.nChampion, places.nRunnerUp);
            TakePlace(semi.Loser(), places.nThird, places.nFourth);
        }
        // Slot 6 can decide either pair: a win by the team in the second place of a pair swaps it
        // into the first. Each team's semi is placed before its own slot 6 is checked, so the
        // winner already holds a place.
        const stWorldCupMatch& final = pTeam->aMatch[6];
        if (final.IsValid()) {
            const int nWinner = final.Winner();
            if (nWinner == places.nRunnerUp)
                std::swap(places.nChampion, places.nRunnerUp);
            if (nWinner == places.nFourth)
                std::swap(places.nThird, places.nFourth);
        }
    }
    return places;
}

std::vector<std::string> stWorldCupData::GetMatchTexts(int nTeamId, int nStage)
{
    std::vector<std::string> texts;
    const stWorldCupTeam* pTeam = FindTeam(nTeamId, kAllGroups);
    if (pTeam == nullptr)
        return texts;
    for (int nSlot = 0; nSlot < kMatchSlots; ++nSlot)
        if (GetStageOfSlot(nSlot) == nStage && pTeam->aMatch[nSlot].IsValid())
            texts.push_back(pTeam->aMatch[nSlot].Format());
    return texts;
}

void stWorldCupData::OnReply(const BodyReader& reply, IDataTable* pMatchDates)
{
    using namespace world_cup_reply;
    switch (reply.U8(kOperation)) {
    case kOpPicks:
        // Picks fill the first slot of each stage: 0 for the groups, then 3, 4 and 5; slots 1, 2
        // and 6 keep their values.
        m_aPick[0] = reply.U8(kPickGroupStage);
        m_aPick[3] = reply.U8(kPickLast16);
        m_aPick[4] = reply.U8(kPickQuarterFinal);
        m_aPick[5] = reply.U8(kPickSemiFinal);
        break;
    case kOpCounters:
        m_anCounter[1] = std::max(reply.I32(kCounterA), 0);
        m_anCounter[0] = reply.I32(kCounterB);
        m_anCounter[3] = reply.I32(kCounterC);
        m_anCounter[2] = reply.I32(kCounterD);
        break;
    case kOpResults: ReadResults(reply, pMatchDates); break;
    case kOpSupport: RankBySupport(reply); break;
    }
}

void stWorldCupData::ReadResults(const BodyReader& reply, IDataTable* pMatchDates)
{
    using namespace world_cup_reply;
    // The count byte is capped at 64 results.
    const int nCount = std::min<int>(reply.U8(kResultCount), kMaxResults);
    for (int i = 0; i < nCount; ++i) {
        const size_t nAt = kResults + kResultSize * size_t(i);
        stMatchDate date{};
        // Results with an unknown match id, a month out of range, or a slot with no stage are
        // skipped.
        if (!DecodeMatchDate(pMatchDates, reply.U8(nAt + kMatchId), date) || GetStageOfSlot(date.nSlot) < 0)
            continue;
        stWorldCupTeam* pA = FindTeam(reply.U8(nAt + kTeamA), kAllGroups);
        stWorldCupTeam* pB = FindTeam(reply.U8(nAt + kTeamB), kAllGroups);
        if (pA == nullptr || pB == nullptr)
            continue;
        const int nScoreA = reply.U8(nAt + kScoreA);
        const int nScoreB = reply.U8(nAt + kScoreB);
        // The same match is written into both teams' slot, each from its own side with the scores
        // swapped, and then both point totals are recomputed.
        pA->aMatch[date.nSlot] = {pA->nTeamId, pB->nTeamId, nScoreA, nScoreB, int8_t(date.nMonth), int8_t(date.nDay)};
        pB->aMatch[date.nSlot] = {pB->nTeamId, pA->nTeamId, nScoreB, nScoreA, int8_t(date.nMonth), int8_t(date.nDay)};
        pA->UpdatePoints();
        pB->UpdatePoints();
    }
}

void stWorldCupData::RankBySupport(const BodyReader& reply)
{
    struct stTeamSeq
    {
        int nTeamId;
        int nSupport;
        int nRank;
    };
    // Team i + 1's support is the i32 at byte 1 + 4 * i.
    stTeamSeq astTeamSeq[kTeamCount];
    for (int i = 0; i < kTeamCount; ++i)
        astTeamSeq[i] = {i + 1, reply.I32(world_cup_reply::kSupport + 4 * size_t(i)), 0};
    // The stable sort keeps teams with equal support in team id order.
    std::stable_sort(std::begin(astTeamSeq), std::end(astTeamSeq),
                     [](const stTeamSeq& a, const stTeamSeq& b) { return a.nSupport > b.nSupport; });
    // Dense ranks: equal support shares a rank, the next value takes the next one.
    for (int i = 0; i < kTeamCount; ++i) {
        stTeamSeq& entry = astTeamSeq[i];
        // For example, supports 50, 50, 30 get ranks 1, 1, 2.
        entry.nRank = i == 0 ? 1 : astTeamSeq[i - 1].nRank + (entry.nSupport < astTeamSeq[i - 1].nSupport ? 1 : 0);
        // A team that is not found keeps its old support and rank.
        if (stWorldCupTeam* pTeam = FindTeam(entry.nTeamId, kAllGroups)) {
            pTeam->nSupport = entry.nSupport;
            pTeam->nSupportRank = entry.nRank;
        }
    }
}
