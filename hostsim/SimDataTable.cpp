#include "hostsim/SimDataTable.h"

#include <algorithm>
#include <cstring>

const void* SimDataTable::Find(const void* pKey, int nKeySize)
{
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
    std::vector<uint8_t> record(m_nRecordSize, 0);
    if (pBytes != nullptr)
        std::memcpy(record.data(), pBytes, std::min(nLen, m_nRecordSize));
    m_records.push_back(std::move(record));
    return m_records.back().data();
}

void SimDataTable::Shorten(size_t nRecordSize)
{
    if (nRecordSize >= m_nRecordSize)
        return;
    m_nRecordSize = nRecordSize;
    for (std::vector<uint8_t>& record : m_records) {
        std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(nRecordSize));
        m_replaced.push_back(std::move(record));
        record = std::move(cut);
    }
}
