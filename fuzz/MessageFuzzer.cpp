// Fuzz target: every module, one server message chosen and filled by the
// input, one frame. Built with libFuzzer by scripts/fuzz and with the replay
// driver for the tests.
//
// The host and the modules are set up once (the default scenario, its calls
// into the modules kept) and brought back to that state before each input by
// re-creating the modules and replaying those calls. Carried from one input
// to the next, and harmless: the plug-ins stay loaded (their library-wide
// state is what a real client keeps across modules too); the host's own
// records of the images, effects and items the modules made grow until the
// host is set up anew every kInputsPerHost inputs; host values a module set
// (the character's VIP level, window properties, the cursor mode, the
// personal-world notice) keep the last input's value: the only one a module
// reads back, a named effect's play flag, is read in a UI callback that no
// input reaches. Files do not carry over (the working folder is emptied), nor
// do posted events (dropped).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"
#include "harness/ScenarioJournal.h"

namespace {
// Modules may write their state files: keep them out of the caller's folder.
char s_szScratch[] = "/tmp/nimbra-fuzz-XXXXXX";
constexpr int kInputsPerHost = 2000;

void RemoveScratchFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(s_szScratch, ec);
}

void EnterScratchFolder()
{
    if (mkdtemp(s_szScratch) == nullptr)
        return;
    std::filesystem::current_path(s_szScratch);
    std::atexit(RemoveScratchFolder);
}

// The host the inputs share, and how its modules get back to their start.
struct FuzzWorld
{
    std::unique_ptr<SimHost> pHost;
    ScenarioJournal journal;
    int nInputs = 0;
    int nFixedMessage = 0;
};

FuzzWorld& World()
{
    static FuzzWorld s_world;
    return s_world;
}

// A host that records nothing, its modules as the default scenario left them.
SimHost& HostForNextInput()
{
    FuzzWorld& world = World();
    const std::filesystem::path folder = std::filesystem::current_path();
    if (world.pHost != nullptr && world.nInputs < kInputsPerHost) {
        RestoreAllModules(*world.pHost, BuiltPlugins(), world.journal, folder);
    } else {
        world.pHost.reset();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            std::filesystem::remove_all(entry.path(), ec);
        world.pHost = std::make_unique<SimHost>();
        world.pHost->recorder.quiet = true;
        SetUpAllModules(*world.pHost, BuiltPlugins(), &world.journal);
        world.nInputs = 0;
    }
    ++world.nInputs;
    return *world.pHost;
}
}  // namespace

// The plug-ins open before the first input, so their coverage counts from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    BuiltPlugins();
    World().nFixedMessage = FixedFuzzMessage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    DeliverFuzzInput(HostForNextInput(), pData, nSize, World().nFixedMessage);
    return 0;
}
