/*
 * Lists the host's data tables and shortens one of them, using the resource manager for a non-zero
 * table id and the record loader, by path, for 0.
 */
#include "harness/HostTables.h"

#include "hostsim/SimHost.h"

std::vector<HostTable> HostTables(SimHost& host)
{
    std::vector<HostTable> tables;
    for (int nTableId : host.resourceMgr.TableIds())
        tables.push_back({nTableId, {}, host.resourceMgr.Table(nTableId, 0).RecordSize()});
    for (const auto& [strPath, nRecordSize] : host.recordLoader.Files())
        tables.push_back({0, strPath, nRecordSize});
    return tables;
}

void ShortenHostTable(SimHost& host, const HostTable& table, size_t nRecordSize)
{
    if (table.nTableId != 0)
        host.resourceMgr.Shorten(table.nTableId, nRecordSize);
    else
        host.recordLoader.Shorten(table.strPath, nRecordSize);
}
