// Fuzz target: every module, one server message chosen and filled by the
// input, one frame. Built with libFuzzer by scripts/fuzz and with the replay
// driver for the tests.
#include <cstdlib>
#include <filesystem>
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"

namespace {
// Modules may write their state files: keep them out of the caller's folder.
char s_szScratch[] = "/tmp/nimbra-fuzz-XXXXXX";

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
}  // namespace

// The plug-ins open before the first input, so their coverage counts from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    BuiltPlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    SimHost host;
    SetUpAllModules(host, BuiltPlugins());
    DeliverFuzzInput(host, pData, nSize);
    return 0;
}
