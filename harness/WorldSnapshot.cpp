#include "harness/WorldSnapshot.h"

#include "harness/PluginGlobals.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// The address sanitizer's interface; absent (null) in a build without it.
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                    void (*)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace {
// The hooks are the process's, installed once; they report to one snapshot.
WorldSnapshot* s_pActive = nullptr;
bool s_bHooksInstalled = false;
thread_local bool t_bWatched = false;
// While set, what this thread allocates and frees is the snapshot's own
// doing, not the world's: its bookkeeping inside a hook, and the freeing of
// what an input left alive.
thread_local bool t_bOwnWork = false;

// What inputs allocated and left behind where they cannot be freed: reachable
// from here until the leak check at exit, which runs after the destructors.
std::vector<const void*>& Unused()
{
    static auto* s_pUnused = new std::vector<const void*>;
    return *s_pUnused;
}

constexpr uint32_t kChangeMask = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF;

bool SanitizerPresent()
{
    return __sanitizer_install_malloc_and_free_hooks != nullptr && __sanitizer_get_allocated_size != nullptr;
}

void AllocatedHook(const volatile void* p, size_t nSize)
{
    if (s_pActive == nullptr || !t_bWatched || t_bOwnWork)
        return;
    t_bOwnWork = true;
    s_pActive->OnAllocated(const_cast<const void*>(p), nSize);
    t_bOwnWork = false;
}

void FreedHook(const volatile void* p)
{
    if (s_pActive == nullptr || !t_bWatched || t_bOwnWork || p == nullptr)
        return;
    t_bOwnWork = true;
    s_pActive->OnFreed(const_cast<const void*>(p));
    t_bOwnWork = false;
}

// Writes the saved bytes back where they differ, 64 at a time, then 8, then
// a last 8 that overlap those before (their bytes there are the saved ones
// already): most of them do not differ, and a compare leaves the cache lines
// clean. Every byte is one the program may touch, so the sanitizers' checks
// (and a call of the library's memcpy, which it checks) are left out, of
// the walk over the ranges too: most blocks are small, and the world has
// thousands.
#if defined(__clang__)
#define PUT_BACK_ATTRIBUTES __attribute__((no_sanitize("address", "undefined"), no_builtin("memcpy")))
#else
#define PUT_BACK_ATTRIBUTES \
    __attribute__((no_sanitize("address", "undefined"), optimize("no-tree-loop-distribute-patterns")))
#endif
PUT_BACK_ATTRIBUTES inline void PutBackWord(uint8_t* pLive, const uint8_t* pSaved)
{
    uint64_t nLive;
    uint64_t nSaved;
    __builtin_memcpy(&nLive, pLive, sizeof(uint64_t));
    __builtin_memcpy(&nSaved, pSaved, sizeof(uint64_t));
    if (nLive != nSaved)
        __builtin_memcpy(pLive, &nSaved, sizeof(uint64_t));
}

PUT_BACK_ATTRIBUTES inline void PutBack(uint8_t* pLive, const uint8_t* pSaved, size_t nSize)
{
    constexpr size_t kWord = sizeof(uint64_t);
    constexpr size_t kWords = 8;
    if (nSize < kWord) {
        for (size_t i = 0; i < nSize; ++i)
            if (pLive[i] != pSaved[i])
                pLive[i] = pSaved[i];
        return;
    }
    size_t i = 0;
    for (; i + kWords * kWord <= nSize; i += kWords * kWord) {
        uint64_t nDiffer = 0;
        for (size_t k = 0; k < kWords; ++k) {
            uint64_t nLive;
            uint64_t nSaved;
            __builtin_memcpy(&nLive, pLive + i + k * kWord, kWord);
            __builtin_memcpy(&nSaved, pSaved + i + k * kWord, kWord);
            nDiffer |= nLive ^ nSaved;
        }
        if (nDiffer != 0)
            __builtin_memcpy(pLive + i, pSaved + i, kWords * kWord);
    }
    for (; i + kWord <= nSize; i += kWord)
        PutBackWord(pLive + i, pSaved + i);
    if (i < nSize)
        PutBackWord(pLive + nSize - kWord, pSaved + nSize - kWord);
}

template <typename Range>
PUT_BACK_ATTRIBUTES void PutBackAll(const Range* pRanges, size_t nCount, const uint8_t* pSaved)
{
    for (size_t i = 0; i < nCount; ++i)
        PutBack(pRanges[i].p, pSaved + pRanges[i].nOffset, pRanges[i].nSize);
}
#undef PUT_BACK_ATTRIBUTES

}  // namespace

WorldSnapshot::WorldSnapshot(std::string strLibDir, FreeLeftBlocks eFree)
    : m_strLibDir(std::move(strLibDir)), m_eFree(eFree)
{
    if (!SanitizerPresent())
        return;
    if (!s_bHooksInstalled)
        s_bHooksInstalled = __sanitizer_install_malloc_and_free_hooks(&AllocatedHook, &FreedHook) != 0;
    s_pActive = this;
    t_bWatched = true;
}

WorldSnapshot::~WorldSnapshot()
{
    if (s_pActive == this)
        s_pActive = nullptr;
    if (m_nNotify >= 0)
        close(m_nNotify);
}

