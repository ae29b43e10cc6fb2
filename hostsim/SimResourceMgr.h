#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "IResourceMgr.h"
#include "hostsim/SimModule.h"

// A numbered table: records the test or scenario adds, in index order.
class SimDataTable : public IDataTable
{
public:
    int GetCount() override { return static_cast<int>(records.size()); }
    const void* GetByIndex(int nIndex) override;
    const void* Find(int nKey, int nKeySize) override;

    std::vector<std::vector<uint8_t>> records;
};

// The numbered data tables ("ResourceMgr"); a table exists once a test asks for it.
class SimResourceMgr : public TSimModule<IResourceMgr>
{
public:
    SimResourceMgr() : TSimModule<IResourceMgr>("ResourceMgr") {}

    IDataTable* GetTable(int nTableId) override;
    SimDataTable& Table(int nTableId) { return m_tables[nTableId]; }

private:
    std::map<int, SimDataTable> m_tables;
};
