#pragma once
#include "IModule.h"

// One numbered host data table of fixed-size records.
class IDataTable
{
public:
    // The record whose leading nKeySize bytes equal the key, or null.
    virtual const void* Find(const void* pKey, int nKeySize) = 0;
    // The record at that index, or null outside the table.
    virtual const void* GetByIndex(int nIndex) = 0;
    // Number of records.
    virtual int GetCount() = 0;
};

// The host's numbered data tables ("ResourceMgr").
class IResourceMgr : public IModule
{
public:
    // The table with that number, or null.
    virtual IDataTable* GetTable(int nTableId) = 0;
};
