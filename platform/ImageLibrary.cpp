// Our stand-in for the host's image library: the stand-in host makes the
// images (it exports `HostCreateIImageByPath`); without it no image loads.
#include <dlfcn.h>

#include "IImage.h"

namespace {
extern "C" using HostImageMaker = IImage* (*)(IDisplay* pDisplay, const char* szPath, int a, int b, int c);

HostImageMaker LookUpHostImageMaker()
{
    return reinterpret_cast<HostImageMaker>(dlsym(RTLD_DEFAULT, "HostCreateIImageByPath"));
}
}  // namespace

IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c)
{
    // Looked up once: a host either exports its image maker from the start or never.
    static const HostImageMaker s_pfnMaker = LookUpHostImageMaker();
    if (s_pfnMaker == nullptr || pDisplay == nullptr || szPath == nullptr)
        return nullptr;
    return s_pfnMaker(pDisplay, szPath, a, b, c);
}
