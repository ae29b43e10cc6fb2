#pragma once
#include "IDataTable.h"
#include "IModule.h"

// The host's loader of record files ("RecordLoader").
class IRecordLoader : public IModule
{
public:
    // The table of a record file by its resource path, or null; the host owns it.
    virtual IDataTable* LoadTable(const char* szPath) = 0;
    // Frees the table of that path; its records are gone afterwards.
    virtual void UnloadTable(const char* szPath) = 0;
};
