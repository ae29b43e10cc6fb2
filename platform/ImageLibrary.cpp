// Our stand-in for the host's image library: the stand-in host makes the
// images (it exports `HostCreateIImageByPath` and `HostCreateGrayIImageByPath`);
// without it no image loads.
#include <dlfcn.h>

#include "IImage.h"

namespace {
extern "C" using HostImageMaker = IImage* (*)(IDisplay* pDisplay, const char* szPath, int a, int b, int c);
extern "C" using HostGrayImageMaker = IImage* (*)(IDisplay* pDisplay, const char* szPath, int nLevel);

template <class Maker>
Maker LookUpHostMaker(const char* szName)
{
    return reinterpret_cast<Maker>(dlsym(RTLD_DEFAULT, szName));
}
}  // namespace

IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c)
{
    // Looked up once: a host either exports its image maker from the start or never.
    static const HostImageMaker s_pfnMaker = LookUpHostMaker<HostImageMaker>("HostCreateIImageByPath");
    if (s_pfnMaker == nullptr || pDisplay == nullptr || szPath == nullptr)
        return nullptr;
    return s_pfnMaker(pDisplay, szPath, a, b, c);
}

IImage* CreateGrayIImageByPath(IDisplay* pDisplay, const char* szPath, int nLevel)
{
    static const HostGrayImageMaker s_pfnMaker = LookUpHostMaker<HostGrayImageMaker>("HostCreateGrayIImageByPath");
    if (s_pfnMaker == nullptr || pDisplay == nullptr || szPath == nullptr)
        return nullptr;
    return s_pfnMaker(pDisplay, szPath, nLevel);
}
