#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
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

// Host table 89, the names of worlds and their zones, scanned by index.
namespace world_zone_table {
constexpr int kTableId = 89;
constexpr size_t kWorld = 0;      // u8: the world number
constexpr size_t kZone = 1;       // u8: the zone number
constexpr size_t kWorldName = 2;  // char[kWorldNameWidth]
constexpr size_t kWorldNameWidth = 32;
constexpr size_t kZoneName = 34;  // text running to the record's end
constexpr size_t kRecordSize = kZoneName + 1;
}  // namespace world_zone_table

struct stWorldZoneNames
{
    std::string strWorld;
    std::string strZone;
};

// The names of the first record of table 89 (obtained with
// world_zone_table::kRecordSize) for that world and zone; false without the
// table or such a record.
bool FindWorldZoneNames(IDataTable* pTable, int nWorld, int nZone, stWorldZoneNames& names);
