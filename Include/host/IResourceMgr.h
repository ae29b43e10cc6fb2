#pragma once
#include "IModule.h"

// One numbered host table of fixed-size records.
class IDataTable
{
public:
    // The number of records.
    virtual int GetCount() = 0;
    // The record at the index, or null.
    virtual const void* GetByIndex(int nIndex) = 0;
    // The record whose first nKeySize bytes hold the key, or null.
    virtual const void* Find(int nKey, int nKeySize) = 0;
};

// The host's numbered data tables ("ResourceMgr").
class IResourceMgr : public IModule
{
public:
    // The numbered table, or null.
    virtual IDataTable* GetTable(int nTableId) = 0;
};
