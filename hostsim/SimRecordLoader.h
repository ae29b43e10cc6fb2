#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "IRecordLoader.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimDataTable.h"
#include "hostsim/SimModule.h"

// The record loader: record files by path, filled by tests and scenarios.
// Loading gives a table that lives until it is unloaded; unloading a table
// that is not loaded does nothing.
class SimRecordLoader : public TSimModule<IRecordLoader>
{
public:
    SimRecordLoader() : TSimModule<IRecordLoader>("RecordLoader") {}

    IDataTable* LoadTable(const char* szPath) override;
    void UnloadTable(const char* szPath) override;

    // Appends a record to the file, cut or zero-padded to the file's record
    // size (the size given with its first record).
    void AddRecord(const std::string& strPath, size_t nRecordSize, const void* pBytes, size_t nLen);
    void AddRecord(const std::string& strPath, size_t nRecordSize, const std::vector<uint8_t>& bytes)
    {
        AddRecord(strPath, nRecordSize, bytes.data(), bytes.size());
    }
    bool IsLoaded(const std::string& strPath) const { return m_loaded.count(strPath) != 0; }
    // Every file's path and record size, by path.
    std::vector<std::pair<std::string, size_t>> Files() const;
    // From now on loads the file, and hands out its loaded table, with the
    // records cut to nRecordSize when that is shorter (SimDataTable::CutTo);
    // a module that kept the table it had loaded still reads that.
    void Shorten(const std::string& strPath, size_t nRecordSize);

    // Every load and unload in order while the recorder keeps: "load <path>" / "unload <path>".
    std::vector<std::string> calls;

private:
    std::map<std::string, SimDataTable> m_files;
    std::map<std::string, std::unique_ptr<SimDataTable>> m_loaded;
    // Tables handed out before their file was shortened.
    std::vector<std::unique_ptr<SimDataTable>> m_earlier;
};
