/*
 * Keeps six vectors of title records, each with its own counter. Add and Remove touch a category
 * list from 1 to 5 and list 0 together, moving list 0's counter by points and the others by one.
 * Every lookup is a linear walk through FindIn. FindRecord with category -1 goes through
 * FindCategory to the first of lists 1 to 5 that holds the id. SortOwned orders each list with
 * ComesFirst and keeps the worn title at index 0.
 */
#include "GameLogic/Velmark/TitleLists.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include "GameLogic/Shared/GbkText.h"

namespace {
// Newer gains first (the gain time is unsigned on the wire); then the larger id.
bool ComesFirst(const stTitleRecord& a, const stTitleRecord& b)
{
    // Comparing as unsigned makes a negative wire value count as newer than any positive one; e.g.
    // -1 becomes 4294967295 and sorts first.
    const uint32_t uA = static_cast<uint32_t>(a.nGainTime);
    const uint32_t uB = static_cast<uint32_t>(b.nGainTime);
    if (uA != uB)
        return uA > uB;
    // Equal gain times, such as the 0 every catalogue record has, fall back to the larger id
    // first.
    return a.nId > b.nId;
}

// After pass p, list[p] holds the record ComesFirst puts ahead of all later ones. Records before
// nStart are never touched, which SortOwned relies on to keep index 0 in place.
void ExchangeSortFrom(std::vector<stTitleRecord>& list, size_t nStart)
{
    for (size_t p = nStart; p < list.size(); ++p)
        for (size_t q = p + 1; q < list.size(); ++q)
            if (ComesFirst(list[q], list[p]))
                std::swap(list[p], list[q]);
}

// decltype(list.data()) makes the result a const pointer for a const vector and a mutable one
// otherwise; the first record with the id wins.
template <class List>
auto FindIn(List& list, int nId) -> decltype(list.data())
{
    for (auto& record : list)
        if (record.nId == nId)
            return &record;
    return nullptr;
}
}  // namespace

void stTitleRecord::SetOwnerName(std::string_view name)
{
    // Zeroing first means an empty name clears the field, and no bytes of a longer earlier name
    // survive behind a shorter copy.
    std::memset(szOwnerName, 0, sizeof(szOwnerName));
    CopyGbkText(szOwnerName, sizeof(szOwnerName), name);
}

int stTitleLists::FindCategory(int nId) const
{
    // Starts at 1 because list 0 mirrors every title, so 0 is never reported as a category.
    for (int c = 1; c < kCategories; ++c)
        if (FindIn(m_Lists[c], nId) != nullptr)
            return c;
    return -1;
}

const stTitleRecord* stTitleLists::FindRecord(int nCategory, int nId) const
{
    if (nCategory == -1) {
        const int nFound = FindCategory(nId);
        // FindCategory only names the list, so the record is looked up again in it.
        return nFound < 0 ? nullptr : FindIn(m_Lists[nFound], nId);
    }
    if (!IsCategory(nCategory))
        return nullptr;
    return FindIn(m_Lists[nCategory], nId);
}

stTitleRecord* stTitleLists::FindRecord(int nCategory, int nId)
{
    // Shares the const overload's category rules; the cast only restores mutable access to a
    // record in this non-const object's own vectors.
    return const_cast<stTitleRecord*>(std::as_const(*this).FindRecord(nCategory, nId));
}

bool stTitleLists::IsInvalidIn(int nCategory, int nId) const
{
    const stTitleRecord* pRecord = FindRecord(nCategory, nId);
    // A missing record counts as valid, so an unknown id gives false.
    return pRecord != nullptr && pRecord->bNotValid;
}

int stTitleLists::FieldIn(int nId, int nCategory, int stTitleRecord::*pField) const
{
    // Category 0 does not read list 0 but returns the first non-zero value from lists 1 to 5,
    // skipping zeros; e.g. an id with 0 points in list 2 and 10 in list 4 gives 10.
    if (nCategory == 0) {
        for (int c = 1; c < kCategories; ++c)
            if (const int nValue = FieldIn(nId, c, pField))
                return nValue;
        return 0;
    }
    if (!IsOwnedCategory(nCategory))
        return 0;
    const stTitleRecord* pRecord = FindIn(m_Lists[nCategory], nId);
    return pRecord ? pRecord->*pField : 0;
}

int stTitleLists::PointsIn(int nId, int nCategory) const
{
    return FieldIn(nId, nCategory, &stTitleRecord::nPoints);
}

int stTitleLists::OwnerCountIn(int nId, int nCategory) const
{
    return FieldIn(nId, nCategory, &stTitleRecord::nOwnerCount);
}

int stTitleLists::CountInvalid(int nCategory) const
{
    if (!IsCategory(nCategory))
        return 0;
    return static_cast<int>(std::count_if(m_Lists[nCategory].begin(), m_Lists[nCategory].end(),
                                          [](const stTitleRecord& record) { return record.bNotValid; }));
}

