#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include "IFileSystem.h"
#include "hostsim/SimModule.h"

// The file system, rooted in the working folder. A disk budget lets a test
// fill the disk.
class SimFileSystem : public TSimModule<IFileSystem>
{
public:
    SimFileSystem() : TSimModule<IFileSystem>("FileSystem") {}

    bool Exists(const char* szPath, int nMode) override;
    IFileStream* Open(const char* szPath, int nMode) override;
    bool Replace(const char* szFrom, const char* szTo) override;

    // Bytes the disk still takes; negative: no limit.
    void SetDiskSpace(int64_t nBytes) { m_nDiskSpace = nBytes; }
    // Streams opened and not yet closed.
    int OpenStreams() const { return m_nOpenStreams; }

private:
    friend class SimFileStream;
    // The host path as a path on this machine.
    static std::filesystem::path Resolve(const char* szPath);

    int64_t m_nDiskSpace = -1;
    int m_nOpenStreams = 0;
};
