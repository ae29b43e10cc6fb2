#pragma once

// A host data table of fixed-size records.
class IDataTable
{
public:
    // The record whose leading key of nKeySize bytes equals nKey, or null.
    virtual const void* Find(int nKey, int nKeySize) = 0;
    // The record at a position, or null.
    virtual const void* GetByIndex(int nIndex) = 0;
    // The number of records.
    virtual int GetCount() = 0;
};
