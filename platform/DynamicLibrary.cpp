#include <dlfcn.h>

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

}  // namespace platform
