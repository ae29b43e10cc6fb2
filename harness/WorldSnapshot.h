#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "harness/BlockSet.h"

// A byte-for-byte copy of what the host and the modules are made of: every
// heap block allocated while they were set up and still alive then, the
// writable globals of the plug-ins of one folder, and the files of a working
// folder. After an input it puts back only what the input changed, without
// calling a module, so a module that lands later is restored without edits.
//
// It needs the address sanitizer's allocation hooks (what a block is, and
// whether an input freed one) and its shadow (which global bytes are real);
// without them Works() is false. Blocks an input allocated and left alive
// are no longer pointed at once the world is put back. Whether new, new[] or
// malloc made one is not known, so they are freed only where the program has
// turned the sanitizer's alloc-dealloc-mismatch check off (FreeLeftBlocks);
// otherwise they are kept, unused, until the end of the process. A block of
// the snapshot freed by an input cannot be put back: the restore then says
// so and the caller sets up anew. Only the thread that made the snapshot is
// watched.
class WorldSnapshot
{
public:
    // Watches the allocations of this thread; the plug-ins of strLibDir
    // have their globals in the snapshot. With FreeLeftBlocks::kYes (only in a
    // program whose sanitizer runs with alloc_dealloc_mismatch=0) what an
    // input leaves alive is freed after the restore.
    enum class FreeLeftBlocks { kNo, kYes };
    explicit WorldSnapshot(std::string strLibDir, FreeLeftBlocks eFree = FreeLeftBlocks::kNo);
    ~WorldSnapshot();
    WorldSnapshot(const WorldSnapshot&) = delete;
    WorldSnapshot& operator=(const WorldSnapshot&) = delete;

    // False without the address sanitizer: then nothing is kept or restored.
    bool Works() const;
    // Runs fn and counts every block it leaves alive as the world's: open
    // the plug-ins in it, so what they allocate when loaded is put back too.
    void Watch(const std::function<void()>& fn);
    // Watches the set-up, then takes the snapshot of every block of the
    // world, of the plug-ins' globals and of the folder's files.
    void Take(const std::function<void()>& setUp, const std::filesystem::path& workFolder);
    // Runs an input, then puts the world back as taken; false (nothing put
    // back) when a block of the snapshot was freed: set up anew and Take again.
    bool RunAndRestore(const std::function<void()>& input);

    size_t Bytes() const { return m_saved.size(); }
    size_t Blocks() const { return m_blocks.size(); }

    // Called from the allocation hooks.
    void OnAllocated(const void* p, size_t nSize);
    void OnFreed(const void* p);

private:
    enum class Mode { kIdle, kSetUp, kInput };
    struct Range
    {
        uint8_t* p;
        size_t nSize;
        size_t nOffset;
    };
    struct SavedFile
    {
        std::filesystem::path path;
        bool bFolder;
        std::string strBytes;
    };

    using Span = std::pair<const void*, size_t>;

    void SaveFiles();
    void WatchFolder(const std::filesystem::path& folder);
    bool FilesChanged();
    void PutFilesBack();
    bool IsSnapshotBlock(const void* p) const;
    void Save(std::vector<Range>& ranges, const void* p, size_t nSize);
    void DropLeftBlocks();

    std::string m_strLibDir;
    FreeLeftBlocks m_eFree;
    Mode m_eMode = Mode::kIdle;
    // Every block the set-ups left alive, by address.
    std::unordered_map<const void*, size_t> m_live;
    // The snapshot: blocks sorted by address, then the globals' ranges.
    std::vector<Range> m_blocks;
    std::vector<Range> m_globals;
    // The plug-ins' global bytes, found once.
    std::vector<Span> m_globalSpans;
    std::vector<uint8_t> m_saved;
    // Blocks the running input allocated and has not freed.
    BlockSet m_fresh;
    bool m_bLost = false;
    std::filesystem::path m_workFolder;
    std::vector<SavedFile> m_files;
    int m_nNotify = -1;
};
