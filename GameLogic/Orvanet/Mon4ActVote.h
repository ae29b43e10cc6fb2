#pragma once
#include <cstddef>
#include <string>
#include "GameLogic/Shared/DateTime.h"

constexpr int kPeriodNpcs = 20;
constexpr int kMaxWinners = 5;
constexpr int kPrizeLevels = 4;
constexpr int kTicketRows = 5;
constexpr int kRowNpcs = 5;
constexpr int kHistoryEntries = 4;

// Bytes read of a period record of table 97 and of an NPC record of table 1,
// whose name runs to the record's end.
constexpr size_t kPeriodRecordSize = 108;
constexpr size_t kNpcRecordSize = 141;

// The six times of a period, in the order its record keeps them.
enum PeriodDate
{
    kVoteStart,
    kVoteEnd,
    kLotteryStart,
    kLotteryEnd,
    kAwardStart,
    kAwardEnd,
    kPeriodDates,
};

// One vote or lottery period: its record, NPCs, winners and ticket rows.
// The records are the host's table rows; null where there is none.
struct stLotteryInfo
{
    const void* pPeriod = nullptr;
    stDateTime stDates[kPeriodDates];
    const void* pNpcs[kPeriodNpcs] = {};
    int nValue = 0;
    int nWinCount = 0;
    const void* pWinners[kMaxWinners] = {};
    int nPrize[kPrizeLevels] = {};
    int nExtra[kPrizeLevels] = {};
    int nRowCount = 0;  // as the server sent it; at most five rows are kept
    const void* pRowNpcs[kTicketRows][kRowNpcs] = {};
    int nMatch[kTicketRows][kRowNpcs] = {};
    int nRowPrize[kTicketRows] = {};
    int nRowLevel[kTicketRows] = {};
    int nRowFlag[kTicketRows] = {};
    int nOrder[kTicketRows] = {};  // row numbers 1 to 5 in display order, 0 after the last

    // Rows actually kept.
    int KeptRows() const { return nRowCount < 0 ? 0 : nRowCount > kTicketRows ? kTicketRows : nRowCount; }
};

class IDataTable;

// Fields of table records; the texts of an NPC record stop at its end.
int NpcValue(const void* pNpc);
std::string NpcName(IDataTable* pNpcTable, const void* pNpc);
std::string NpcText(IDataTable* pNpcTable, const void* pNpc);
int PeriodId(const void* pPeriod);

// Matches every row against the winners and gives it its level and prize.
void MatchRows(stLotteryInfo& info);
// Rows with a prize first, best level first, rows without a prize last.
void OrderRows(stLotteryInfo& info);
