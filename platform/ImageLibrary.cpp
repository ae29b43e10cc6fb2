// Our stand-in for the host's image library: the host makes the images
// through its hooks (HostHooks.h); without them no image loads.
#include "HostHooks.h"
#include "IImage.h"

IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c)
{
    // Looked up once: a host either exports its image maker from the start or never.
    static const auto s_pfnMaker = host_hooks::Find<host_hooks::ImageMaker>(host_hooks::kCreateImage);
    if (s_pfnMaker == nullptr || pDisplay == nullptr || szPath == nullptr)
        return nullptr;
    return s_pfnMaker(pDisplay, szPath, a, b, c);
}

IImage* CreateGrayIImageByPath(IDisplay* pDisplay, const char* szPath, int nLevel)
{
    static const auto s_pfnMaker = host_hooks::Find<host_hooks::GrayImageMaker>(host_hooks::kCreateGrayImage);
    if (s_pfnMaker == nullptr || pDisplay == nullptr || szPath == nullptr)
        return nullptr;
    return s_pfnMaker(pDisplay, szPath, nLevel);
}
