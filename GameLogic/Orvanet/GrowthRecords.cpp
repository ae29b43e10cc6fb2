/*
 * Decodes the growth guide's fixed-width host records: the file table with the bytes read per
 * record, the script field table of fight-enhancement records, and readers for item-gain-way and
 * system-brief records. The sort helpers advance a list's stSortState and compare
 * fight-enhancement or activity rows under it. Direction 0 falls back to each list's default
 * order. Columns without a case compare every pair as equal, so such a sort leaves no defined
 * order.
 */
#include "GameLogic/Orvanet/GrowthRecords.h"

#include <cstring>
#include "IGameUI.h"

// Entry i has id i and loads into data-file row i; each size is the number of bytes read per
// record.
const stGrowthDataFile kGrowthDataFiles[kGrowthDataFileCount] = {
    {0, "resbin\\pxm\\zk7_bp_grow_desc.bin", kBpGrowDescSize},
    {1, "resbin\\pxm\\zk7_item_gain_way_desc.bin", kItemGainWayReadSize},
    {2, "resbin\\pxm\\zk7_act_list_desc.bin", kActListDescSize},
    {3, "resbin\\pxm\\zk7_sys_brief_desc.bin", kSysBriefDescSize},
};

namespace {
// Record offsets of the fight-enhancement fields the sort compares.
const stRecordField kNameField = {"name", 1, 32, stRecordField::kText};
const stRecordField kTypeField = {"type", 33, 32, stRecordField::kText};
// growindex is the single unsigned byte at 65, between the type text (33..64) and the need text
// (66..97).
const stRecordField kGrowIndexField = {"growindex", 65, 1, stRecordField::kUnsigned};
const stRecordField kNeedField = {"need", 66, 32, stRecordField::kText};

// Item-gain-way layout.
constexpr size_t kGainNameOffset = 2;
constexpr size_t kGainActNameOffset = 34;
constexpr size_t kGainActIdOffset = 162;
constexpr size_t kGainTextWidth = 32;
constexpr int kGainEntryCount = 4;

// Ascending for direction 1, descending for 2, else no order.
bool InDirection(int nCompare, int nDirection)
{
    if (nDirection == 1)
        return nCompare < 0;
    if (nDirection == 2)
        return nCompare > 0;
    return false;
}

// Texts compare as byte strings, each only within its field.
int CompareTextField(const stRecordField& field, const stBpGrowDesc& a, const stBpGrowDesc& b)
{
    return field.Text(a.Reader()).compare(field.Text(b.Reader()));
}
}  // namespace

// The entries follow the script order, not the offset order: uipath (646..773) lies before howto
// (774). The last item field ends at byte 812, inside the 813-byte record.
const stRecordField kFightEnhanceFields[13] = {
    kNameField,
    kTypeField,
    kGrowIndexField,
    kNeedField,
    {"button", 98, 32, stRecordField::kText},
    {"npc", 130, 4, stRecordField::kSigned},
    {"desc", 134, 512, stRecordField::kText},
    {"howto", 774, 32, stRecordField::kText},
    {"howid", 806, 1, stRecordField::kUnsigned},
    {"uipath", 646, 128, stRecordField::kText},
    {"item1", 807, 2, stRecordField::kSigned},
    {"item2", 809, 2, stRecordField::kSigned},
    {"item3", 811, 2, stRecordField::kSigned},
};

int stRecordField::Number(const BodyReader& record) const
{
    // Widths 1 and 2 follow the kind; any other width reads four signed bytes whatever the kind.
    switch (nWidth) {
    case 1: return eKind == kSigned ? record.I8(nOffset) : record.U8(nOffset);
    case 2: return eKind == kSigned ? record.I16(nOffset) : record.U16(nOffset);
    default: return record.I32(nOffset);
    }
}

void SetRecordFields(IScript* pScript, lua_State* L, const BodyReader& record, const stRecordField* pFields, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        const stRecordField& field = pFields[i];
        if (field.eKind == stRecordField::kText)
            pScript->SetStringField(L, field.szKey, field.Text(record).c_str(), -1);
        else
            pScript->SetNumberField(L, field.szKey, field.Number(record), -1);
    }
}

stBpGrowDesc::stBpGrowDesc(const void* pRecord)
{
    // Copies a full 813 bytes, so pRecord must hold at least one whole fight-enhancement record.
    std::memcpy(abyData, pRecord, sizeof(abyData));
}

int StepSortState(stSortState& state, int nColumn)
{
    // Example: state {2,1} with column 2 gives {2,2}; then column 0 gives {0,1}.
    if (nColumn != state.nColumn) {
        state.nColumn = nColumn;
        state.nDirection = 1;
    } else if (state.nDirection == 0) {
        state.nDirection = 1;
    } else if (state.nDirection == 1) {
        state.nDirection = 2;
    } else {
        state.nDirection = 0;
    }
    return state.nDirection;
}

