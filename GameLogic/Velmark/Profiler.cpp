/*
 * Finds the profiler library next to this module and loads it lazily for one profiler state. The
 * marker file is checked once and the library is loaded once, then its factory is asked for the
 * profiler object until one comes back. The state frees the library when it is destroyed.
 */
#include "GameLogic/Velmark/Profiler.h"

#include "platform/Platform.h"

namespace {
const char kMarkerFile[] = "EnableProfile";
const char kLibraryName[] = "libProfile.so";
const char kFactoryName[] = "DecleareProfile";

using ProfilerFactory = IProfiler* (*)();
}  // namespace

std::string ProfilerLibraryPath()
{
    // Never the working directory or the search path: a library placed there
    // by anyone would run inside the client.
    const std::string strFolder = platform::LibraryFolderOf(reinterpret_cast<const void*>(&ProfilerLibraryPath));
    if (strFolder.empty())
        return std::string();
    // A root folder gives "/libProfile.so", not a doubled slash.
    return strFolder == "/" ? std::string("/") + kLibraryName : strFolder + "/" + kLibraryName;
}

stProfilerState::~stProfilerState()
{
    platform::FreeLibrary(hLibrary);
}

IProfiler* stProfilerState::LookFor()
{
    if (!bLookedFor) {
        bEnabled = platform::MarkerFileExists(kMarkerFile);
        bLookedFor = true;
    }
    if (!bEnabled || pProfiler != nullptr)
        return pProfiler;
    if (hLibrary == nullptr)
        hLibrary = platform::LoadLibrary(ProfilerLibraryPath().c_str());
    auto pfnFactory = reinterpret_cast<ProfilerFactory>(platform::GetProcAddress(hLibrary, kFactoryName));
    if (pfnFactory != nullptr)
        pProfiler = pfnFactory();
    return pProfiler;
}
