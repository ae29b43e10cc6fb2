/*
 * Keeps each record as its own byte vector of the table's record size. Find scans the records for
 * leading key bytes, GetByIndex answers by position, and CutTo copies the table with shorter
 * records.
 */
#include "hostsim/SimDataTable.h"

#include <algorithm>
#include <cstring>
#include "hostsim/RecordFill.h"

const void* SimDataTable::Find(const void* pKey, int nKeySize)
{
    // A key longer than a record is refused: an 8-byte key on 4-byte records gives null. With
    // duplicate keys, the first record added wins.
    if (pKey == nullptr || nKeySize <= 0 || static_cast<size_t>(nKeySize) > m_nRecordSize)
        return nullptr;
    for (const std::vector<uint8_t>& record : m_records)
        if (std::memcmp(record.data(), pKey, static_cast<size_t>(nKeySize)) == 0)
            return record.data();
    return nullptr;
}

const void* SimDataTable::GetByIndex(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_records.size())
        return nullptr;
    return m_records[static_cast<size_t>(nIndex)].data();
}

uint8_t* SimDataTable::AddRecord(const void* pBytes, size_t nLen)
{
    std::vector<uint8_t> record;
    FillRecord(record, m_nRecordSize, pBytes, nLen);
    m_records.push_back(std::move(record));
    return m_records.back().data();
}

SimDataTable SimDataTable::CutTo(size_t nRecordSize) const
{
    // Records never grow: CutTo(16) on an 8-byte table keeps 8 bytes.
    SimDataTable cut(std::min(nRecordSize, m_nRecordSize));
    for (const std::vector<uint8_t>& record : m_records)
        cut.m_records.emplace_back(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut.m_nRecordSize));
    return cut;
}
