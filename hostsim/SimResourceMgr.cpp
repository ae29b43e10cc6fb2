#include "hostsim/SimResourceMgr.h"

const void* SimDataTable::GetByIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return records[static_cast<size_t>(nIndex)].data();
}

const void* SimDataTable::Find(int nKey, int nKeySize)
{
    for (const std::vector<uint8_t>& record : records) {
        if (nKeySize <= 0 || nKeySize > 4 || record.size() < static_cast<size_t>(nKeySize))
            continue;
        uint32_t uKey = 0;
        for (int i = nKeySize - 1; i >= 0; --i)
            uKey = uKey << 8 | record[static_cast<size_t>(i)];
        const uint32_t uWanted = nKeySize == 4 ? static_cast<uint32_t>(nKey) : static_cast<uint32_t>(nKey) & ((1u << (8 * nKeySize)) - 1);
        if (uKey == uWanted)
            return record.data();
    }
    return nullptr;
}

IDataTable* SimResourceMgr::GetTable(int nTableId)
{
    auto it = m_tables.find(nTableId);
    return it == m_tables.end() ? nullptr : &it->second;
}
