#pragma once
#include "IDataTable.h"
#include "IModule.h"

// The host's numbered data tables ("ResourceMgr").
class IResourceMgr : public IModule
{
public:
    // The table with that number, or null.
    virtual IDataTable* GetTable(int nTableId) = 0;
};
