#pragma once
#include <cstdint>
#include <map>
#include <memory>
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
    // From now on hands out table nTableId with its records cut to
    // nRecordSize when that is shorter, as a host that loaded a data file of
    // shorter records; a module that kept the table it had still reads that.
    void Shorten(int nTableId, size_t nRecordSize);

    // The least size of a template or map record a scenario gives: the
    // modules read single bytes at fixed places well inside it.
    static constexpr size_t kScenarioRecordSize = 256;
    // The record from the bytes given, the rest zero.
    void SetActorTemplate(int nTemplateId, const void* pBytes, size_t nLen);
    // nMapId below 10000, as the modules ask.
    void SetMapRecord(int nMapId, const void* pBytes, size_t nLen);

    // Actor template records by template id.
    std::map<int, std::vector<uint8_t>> actorTemplates;
    // Map records by map id (below 10000).
    std::map<int, std::vector<uint8_t>> mapRecords;

private:
    std::map<int, std::unique_ptr<SimDataTable>> m_tables;
    // Tables handed out before they were shortened (their texts too).
    std::vector<std::unique_ptr<SimDataTable>> m_earlier;
};
