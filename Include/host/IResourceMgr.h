#pragma once
#include "IModule.h"

// A numbered data table.
class IDataTable;

// The numbered data tables ("ResourceMgr").
class IResourceMgr : public IModule
{
public:
    // The table with that number, or null.
    virtual IDataTable* GetTable(int nTableId) = 0;
};
