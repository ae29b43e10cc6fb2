#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "GameLogic/Shared/BodyReader.h"

// The growth guide's host record files. Records are raw host bytes with
// fixed-width fields; a text may fill its whole field without a terminating
// zero, so every field is read through a reader bounded by its width.

// Rows of the data-file table; the row is the index of the loaded table.
enum eGrowthDataFile
{
    kFileBpGrowDesc = 0,
    kFileItemGainWayDesc = 1,
    kFileActListDesc = 2,
    kFileSysBriefDesc = 3,
    kGrowthDataFileCount = 4,
};

struct stGrowthDataFile
{
    int nId;
    const char* szPath;
    size_t nRecordSize;  // the bytes read of each record; a file of shorter records counts as missing
};

extern const stGrowthDataFile kGrowthDataFiles[kGrowthDataFileCount];

// Bytes of a fight-enhancement record.
constexpr size_t kBpGrowDescSize = 813;
// Bytes of an item-gain-way record that are read.
constexpr size_t kItemGainWayReadSize = 170;
// A system-brief record: a 33-byte head and fourteen texts of 1024 bytes.
constexpr int kSysBriefTextCount = 14;
constexpr size_t kSysBriefTextWidth = 1024;
constexpr size_t kSysBriefHeadSize = 33;
constexpr size_t kSysBriefDescSize = kSysBriefHeadSize + kSysBriefTextCount * kSysBriefTextWidth;

// One field of a record as the scripts see it.
struct stRecordField
{
    enum eFieldKind { kText, kUnsigned, kSigned };
    const char* szKey;
    size_t nOffset;
    size_t nWidth;
    eFieldKind eKind;

    std::string Text(const BodyReader& record) const { return record.Text(nOffset, nWidth); }
    int Number(const BodyReader& record) const;
};

class IScript;
struct lua_State;

// Stores every field of the record under its key in the table on top of the
// Lua stack: texts as strings, the others as numbers.
void SetRecordFields(IScript* pScript, lua_State* L, const BodyReader& record, const stRecordField* pFields, size_t nCount);

template <size_t N>
void SetRecordFields(IScript* pScript, lua_State* L, const BodyReader& record, const stRecordField (&fields)[N])
{
    SetRecordFields(pScript, L, record, fields, N);
}

// The thirteen script fields of a fight-enhancement record, in the order
// the table is filled.
extern const stRecordField kFightEnhanceFields[13];

// Sorts a list of record copies (an ordinary, not stable, sort). Through plain
// pointers: vector iterators compare through a C++20 library variable that the
// plug-in would export as a unique symbol.
template <class Record, class Less>
void SortRecords(std::vector<Record>& list, Less less)
{
    Record* pBegin = list.data();
    std::sort(pBegin, pBegin + list.size(), less);
}

// One way to raise battle power: a whole copy of its host record.
struct stBpGrowDesc
{
    uint8_t abyData[kBpGrowDescSize];

    explicit stBpGrowDesc(const void* pRecord);
    BodyReader Reader() const { return BodyReader(abyData, sizeof(abyData)); }
    // Higher values come first in the default order.
    int OrderValue() const { return abyData[0]; }
};

// Sort state of a list: a column and a direction 0 (default order),
// 1 (ascending) or 2 (descending).
struct stSortState
{
    int nColumn = 0;
    int nDirection = 0;
};

// The same column steps the direction 0 -> 1 -> 2 -> 0; another column
// starts ascending. Returns the new direction.
int StepSortState(stSortState& state, int nColumn);

// Whether a goes before b under the sort state.
bool CompareFightEnhance(const stBpGrowDesc& a, const stBpGrowDesc& b, const stSortState& state);

// One way to obtain an item.
struct stObtainMethod
{
    std::string strName;
    int nActId = 0;
    std::string strActName;
};

// The item id an item-gain-way record is keyed by.
int ObtainItemId(const BodyReader& record);
// The entries of an item-gain-way record; they end at the first empty activity name.
std::vector<stObtainMethod> ReadObtainMethods(const BodyReader& record);

// Text n of a system-brief record; "" outside 0..13.
std::string BriefText(const BodyReader& record, int nText);
// The number of non-empty texts of a system-brief record.
int CountBriefTexts(const BodyReader& record);

// Bytes of an activity-list record.
constexpr size_t kActListDescSize = 906;
// Reward cells of an activity.
constexpr int kActivityItemCount = 4;

// One row of the activity list: a whole copy of its host record. Further rows
// with the same activity id are further time windows of that activity.
struct stActListDesc
{
    uint8_t abyData[kActListDescSize] = {};

    stActListDesc() = default;
    explicit stActListDesc(const void* pRecord);
    BodyReader Reader() const { return BodyReader(abyData, sizeof(abyData)); }

    int Id() const { return Reader().I16(0); }
    // The weekday digits ("0" Sunday .. "6" Saturday), within their field.
    std::string Weekdays() const { return Reader().Text(98, 48); }
    bool IsOnWeekday(int nWeekday) const;
    int StartTime() const { return Reader().I16(146); }
    int EndTime() const { return Reader().I16(148); }
    int MinLevel() const { return Reader().I16(150); }
    int MaxLevel() const { return Reader().I16(152); }
    bool FitsLevel(int nLevel) const { return MinLevel() <= nLevel && nLevel <= MaxLevel(); }
    int Group() const { return abyData[154]; }
    int Icon() const { return Reader().I32(155); }
    int RecommendWeekday() const { return Reader().I8(159); }
    std::string Note() const { return Reader().Text(160, 32); }
    int DoubleFlag() const { return Reader().I8(192); }
    int ValueFlag() const { return Reader().I8(193); }
    std::string AwardText() const { return Reader().Text(194, 128); }
    int Limit() const { return Reader().I8(322); }
    int RecommendLevel() const { return abyData[323]; }
    void ClearRecommendLevel() { abyData[323] = 0; }
    bool IsRecommended(int nWeekday) const { return RecommendLevel() >= 90 || RecommendWeekday() == nWeekday; }
    int ItemId(int nCell) const { return Reader().I32(324 + 4 * static_cast<size_t>(nCell)); }
    std::string Name() const { return Reader().Text(356, 32); }
    std::string Info() const { return Reader().Text(388, 516); }
    int NeedCount() const { return Reader().I16(904); }
    // A group-3 row without times: the family leader sets them.
    bool IsLeaderTimed() const { return StartTime() == 0 && EndTime() == 0 && Group() == 3; }
};

// The state the activity order is compared under.
struct stActivitySortKey
{
    int nWeekday = 0;  // today, 0 = Sunday
    int nLevel = 0;    // the player's level
    int nColumn = 0;
    int nDir = 0;
};

// Whether a goes before b under the key.
bool CompareActivity(const stActListDesc& a, const stActListDesc& b, const stActivitySortKey& key);

// What the server says of one activity: times done and a value in hundredths.
struct stActivityProgress
{
    int nGet = 0;
    int nValue = 0;
};
