#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BodyReader;
class IDataTable;

// A fixed name row.
struct stIdName
{
    int nId;
    const char* szName;
};

// The team of that id 1..32; the unknown-country row for any other id.
const stIdName& GetWorldCupTeam(int nTeamId);
// Draw, win or loss of a score.
const stIdName& GetMatchResult(int nOwnScore, int nOppScore);
// The group of that index 0..7; the group of death for any other.
const stIdName& GetWorldCupGroup(int nIndex);
// The stage 0..4, or null.
const stIdName* GetWorldCupStage(int nStage);
// The stage a match slot belongs to, -1 for no slot.
int GetStageOfSlot(int nSlot);

// The date and slot of a match from its table-57 record.
struct stMatchDate
{
    int nMonth;
    int nDay;
    int nSlot;
};

// One match of a team in one slot, seen from the team that owns the record.
struct stWorldCupMatch
{
    int nTeamId = 0;
    int nOpponent = 0;
    int nOwnScore = 0;
    int nOppScore = 0;
    int8_t nMonth = 0;
    int8_t nDay = 0;

    bool IsValid() const { return nOpponent >= 1 && nOpponent <= 32 && (nMonth != 0 || nDay != 0); }
    // "06月11日 平墨西哥        1:1"; "" for an invalid match.
    std::string Format() const;
    // Group points of the owner, or of the opponent.
    int GetPoints(bool bForOpponent) const;
    // The team that won; a draw counts as won by the opponent.
    int Winner() const { return nOwnScore > nOppScore ? nTeamId : nOpponent; }
    int Loser() const { return nOwnScore > nOppScore ? nOpponent : nTeamId; }
};

constexpr int kMatchSlots = 7;
constexpr int kGroupTeams = 4;
constexpr int kGroups = 8;
constexpr int kAllGroups = 8;  // FindTeam: look in every group
// A record of the match-date table (57): the match id, then month * 100 + day at byte 2.
constexpr size_t kMatchDateRecordSize = 4;

struct stWorldCupTeam
{
    int nTeamId = 0;
    int nPoints = 0;
    int nSupport = 0;
    int nSupportRank = 0;
    stWorldCupMatch aMatch[kMatchSlots];

    void UpdatePoints();
};

struct stWorldCupGroup
{
    int nGroupId = 0;
    stWorldCupTeam aTeam[kGroupTeams];
};

// Champion, runner-up, third and fourth; 0 where not known yet.
struct ResultID
{
    int nChampion = 0;
    int nRunnerUp = 0;
    int nThird = 0;
    int nFourth = 0;
};

// The client's copy of the world-cup tournament: 32 teams in 8 groups,
// their matches, support values and the player's picks.
// Messages: none routed to it; its owner CPBufActivities hands OnReply the
//   112 category 4, activity 23 replies of result 0, from their operation
//   byte: world_cup_reply (WorldCupData.cpp).
struct stWorldCupData
{
    int m_aPick[kMatchSlots] = {};  // supported team per match slot; 0 or below: none
    stWorldCupGroup m_aGroup[kGroups];
    int m_anCounter[4] = {};
    int m_nChosenTeam = -1;

    // Teams 1..32 in eight groups of four.
    stWorldCupData();

    // Message 112, activity 23: the reply from its operation byte on.
    void OnReply(const BodyReader& reply, IDataTable* pMatchDates);

    stWorldCupGroup* FindGroup(int nGroupId);
    // In group 0..7, or in every group for any other group id.
    stWorldCupTeam* FindTeam(int nTeamId, int nGroupId);
    int GetLatestPick() const;
    int GetPickForStage(int nStage) const;
    int CountPicks() const;
    ResultID GetFinalFour();
    // The texts of the team's valid matches in the stage's slots.
    std::vector<std::string> GetMatchTexts(int nTeamId, int nStage);

private:
    void ReadResults(const BodyReader& reply, IDataTable* pMatchDates);
    void RankBySupport(const BodyReader& reply);
};

// Month, day and slot of a match id 1..64 from host table 57; false without
// the table, the record, or for a month outside 1..12.
bool DecodeMatchDate(IDataTable* pMatchDates, int nMatchId, stMatchDate& date);
