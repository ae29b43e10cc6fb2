// A profiler library for the tests: every section mark becomes a line of
// "profile.log" in the working directory, with the folder this library was
// loaded from, so a test sees which copy the module took.
#include <dlfcn.h>

#include <fstream>
#include <string>
#include "GameLogic/Velmark/Profiler.h"

namespace {
std::string OwnFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    const std::string strPath = info.dli_fname;
    return strPath.substr(0, strPath.rfind('/'));
}

class CRecordingProfiler : public IProfiler
{
public:
    void Begin(const char* szName) override { Write("Begin", szName); }
    void End(const char* szName) override { Write("End", szName); }

private:
    static void Write(const char* szMark, const char* szName)
    {
        std::ofstream("profile.log", std::ios::app) << OwnFolder() << ' ' << szMark << ' ' << szName << '\n';
    }
};

CRecordingProfiler g_Profiler;
}  // namespace

extern "C" __attribute__((visibility("default"))) IProfiler* DecleareProfile()
{
    return &g_Profiler;
}
