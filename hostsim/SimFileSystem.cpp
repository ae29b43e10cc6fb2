/*
 * Maps host paths into the working folder and wraps each opened FILE in a SimFileStream. A stream
 * counts itself in the file system's open-stream total and charges its writes to the shared disk
 * budget. Close closes the file and deletes the stream, so a caller must not touch it afterwards.
 */
#include "hostsim/SimFileSystem.h"

#include <cstdio>

// One open file; a write past the disk budget is cut short.
class SimFileStream final : public IFileStream
{
public:
    SimFileStream(SimFileSystem& fileSystem, std::FILE* pFile) : m_fileSystem(fileSystem), m_pFile(pFile)
    {
        // The count rises here and falls only in Close.
        ++m_fileSystem.m_nOpenStreams;
    }

    int Read(void* pBuffer, int nSize) override
    {
        if (nSize <= 0)
            return 0;
        return static_cast<int>(std::fread(pBuffer, 1, static_cast<size_t>(nSize), m_pFile));
    }

    int Write(const void* pBuffer, int nSize) override
    {
        if (nSize <= 0)
            return 0;
        int64_t nTaken = nSize;
        // With a budget of 10 and a 25-byte write, 10 bytes are written and 10 returned; the
        // budget is then 0, so later writes return 0.
        if (m_fileSystem.m_nDiskSpace >= 0 && nTaken > m_fileSystem.m_nDiskSpace)
            nTaken = m_fileSystem.m_nDiskSpace;
        const size_t nDone = std::fwrite(pBuffer, 1, static_cast<size_t>(nTaken), m_pFile);
        // The budget is charged with the bytes fwrite actually wrote, not with those asked for.
        if (m_fileSystem.m_nDiskSpace >= 0)
            m_fileSystem.m_nDiskSpace -= static_cast<int64_t>(nDone);
        return static_cast<int>(nDone);
    }

    void Close() override
    {
        std::fclose(m_pFile);
        --m_fileSystem.m_nOpenStreams;
        // Streams come only from new in Open, so deleting this here ends the object.
        delete this;
    }

private:
    SimFileSystem& m_fileSystem;
    std::FILE* m_pFile;
};

std::filesystem::path SimFileSystem::Resolve(const char* szPath)
{
    // relative_path drops any root, so "/save/a.dat" becomes "save/a.dat" under the working
    // folder; a null path becomes empty.
    return std::filesystem::path(szPath ? szPath : "").relative_path();
}

bool SimFileSystem::Exists(const char* szPath, int)
{
    std::error_code ec;
    // The error_code makes failures answer false instead of throwing; the mode is ignored.
    return std::filesystem::is_regular_file(Resolve(szPath), ec);
}

IFileStream* SimFileSystem::Open(const char* szPath, int nMode)
{
    const std::filesystem::path path = Resolve(szPath);
    // Only mode 2 writes. Its folders are made first, and their errors are ignored, so fopen
    // reports the failure instead.
    if (nMode == 2) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::FILE* pFile = std::fopen(path.c_str(), nMode == 2 ? "wb" : "rb");
    if (pFile == nullptr)
        return nullptr;
    return new SimFileStream(*this, pFile);
}

bool SimFileSystem::Replace(const char* szFrom, const char* szTo)
{
    std::error_code ec;
    std::filesystem::rename(Resolve(szFrom), Resolve(szTo), ec);
    return !ec;
}
