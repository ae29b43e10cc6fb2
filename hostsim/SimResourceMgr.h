#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "IResourceMgr.h"
#include "hostsim/SimDataTable.h"
#include "hostsim/SimModule.h"

// The numbered data tables ("ResourceMgr"); tests and scenarios add tables.
class SimResourceMgr : public TSimModule<IResourceMgr>
{
public:
    SimResourceMgr() : TSimModule<IResourceMgr>("ResourceMgr") {}

    IDataTable* GetTable(int nTableId) override;
    const void* GetActorTemplate(int nTemplateId) override;
    const void* GetTableEx(int nTableId, int nKey, int nKeySize) override;
    const void* GetMapRecord(int nMapId) override;
    int GetRowCount(int nTableId) override;

    // A new empty table under that number (replacing an earlier one).
    SimDataTable& AddTable(int nTableId, size_t nRecordSize);
    // The table under that number, made empty with that record size when there is none.
    SimDataTable& Table(int nTableId, size_t nRecordSize);
    // The numbers of every table, ascending.
    std::vector<int> TableIds() const;

    // Actor template records by template id.
    std::map<int, std::vector<uint8_t>> actorTemplates;
    // Map records by map id (below 10000).
    std::map<int, std::vector<uint8_t>> mapRecords;

private:
    std::map<int, SimDataTable> m_tables;
};
