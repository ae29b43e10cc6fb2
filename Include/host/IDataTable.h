#pragma once

// A host table of fixed-size records; the records stay the host's.
class IDataTable
{
public:
    // The record whose leading nKeySize bytes equal the key, or null.
    virtual const void* Find(const void* pKey, int nKeySize) = 0;
    // The record at a 0-based position, or null outside the table.
    virtual const void* GetByIndex(int nIndex) = 0;
    // The number of records.
    virtual int GetCount() = 0;
    // The size of every record in bytes.
    virtual int GetRecordSize() = 0;
};
