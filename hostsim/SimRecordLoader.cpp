#include "hostsim/SimRecordLoader.h"

const void* SimDataTable::Find(int nKey, int nKeySize)
{
    if (nKeySize < 1 || nKeySize > 4)
        return nullptr;
    for (const auto& record : records) {
        if (record.size() < static_cast<size_t>(nKeySize))
            continue;
        uint32_t uKey = 0;
        for (int i = 0; i < nKeySize; ++i)
            uKey |= static_cast<uint32_t>(record[static_cast<size_t>(i)]) << (8 * i);
        const uint32_t uWanted = nKeySize == 4 ? static_cast<uint32_t>(nKey) : static_cast<uint32_t>(nKey) & ((1u << (8 * nKeySize)) - 1);
        if (uKey == uWanted)
            return record.data();
    }
    return nullptr;
}

const void* SimDataTable::GetByIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return records[static_cast<size_t>(nIndex)].data();
}

IDataTable* SimRecordLoader::LoadTable(const char* szName)
{
    auto it = tables.find(szName ? szName : "");
    return it == tables.end() ? nullptr : &it->second;
}
