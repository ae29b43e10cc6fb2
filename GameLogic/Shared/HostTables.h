#pragma once
#include <cstddef>
#include <cstdint>
#include "GameLogic/Shared/BodyReader.h"
#include "IDataTable.h"

class IRecordLoader;
class IResourceMgr;

// Host tables come from data files the host loads, and a file other than the
// one a module was written for may have shorter records. Every module names
// the bytes it reads from a record where it obtains the table; a table whose
// records are shorter is treated as absent, so no fixed offset reads past a
// record's end.

// The table when its records hold at least nReadSize bytes; null otherwise.
IDataTable* TableWithRecordsOf(IDataTable* pTable, size_t nReadSize);
// Numbered table nTableId of the resource manager, checked as above.
IDataTable* GetCheckedTable(IResourceMgr* pResourceMgr, int nTableId, size_t nReadSize);
// The record file at that path from the record loader, checked as above.
IDataTable* LoadCheckedTable(IRecordLoader* pLoader, const char* szPath, size_t nReadSize);
// The record of table nTableId whose first nKeySize bytes hold the key, read
// through the table's own record size (empty when absent or the records are
// shorter than nReadSize), so a text running to the record's end stops there.
BodyReader GetCheckedRecord(IResourceMgr* pResourceMgr, int nTableId, int nKey, int nKeySize, size_t nReadSize);
// A record of that table, bounded by the table's record size.
BodyReader ReadRecord(IDataTable* pTable, const void* pRecord);
// The width of a text that has none of its own: read through ReadRecord, it
// ends at its terminator or the record's end.
constexpr size_t kUpToRecordEnd = SIZE_MAX;