bool CompareFightEnhance(const stBpGrowDesc& a, const stBpGrowDesc& b, const stSortState& state)
{
    // The default order puts the larger first byte first; the sort is not stable, so rows with
    // equal values keep no set order.
    if (state.nDirection == 0)
        return a.OrderValue() > b.OrderValue();
    switch (state.nColumn) {
    case 0: return InDirection(CompareTextField(kNameField, a, b), state.nDirection);
    case 1: return InDirection(CompareTextField(kTypeField, a, b), state.nDirection);
    case 3: return InDirection(CompareTextField(kNeedField, a, b), state.nDirection);
    case 2: {
        const int nA = kGrowIndexField.Number(a.Reader());
        const int nB = kGrowIndexField.Number(b.Reader());
        // Column 2 compares growindex as a number, so 10 comes after 9, unlike the text columns.
        return InDirection(nA < nB ? -1 : (nA > nB ? 1 : 0), state.nDirection);
    }
    default: return false;
    }
}

int ObtainItemId(const BodyReader& record)
{
    return record.I16(0);
}

std::vector<stObtainMethod> ReadObtainMethods(const BodyReader& record)
{
    std::vector<stObtainMethod> entries;
    // Activity names sit at 34, 66, 98 and 130, and ids at 162..169; the last id ends at byte 170,
    // the read size. A record whose first name is empty yields no entries.
    for (int n = 0; n < kGainEntryCount; ++n) {
        const size_t nActNameOffset = kGainActNameOffset + kGainTextWidth * static_cast<size_t>(n);
        if (record.U8(nActNameOffset) == 0)
            break;
        stObtainMethod entry;
        // Only the first entry carries the item name at offset 2; later entries leave strName
        // empty.
        if (n == 0)
            entry.strName = record.Text(kGainNameOffset, kGainTextWidth);
        entry.nActId = record.I16(kGainActIdOffset + 2 * static_cast<size_t>(n));
        entry.strActName = record.Text(nActNameOffset, kGainTextWidth);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string BriefText(const BodyReader& record, int nText)
{
    if (nText < 0 || nText >= kSysBriefTextCount)
        return std::string();
    // Text n starts at 33 + 1024n; for n = 13 it spans 13345..14368, the end of the record.
    return record.Text(kSysBriefHeadSize + kSysBriefTextWidth * static_cast<size_t>(nText), kSysBriefTextWidth);
}

int CountBriefTexts(const BodyReader& record)
{
    int nCount = 0;
    for (int n = 0; n < kSysBriefTextCount; ++n)
        if (record.U8(kSysBriefHeadSize + kSysBriefTextWidth * static_cast<size_t>(n)) != 0)
            ++nCount;
    return nCount;
}

stActListDesc::stActListDesc(const void* pRecord)
{
    std::memcpy(abyData, pRecord, sizeof(abyData));
}

bool stActListDesc::IsOnWeekday(int nWeekday) const
{
    // The digit may stand anywhere in the field: weekday 3 matches "135".
    return Weekdays().find(static_cast<char>('0' + nWeekday)) != std::string::npos;
}

namespace {
// The default order: rows for the player's level, then the higher recommend
// level, then today's recommendation.
bool CompareActivityDefault(const stActListDesc& a, const stActListDesc& b, const stActivitySortKey& key)
{
    // Rows that fit the level come first. Among rows with the same fit, the higher recommend level
    // wins. At an equal level, a row recommended for today goes before one that is not.
    const bool bFitA = a.FitsLevel(key.nLevel);
    const bool bFitB = b.FitsLevel(key.nLevel);
    if (bFitA != bFitB)
        return bFitA;
    if (a.RecommendLevel() == b.RecommendLevel())
        return a.RecommendWeekday() == key.nWeekday && b.RecommendWeekday() != key.nWeekday;
    return a.RecommendLevel() > b.RecommendLevel();
}

int CompareInts(int nA, int nB)
{
    return nA < nB ? -1 : (nA > nB ? 1 : 0);
}

// A value row weighs 2, a double-experience row 1.
int ActivityScore(const stActListDesc& desc)
{
    // The score runs from 0 to 3; a row with both flags set scores 3.
    return (desc.ValueFlag() == 1 ? 2 : 0) + (desc.DoubleFlag() == 1 ? 1 : 0);
}
}  // namespace

bool CompareActivity(const stActListDesc& a, const stActListDesc& b, const stActivitySortKey& key)
{
    if (key.nDir == 0)
        return CompareActivityDefault(a, b, key);
    switch (key.nColumn) {
    case 0: return InDirection(CompareInts(a.Icon(), b.Icon()), key.nDir);
    case 1: return InDirection(CompareInts(a.MinLevel(), b.MinLevel()), key.nDir);
    // The operands are swapped, so direction 1 lists a score of 3 before a score of 0, and
    // direction 2 reverses that; column 2 has no case.
    case 3: return InDirection(CompareInts(ActivityScore(b), ActivityScore(a)), key.nDir);  // higher score first
    default: return false;
    }
}
