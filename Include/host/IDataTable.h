#pragma once

// A table of fixed-size records the host loaded; the records stay the host's.
class IDataTable
{
public:
    // The number of records.
    virtual int GetCount() = 0;
    // The record at a 0-based position, or null.
    virtual const void* GetByIndex(int nIndex) = 0;
};
