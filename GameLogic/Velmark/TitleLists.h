#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// One title in a list; copied whole.
struct stTitleRecord
{
    int nId = 0;
    int nGainTime = 0;          // server seconds of the gain; 0 in the catalogue
    int nPoints = 0;
    int nOwnerCount = 0;
    bool bNotValid = false;     // the title was not valid when the record was made
    int nProgress = -1;         // progress numerator; -1 until the server sends one
    char szOwnerName[32] = {};  // the one owner's name, when there is exactly one

    // Zero-fills the field and keeps as much of the name as fits its 31
    // bytes, ending on a whole GBK character.
    void SetOwnerName(std::string_view name);
};

// Six lists of titles, one per category 0 to 5, and six counts. Category 0
// holds every title once and its count is a points sum; categories 1 to 5
// count their titles.
class stTitleLists
{
public:
    static constexpr int kCategories = 6;

    // The first category 1..5 whose list holds the id; -1 when none.
    int FindCategory(int nId) const;
    // The record in list[category]; with -1 the first one of lists 1 to 5; null when none.
    stTitleRecord* FindRecord(int nCategory, int nId);
    const stTitleRecord* FindRecord(int nCategory, int nId) const;
    // Whether list[category] holds the id; a category outside 0..5 holds nothing.
    bool Contains(int nCategory, int nId) const { return IsCategory(nCategory) && FindRecord(nCategory, nId) != nullptr; }
    bool IsInvalidIn(int nCategory, int nId) const;
    // The points of the id in list[category]; category 0 asks lists 1 to 5 in order.
    int PointsIn(int nId, int nCategory) const;
    // The owner count, looked up like PointsIn.
    int OwnerCountIn(int nId, int nCategory) const;
    int CountInvalid(int nCategory) const;
    // The id at a position; 0 outside the list or the categories.
    int IdAt(int nCategory, int nPos) const;
    const stTitleRecord* RecordAt(int nCategory, int nPos) const;
    int ListSize(int nCategory) const;
    int GetCount(int nCategory) const;
    // Refused for a category outside 0..5 or a negative value.
    bool SetCount(int nCategory, int nValue);

    // Appends the record to list[category] and to list 0 where missing; counts
    // grow only for the lists that took it.
    void Add(int nCategory, const stTitleRecord& record);
    // Removes the id from list[category] and list 0; the counts drop whether or not it was there.
    void Remove(int nCategory, int nId, int nPoints);
    // Newest gains first; the worn title first in every list that holds it.
    void SortOwned(int nCurTitleId);
    // Empties the lists and zeroes the counts.
    void Clear();
    // Appends a catalogue record to its category's list and counts it.
    void AppendToCatalogue(int nCategory, const stTitleRecord& record);

    // Field setters; each does nothing when FindRecord finds no record.
    void SetOwnerCount(int nCategory, int nId, int nValue);
    void AddOwner(int nCategory, int nId);
    void SetProgress(int nCategory, int nId, int nValue);
    int GetProgress(int nCategory, int nId) const;
    void SetOwnerName(int nCategory, int nId, const char* szName, int nLen);

private:
    static bool IsCategory(int nCategory) { return nCategory >= 0 && nCategory < kCategories; }
    static bool IsOwnedCategory(int nCategory) { return nCategory >= 1 && nCategory < kCategories; }
    // A field of the id's record in list[category]; category 0 asks lists 1 to 5.
    int FieldIn(int nId, int nCategory, int stTitleRecord::*pField) const;

    std::vector<stTitleRecord> m_Lists[kCategories];
    int m_nCounts[kCategories] = {};
};
