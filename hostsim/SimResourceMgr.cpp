#include "hostsim/SimResourceMgr.h"

IDataTable* SimResourceMgr::GetTable(int nTableId)
{
    auto it = m_tables.find(nTableId);
    return it != m_tables.end() ? &it->second : nullptr;
}

SimDataTable& SimResourceMgr::Table(int nTableId, size_t nRecordSize)
{
    auto it = m_tables.find(nTableId);
    return it != m_tables.end() ? it->second : AddTable(nTableId, nRecordSize);
}

SimDataTable& SimResourceMgr::AddTable(int nTableId, size_t nRecordSize, size_t nKeySize)
{
    m_tables.erase(nTableId);
    SimDataTable& table = m_tables.emplace(nTableId, SimDataTable(nRecordSize)).first->second;
    table.nKeySize = nKeySize;
    return table;
}

const void* SimResourceMgr::GetTableEx(int nTableId, int nKey, int nOffset)
{
    auto it = m_tables.find(nTableId);
    if (it == m_tables.end() || nOffset < 0 || static_cast<size_t>(nOffset) >= it->second.RecordSize())
        return nullptr;
    const uint32_t uKey = static_cast<uint32_t>(nKey);
    const uint8_t keyBytes[4] = {uint8_t(uKey), uint8_t(uKey >> 8), uint8_t(uKey >> 16), uint8_t(uKey >> 24)};
    const auto* pRecord = static_cast<const uint8_t*>(it->second.Find(keyBytes, static_cast<int>(it->second.nKeySize)));
    return pRecord ? pRecord + nOffset : nullptr;
}

const void* SimResourceMgr::GetMapRecord(int nMapId)
{
    auto it = mapRecords.find(nMapId);
    return it != mapRecords.end() ? it->second.data() : nullptr;
}

const void* SimResourceMgr::GetActorTemplate(int nTemplateId)
{
    auto it = actorTemplates.find(nTemplateId);
    return it != actorTemplates.end() ? it->second.data() : nullptr;
}
