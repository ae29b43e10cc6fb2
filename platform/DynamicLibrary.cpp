#include <dlfcn.h>
#include <sys/auxv.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace platform {

// dlopen and dlsym give null a meaning of their own (the program itself,
// every loaded library), which no caller of these wants.

void* LoadLibrary(const char* szPath)
{
    if (szPath == nullptr || szPath[0] == '\0')
        return nullptr;
    return dlopen(szPath, RTLD_NOW | RTLD_LOCAL);
}

void* GetProcAddress(void* hLibrary, const char* szName)
{
    if (hLibrary == nullptr || szName == nullptr)
        return nullptr;
    return dlsym(hLibrary, szName);
}

void FreeLibrary(void* hLibrary)
{
    if (hLibrary != nullptr)
        dlclose(hLibrary);
}

namespace {
// The program itself is named as it was started, perhaps relative; the
// system knows its absolute path.
std::string PathOf(const Dl_info& info)
{
    Dl_info program{};
    const void* pProgramHeaders = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    if (pProgramHeaders == nullptr || dladdr(pProgramHeaders, &program) == 0 || program.dli_fbase != info.dli_fbase)
        return info.dli_fname;
    char szPath[4096] = {};
    const ssize_t nLen = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    return nLen > 0 ? std::string(szPath, static_cast<size_t>(nLen)) : std::string(info.dli_fname);
}
}  // namespace

std::string LibraryFolderOf(const void* pAddress)
{
    Dl_info info{};
    if (pAddress == nullptr || dladdr(pAddress, &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    // a relative name would be read against whatever the working folder is now
    const std::string strPath = PathOf(info);
    const size_t nSlash = strPath.rfind('/');
    if (strPath[0] != '/' || nSlash == std::string::npos)
        return std::string();
    return nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash);
}

}  // namespace platform
