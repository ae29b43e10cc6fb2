/*
 * Holds numbered data tables and scenario records by id and answers the game's resource look-ups
 * from them; unknown ids answer null, or -1 for a row count. Shorten replaces a table with a cut
 * copy while keeping the old one alive for pointers already handed out.
 */
#include "hostsim/SimResourceMgr.h"

#include <algorithm>
#include "hostsim/RecordFill.h"

IDataTable* SimResourceMgr::GetTable(int nTableId)
{
    auto it = m_tables.find(nTableId);
    return it != m_tables.end() ? it->second.get() : nullptr;
}

SimDataTable& SimResourceMgr::Table(int nTableId, size_t nRecordSize)
{
    auto it = m_tables.find(nTableId);
    // An existing table is returned as it is; nRecordSize only sizes a new one.
    return it != m_tables.end() ? *it->second : AddTable(nTableId, nRecordSize);
}

SimDataTable& SimResourceMgr::AddTable(int nTableId, size_t nRecordSize)
{
    std::unique_ptr<SimDataTable>& pTable = m_tables[nTableId];
    // Replaces and frees any table already under that id.
    pTable = std::make_unique<SimDataTable>(nRecordSize);
    return *pTable;
}

std::vector<int> SimResourceMgr::TableIds() const
{
    std::vector<int> ids;
    for (const auto& [nTableId, pTable] : m_tables)
        ids.push_back(nTableId);
    return ids;
}

void SimResourceMgr::Shorten(int nTableId, size_t nRecordSize)
{
    auto it = m_tables.find(nTableId);
    if (it == m_tables.end() || nRecordSize >= it->second->RecordSize())
        return;
    auto pCut = std::make_unique<SimDataTable>(it->second->CutTo(nRecordSize));
    m_earlier.push_back(std::move(it->second));
    it->second = std::move(pCut);
}

void SimResourceMgr::SetActorTemplate(int nTemplateId, const void* pBytes, size_t nLen)
{
    // The size is at least kScenarioRecordSize and never below nLen, so longer input is not cut.
    FillRecord(actorTemplates[nTemplateId], std::max(kScenarioRecordSize, nLen), pBytes, nLen);
}

void SimResourceMgr::SetMapRecord(int nMapId, const void* pBytes, size_t nLen)
{
    FillRecord(mapRecords[nMapId], std::max(kScenarioRecordSize, nLen), pBytes, nLen);
}

const void* SimResourceMgr::GetMapRecord(int nMapId)
{
    auto it = mapRecords.find(nMapId);
    return it != mapRecords.end() ? it->second.data() : nullptr;
}

int SimResourceMgr::GetRowCount(int nTableId)
{
    IDataTable* pTable = GetTable(nTableId);
    // -1 tells a missing table from an empty one.
    return pTable ? pTable->GetCount() : -1;
}

const void* SimResourceMgr::GetActorTemplate(int nTemplateId)
{
    auto it = actorTemplates.find(nTemplateId);
    return it != actorTemplates.end() ? it->second.data() : nullptr;
}

// The key is taken as the host's little-endian int, its first nKeySize bytes compared.
const void* SimResourceMgr::GetTableEx(int nTableId, int nKey, int nKeySize)
{
    IDataTable* pTable = GetTable(nTableId);
    // Key sizes run from 1 to sizeof(int); e.g. nKeySize 2 compares the key's low two bytes.
    if (pTable == nullptr || nKeySize <= 0 || nKeySize > static_cast<int>(sizeof(nKey)))
        return nullptr;
    return pTable->Find(&nKey, nKeySize);
}