bool WorldSnapshot::Works() const
{
    return s_pActive == this && s_bHooksInstalled;
}

void WorldSnapshot::OnAllocated(const void* p, size_t nSize)
{
    if (m_eMode == Mode::kSetUp)
        m_live[p] = nSize;
    else if (m_eMode == Mode::kInput)
        m_fresh.Add(p);
}

// What an input frees is mostly what it made.
void WorldSnapshot::OnFreed(const void* p)
{
    if (m_eMode == Mode::kInput && m_fresh.Remove(p))
        return;
    if (m_live.erase(p) != 0 && IsSnapshotBlock(p))
        m_bLost = true;
}

bool WorldSnapshot::IsSnapshotBlock(const void* p) const
{
    const auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), p,
                                     [](const Range& range, const void* q) { return range.p < q; });
    return it != m_blocks.end() && it->p == p;
}

void WorldSnapshot::Watch(const std::function<void()>& fn)
{
    const Mode eBefore = m_eMode;
    m_eMode = Works() ? Mode::kSetUp : Mode::kIdle;
    fn();
    m_eMode = eBefore;
}

void WorldSnapshot::Take(const std::function<void()>& setUp, const std::filesystem::path& workFolder)
{
    Watch(setUp);
    if (!Works())
        return;
    // the plug-ins stay loaded where they are
    if (m_globalSpans.empty())
        m_globalSpans = PluginGlobals(m_strLibDir);
    std::vector<Span> live(m_live.begin(), m_live.end());
    std::sort(live.begin(), live.end());
    size_t nTotal = 0;
    for (const auto& [p, nSize] : live)
        nTotal += nSize;
    for (const auto& [p, nSize] : m_globalSpans)
        nTotal += nSize;
    m_blocks.clear();
    m_globals.clear();
    m_saved.clear();
    m_saved.reserve(nTotal);
    for (const auto& [p, nSize] : live)
        Save(m_blocks, p, nSize);
    for (const auto& [p, nSize] : m_globalSpans)
        Save(m_globals, p, nSize);
    m_workFolder = workFolder;
    SaveFiles();
    m_bLost = false;
}

void WorldSnapshot::Save(std::vector<Range>& ranges, const void* p, size_t nSize)
{
    auto* pBytes = static_cast<uint8_t*>(const_cast<void*>(p));
    ranges.push_back({pBytes, nSize, m_saved.size()});
    m_saved.insert(m_saved.end(), pBytes, pBytes + nSize);
}

bool WorldSnapshot::RunAndRestore(const std::function<void()>& input)
{
    if (!Works() || m_bLost) {
        input();
        return false;
    }
    m_fresh.Clear();
    m_eMode = Mode::kInput;
    input();
    m_eMode = Mode::kIdle;
    if (m_bLost) {
        // what the input left alive belongs to the world now, until it is set up anew
        for (const void* p : m_fresh)
            m_live[p] = __sanitizer_get_allocated_size(p);
        return false;
    }
    PutBackAll(m_blocks.data(), m_blocks.size(), m_saved.data());
    PutBackAll(m_globals.data(), m_globals.size(), m_saved.data());
    DropLeftBlocks();
    if (FilesChanged())
        PutFilesBack();
    return true;
}

// Nothing put back points at what the input left alive.
void WorldSnapshot::DropLeftBlocks()
{
    if (m_eFree == FreeLeftBlocks::kNo) {
        Unused().insert(Unused().end(), m_fresh.begin(), m_fresh.end());
        return;
    }
    // none of them is the world's, so the hook need not look them up
    t_bOwnWork = true;
    for (const void* p : m_fresh)
        std::free(const_cast<void*>(p));
    t_bOwnWork = false;
    m_fresh.Clear();
}

void WorldSnapshot::SaveFiles()
{
    m_files.clear();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_workFolder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            m_files.push_back({it->path(), true, {}});
            continue;
        }
        std::ifstream file(it->path(), std::ios::binary);
        m_files.push_back({it->path(), false, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())});
    }
    if (m_nNotify >= 0)
        close(m_nNotify);
    m_nNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    WatchFolder(m_workFolder);
}

void WorldSnapshot::WatchFolder(const std::filesystem::path& folder)
{
    if (m_nNotify < 0)
        return;
    inotify_add_watch(m_nNotify, folder.c_str(), kChangeMask);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            inotify_add_watch(m_nNotify, it->path().c_str(), kChangeMask);
}

// Without a watch every input is taken as having changed the files.
bool WorldSnapshot::FilesChanged()
{
    if (m_nNotify < 0)
        return true;
    alignas(inotify_event) char buffer[4096];
    bool bChanged = false;
    while (read(m_nNotify, buffer, sizeof(buffer)) > 0)
        bChanged = true;
    return bChanged;
}

void WorldSnapshot::PutFilesBack()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_workFolder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    for (const SavedFile& saved : m_files) {
        if (saved.bFolder) {
            std::filesystem::create_directories(saved.path, ec);
            continue;
        }
        std::ofstream(saved.path, std::ios::binary).write(saved.strBytes.data(), static_cast<std::streamsize>(saved.strBytes.size()));
    }
    close(m_nNotify);
    m_nNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    WatchFolder(m_workFolder);
}
