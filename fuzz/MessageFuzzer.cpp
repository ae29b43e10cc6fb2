// Fuzz target: every module, one server message chosen and filled by the
// input, one frame. Built with libFuzzer by scripts/fuzz and with the replay
// driver for the tests.
//
// The host and the modules are set up once (the default scenario) and a
// snapshot of them is taken; after each input the snapshot puts back what
// the input changed (harness/WorldSnapshot.h). Carried from one input to
// the next, and harmless: what lies outside the heap and the plug-ins (the
// run-times, the Lua library's globals, the program's statics), where no
// game state lives. What an input allocated and left alive is freed after
// the restore: nothing restored points at it. An
// input that freed a block of the snapshot cannot be put back: the host is
// set up anew before the next one, as it is before every input in a build
// without the address sanitizer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"
#include "harness/WorldSnapshot.h"

// The blocks an input leaves alive are freed with free() whichever of new,
// new[] or malloc made them; the sanitizer's allocator takes them back alike
// once it stops checking that the two match. Its leak check at exit stays.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}

namespace {
// Modules may write their state files: keep them out of the caller's
// folder. Inputs write and the restore removes them thousands of times a
// minute, so the folder is in memory where the system keeps a file system there.
char s_szMemoryScratch[] = "/dev/shm/nimbra-fuzz-XXXXXX";
char s_szDiskScratch[] = "/tmp/nimbra-fuzz-XXXXXX";
const char* s_szScratch = nullptr;

void RemoveScratchFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(s_szScratch, ec);
}

void EnterScratchFolder()
{
    for (char* szFolder : {s_szMemoryScratch, s_szDiskScratch}) {
        if (mkdtemp(szFolder) == nullptr)
            continue;
        s_szScratch = szFolder;
        std::filesystem::current_path(s_szScratch);
        std::atexit(RemoveScratchFolder);
        return;
    }
}

// Made before the plug-ins open and so gone after they close.
WorldSnapshot& Snapshot()
{
    static WorldSnapshot s_snapshot(BuiltPluginFolder(), WorldSnapshot::FreeLeftBlocks::kYes);
    return s_snapshot;
}

// The host the inputs share: made after the plug-ins open, so released
// before they close.
struct FuzzWorld
{
    std::unique_ptr<SimHost> pHost;
    int nFixedMessage = 0;
};

FuzzWorld& World()
{
    static FuzzWorld s_world;
    return s_world;
}

// A host that records nothing, its modules as the default scenario left
// them, in an emptied working folder.
void SetUpWorld(FuzzWorld& world)
{
    world.pHost.reset();
    const std::filesystem::path folder = std::filesystem::current_path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    Snapshot().Take(
        [&world] {
            world.pHost = std::make_unique<SimHost>();
            world.pHost->recorder.quiet = true;
            SetUpAllModules(*world.pHost, BuiltPlugins());
        },
        folder);
}

// NIMBRA_FUZZ_LIST_MESSAGES set: the messages the modules subscribe to, one
// a line (scripts/fuzz --each).
void ListMessages()
{
    SimHost host;
    host.recorder.quiet = true;
    SetUpAllModules(host, BuiltPlugins());
    for (int nMsgId : SubscribedMessageIds(host))
        std::printf("%d\n", nMsgId);
}
}  // namespace

// The plug-ins open before the first input, watched by the snapshot so that
// what they allocate when loaded is put back too.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    if (std::getenv("NIMBRA_FUZZ_LIST_MESSAGES") != nullptr) {
        ListMessages();
        std::exit(0);
    }
    Snapshot().Watch([] { BuiltPlugins(); });
    World().nFixedMessage = FixedFuzzMessage();
    return 0;
}

// The first input sets the host up, so the coverage of the modules' set-up counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzWorld& world = World();
    if (world.pHost == nullptr)
        SetUpWorld(world);
    const bool bRestored = Snapshot().RunAndRestore(
        [&] { DeliverFuzzInput(*world.pHost, pData, nSize, world.nFixedMessage); });
    if (!bRestored)
        world.pHost.reset();
    return 0;
}
