#pragma once
#include "IModule.h"

class IDataTable;

// The host's record-file loader.
class IRecordLoader : public IModule
{
public:
    // The named record file as a table, or null.
    virtual IDataTable* LoadTable(const char* szName) = 0;
};
