/*
 * Keeps record files by path and hands out loaded copies: LoadTable copies a file's table on first
 * load and reuses it until UnloadTable frees it. Shorten swaps in cut tables but keeps the
 * replaced ones alive.
 */
#include "hostsim/SimRecordLoader.h"

IDataTable* SimRecordLoader::LoadTable(const char* szPath)
{
    const std::string strPath = szPath ? szPath : "";
    RecordOnHost([&] { calls.push_back("load " + strPath); });
    auto itLoaded = m_loaded.find(strPath);
    if (itLoaded != m_loaded.end())
        return itLoaded->second.get();
    auto itFile = m_files.find(strPath);
    if (itFile == m_files.end())
        return nullptr;
    // The loaded table is a copy, so records added to the file afterwards do not reach it until it
    // is unloaded and loaded again.
    std::unique_ptr<SimDataTable>& pTable = m_loaded[strPath];
    pTable = std::make_unique<SimDataTable>(itFile->second);
    return pTable.get();
}

void SimRecordLoader::UnloadTable(const char* szPath)
{
    const std::string strPath = szPath ? szPath : "";
    RecordOnHost([&] { calls.push_back("unload " + strPath); });
    // Frees the table; a pointer LoadTable gave out must not be used after this.
    m_loaded.erase(strPath);
}

void SimRecordLoader::AddRecord(const std::string& strPath, size_t nRecordSize, const void* pBytes, size_t nLen)
{
    // The record size counts only when the path is new; later calls keep the first size.
    m_files.try_emplace(strPath, nRecordSize).first->second.AddRecord(pBytes, nLen);
}

std::vector<std::pair<std::string, size_t>> SimRecordLoader::Files() const
{
    std::vector<std::pair<std::string, size_t>> files;
    for (const auto& [strPath, table] : m_files)
        files.emplace_back(strPath, table.RecordSize());
    return files;
}

void SimRecordLoader::Shorten(const std::string& strPath, size_t nRecordSize)
{
    auto itFile = m_files.find(strPath);
    if (itFile == m_files.end() || nRecordSize >= itFile->second.RecordSize())
        return;
    // the cut records may point at texts the file's table keeps
    SimDataTable cut = itFile->second.CutTo(nRecordSize);
    m_earlier.push_back(std::make_unique<SimDataTable>(std::move(itFile->second)));
    itFile->second = std::move(cut);
    auto itLoaded = m_loaded.find(strPath);
    if (itLoaded != m_loaded.end()) {
        m_earlier.push_back(std::move(itLoaded->second));
        itLoaded->second = std::make_unique<SimDataTable>(itFile->second);
    }
}