const stTitleRecord* stTitleLists::RecordAt(int nCategory, int nPos) const
{
    // The position is checked against the vector's size, not the stored counter, which SetCount or
    // Remove can make differ.
    if (!IsCategory(nCategory) || nPos < 0 || nPos >= ListSize(nCategory))
        return nullptr;
    return &m_Lists[nCategory][static_cast<size_t>(nPos)];
}

int stTitleLists::IdAt(int nCategory, int nPos) const
{
    const stTitleRecord* pRecord = RecordAt(nCategory, nPos);
    return pRecord ? pRecord->nId : 0;
}

int stTitleLists::ListSize(int nCategory) const
{
    return IsCategory(nCategory) ? static_cast<int>(m_Lists[nCategory].size()) : 0;
}

int stTitleLists::GetCount(int nCategory) const
{
    // The stored counter, not the list size: list 0's is a points sum, and SetCount can overwrite
    // any of them.
    return IsCategory(nCategory) ? m_nCounts[nCategory] : 0;
}

bool stTitleLists::SetCount(int nCategory, int nValue)
{
    if (!IsCategory(nCategory) || nValue < 0)
        return false;
    m_nCounts[nCategory] = nValue;
    return true;
}

void stTitleLists::Add(int nCategory, const stTitleRecord& record)
{
    if (!IsOwnedCategory(nCategory))
        return;
    // Each list is checked on its own; an id already in list 0 through another category is not
    // added there again, and its points are not summed twice.
    if (FindIn(m_Lists[nCategory], record.nId) == nullptr) {
        m_Lists[nCategory].push_back(record);
        ++m_nCounts[nCategory];
    }
    if (FindIn(m_Lists[0], record.nId) == nullptr) {
        m_Lists[0].push_back(record);
        m_nCounts[0] += record.nPoints;
    }
}

void stTitleLists::Remove(int nCategory, int nId, int nPoints)
{
    if (!IsOwnedCategory(nCategory))
        return;
    for (int c : {nCategory, 0}) {
        auto& list = m_Lists[c];
        auto it = std::find_if(list.begin(), list.end(), [nId](const stTitleRecord& record) { return record.nId == nId; });
        if (it != list.end())
            list.erase(it);
    }
    // The server's counts rule: they drop even for a title we never had.
    --m_nCounts[nCategory];
    // Count 0 drops by the points the caller passes, not by those of any erased record.
    m_nCounts[0] -= nPoints;
}

void stTitleLists::SortOwned(int nCurTitleId)
{
    for (auto& list : m_Lists) {
        if (list.size() < 2)
            continue;
        // An id of 0 or below means none worn, so the search is skipped.
        stTitleRecord* pCurrent = nCurTitleId > 0 ? FindIn(list, nCurTitleId) : nullptr;
        if (pCurrent == nullptr) {
            // a list without the worn title is sorted whole, like one with none worn
            ExchangeSortFrom(list, 0);
            continue;
        }
        // The record that was first takes the worn title's old slot and is then sorted with the
        // rest from index 1.
        std::swap(list.front(), *pCurrent);
        ExchangeSortFrom(list, 1);
    }
}

void stTitleLists::Clear()
{
    for (auto& list : m_Lists)
        list.clear();
    std::fill(std::begin(m_nCounts), std::end(m_nCounts), 0);
}

void stTitleLists::AppendToCatalogue(int nCategory, const stTitleRecord& record)
{
    if (!IsCategory(nCategory))
        return;
    // Unlike Add, this has no duplicate check and accepts category 0, and the counter grows by one
    // per record even in list 0.
    m_Lists[nCategory].push_back(record);
    ++m_nCounts[nCategory];
}

void stTitleLists::SetOwnerCount(int nCategory, int nId, int nValue)
{
    if (stTitleRecord* pRecord = FindRecord(nCategory, nId))
        pRecord->nOwnerCount = nValue;
}

void stTitleLists::AddOwner(int nCategory, int nId)
{
    if (stTitleRecord* pRecord = FindRecord(nCategory, nId))
        ++pRecord->nOwnerCount;
}

void stTitleLists::SetProgress(int nCategory, int nId, int nValue)
{
    if (stTitleRecord* pRecord = FindRecord(nCategory, nId))
        pRecord->nProgress = nValue;
}

int stTitleLists::GetProgress(int nCategory, int nId) const
{
    const stTitleRecord* pRecord = FindRecord(nCategory, nId);
    // -1 both for a missing record and for a record the server never sent progress for.
    return pRecord ? pRecord->nProgress : -1;
}

void stTitleLists::SetOwnerName(int nCategory, int nId, const char* szName, int nLen)
{
    stTitleRecord* pRecord = FindRecord(nCategory, nId);
    if (pRecord == nullptr)
        return;
    const bool bName = szName != nullptr && nLen > 0;
    // strnlen stops at a zero byte or after nLen bytes, so an unterminated name is cut at nLen; a
    // null pointer or non-positive length clears the name.
    pRecord->SetOwnerName(bName ? std::string_view(szName, strnlen(szName, static_cast<size_t>(nLen))) : std::string_view());
}
