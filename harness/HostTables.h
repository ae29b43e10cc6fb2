#pragma once
#include <cstddef>
#include <string>
#include <vector>

class SimHost;

// A data table the host gives the modules: a numbered table, or a record
// file (nTableId 0) by path.
struct HostTable
{
    int nTableId = 0;
    std::string strPath;
    size_t nRecordSize = 0;
};

// The host's numbered tables by number, then its record files by path.
std::vector<HostTable> HostTables(SimHost& host);
// From now on the host hands out the table with its records cut to
// nRecordSize bytes when that is shorter: a host that loaded a data file
// older or newer than the modules. A table a module kept stays as it was.
void ShortenHostTable(SimHost& host, const HostTable& table, size_t nRecordSize);
