// Fuzz target: every module, one server message chosen and filled by the
// input, one frame. Built with libFuzzer by scripts/fuzz and with the replay
// driver for the tests.
#include <cstdlib>
#include <filesystem>
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"

namespace {
// Modules may write their state files: keep them out of the caller's folder.
void EnterScratchFolder()
{
    char szTemplate[] = "/tmp/nimbra-fuzz-XXXXXX";
    if (const char* szPath = mkdtemp(szTemplate))
        std::filesystem::current_path(szPath);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool s_bEntered = (EnterScratchFolder(), true);
    (void)s_bEntered;
    SimHost host;
    SetUpAllModules(host, BuiltPlugins());
    DeliverFuzzInput(host, pData, nSize);
    return 0;
}
