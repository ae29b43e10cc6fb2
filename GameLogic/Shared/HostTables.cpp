/*
 * Implements record-size checked access to host tables. A table is accepted only when its records
 * hold the bytes the caller reads, and each record is wrapped in a BodyReader bounded by the
 * table's record size, so reads past it give zeros. FindWorldZoneNames scans table 89 in index
 * order for the first match.
 */
#include "GameLogic/Shared/HostTables.h"

#include "IRecordLoader.h"
#include "IResourceMgr.h"

namespace {
size_t RecordSizeOf(IDataTable* pTable)
{
    const int nSize = pTable ? pTable->GetRecordSize() : 0;
    // A missing table or a non-positive size gives 0, which fails any nonzero read size; a read
    // size of 0 accepts any table.
    return nSize > 0 ? static_cast<size_t>(nSize) : 0;
}
}  // namespace

IDataTable* TableWithRecordsOf(IDataTable* pTable, size_t nReadSize)
{
    return pTable != nullptr && RecordSizeOf(pTable) >= nReadSize ? pTable : nullptr;
}

IDataTable* GetCheckedTable(IResourceMgr* pResourceMgr, int nTableId, size_t nReadSize)
{
    return pResourceMgr ? TableWithRecordsOf(pResourceMgr->GetTable(nTableId), nReadSize) : nullptr;
}

IDataTable* LoadCheckedTable(IRecordLoader* pLoader, const char* szPath, size_t nReadSize)
{
    return pLoader ? TableWithRecordsOf(pLoader->LoadTable(szPath), nReadSize) : nullptr;
}

BodyReader GetCheckedRecord(IResourceMgr* pResourceMgr, int nTableId, int nKey, int nKeySize, size_t nReadSize)
{
    IDataTable* pTable = GetCheckedTable(pResourceMgr, nTableId, nReadSize);
    if (pTable == nullptr)
        return BodyReader();
    // The record is fetched only once the size check has passed. A null record gives an empty
    // reader.
    return ReadRecord(pTable, pResourceMgr->GetTableEx(nTableId, nKey, nKeySize));
}

BodyReader ReadRecord(IDataTable* pTable, const void* pRecord)
{
    return BodyReader(pRecord, RecordSizeOf(pTable));
}

bool FindWorldZoneNames(IDataTable* pTable, int nWorld, int nZone, stWorldZoneNames& names)
{
    using namespace world_zone_table;
    if (pTable == nullptr)
        return false;
    const int nRecords = pTable->GetCount();
    for (int i = 0; i < nRecords; ++i) {
        const void* pRecord = pTable->GetByIndex(i);
        if (pRecord == nullptr)
            continue;
        const BodyReader record = ReadRecord(pTable, pRecord);
        // One-byte fields, so a world or zone outside 0 to 255 never matches.
        if (record.U8(kWorld) == nWorld && record.U8(kZone) == nZone) {
            names.strWorld = record.Text(kWorldName, kWorldNameWidth);
            // kUpToRecordEnd is cut down to the record size by the reader, so the zone name ends
            // at its zero or the record's end.
            names.strZone = record.Text(kZoneName, kUpToRecordEnd);
            return true;
        }
    }
    return false;
}
