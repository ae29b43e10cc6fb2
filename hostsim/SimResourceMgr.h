#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "IResourceMgr.h"
#include "hostsim/SimModule.h"

// One numbered table: records of one fixed size, as the host's tables are.
class SimDataTable : public IDataTable
{
public:
    explicit SimDataTable(size_t nRecordSize) : m_nRecordSize(nRecordSize) {}

    const void* Find(const void* pKey, int nKeySize) override;
    const void* GetByIndex(int nIndex) override;
    int GetCount() override { return static_cast<int>(m_records.size()); }

    // Appends a record, zero-padded or cut to the record size; its address.
    uint8_t* AddRecord(const std::vector<uint8_t>& bytes = {});
    size_t RecordSize() const { return m_nRecordSize; }

private:
    size_t m_nRecordSize;
    std::vector<std::vector<uint8_t>> m_records;
};

// The numbered data tables ("ResourceMgr"); tests and scenarios add tables.
class SimResourceMgr : public TSimModule<IResourceMgr>
{
public:
    SimResourceMgr() : TSimModule<IResourceMgr>("ResourceMgr") {}

    IDataTable* GetTable(int nTableId) override;

    // A new empty table under that number (replacing an earlier one).
    SimDataTable& AddTable(int nTableId, size_t nRecordSize);

private:
    std::map<int, SimDataTable> m_tables;
};
