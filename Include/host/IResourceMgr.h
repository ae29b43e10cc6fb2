#pragma once
#include "IDataTable.h"
#include "IModule.h"

// The host's numbered data tables ("ResourceMgr").
class IResourceMgr : public IModule
{
public:
    // The table with that number, or null.
    virtual IDataTable* GetTable(int nTableId) = 0;
    // The actor template record with that id, or null.
    virtual const void* GetActorTemplate(int nTemplateId) = 0;
    // The record of table nTableId whose leading nKeySize bytes hold the key, or null.
    virtual const void* GetTableEx(int nTableId, int nKey, int nKeySize) = 0;
    // The map record of a map id below 10000, or null.
    virtual const void* GetMapRecord(int nMapId) = 0;
    // The number of rows of the table with that number; negative when there is none.
    virtual int GetRowCount(int nTableId) = 0;
};
