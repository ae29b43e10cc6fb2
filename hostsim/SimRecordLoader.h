#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "IDataTable.h"
#include "IRecordLoader.h"
#include "hostsim/SimModule.h"

// A host table: records as tests fill them, keyed by their leading bytes.
class SimDataTable : public IDataTable
{
public:
    const void* Find(int nKey, int nKeySize) override;
    const void* GetByIndex(int nIndex) override;
    int GetCount() override { return static_cast<int>(records.size()); }

    std::vector<std::vector<uint8_t>> records;
};

// The record-file loader ("RecordLoader"): tables by file name.
class SimRecordLoader : public TSimModule<IRecordLoader>
{
public:
    SimRecordLoader() : TSimModule<IRecordLoader>("RecordLoader") {}
    IDataTable* LoadTable(const char* szName) override;

    std::map<std::string, SimDataTable> tables;
};
