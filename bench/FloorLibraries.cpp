/*
 * Opens the idle-module libraries in a folder, looks up their factory and draw symbols, and hands
 * out modules and draw callbacks that alternate between the libraries. Modules are made on first
 * need and released before the libraries close. A failure is kept as an error string, and once it
 * is set no more modules or callbacks are produced.
 */
#include "bench/FloorLibraries.h"

#include <dlfcn.h>

#include "hostsim/SimModuleManager.h"

namespace {
const char* const kLibraryNames[] = {"libIdleFloorA.so", "libIdleFloorB.so"};
}  // namespace

FloorLibraries::FloorLibraries(const std::string& strDir)
{
    for (const char* szName : kLibraryNames) {
        Library library;
        library.hLibrary = dlopen((strDir + "/" + szName).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library.hLibrary == nullptr) {
            m_strError = dlerror();
            continue;
        }
        library.pfnCreate = reinterpret_cast<ModuleFactory>(dlsym(library.hLibrary, "CreateIdleModule"));
        library.pfnDraw = reinterpret_cast<UICallback>(dlsym(library.hLibrary, "DrawNothing"));
        // The library is kept even with a symbol missing; the error set here stops any call
        // through the null pointer.
        if (library.pfnCreate == nullptr || library.pfnDraw == nullptr)
            m_strError = std::string(szName) + " lacks CreateIdleModule or DrawNothing";
        m_libraries.push_back(library);
    }
}

FloorLibraries::~FloorLibraries()
{
    // Modules are released first because their code lives in the libraries closed below.
    for (IModule* pModule : m_modules)
        pModule->Release();
    for (const Library& library : m_libraries)
        dlclose(library.hLibrary);
}

std::vector<IUpdateAble*> FloorLibraries::IdleUpdates(size_t nCount)
{
    while (m_modules.size() < nCount && m_strError.empty()) {
        // With two libraries, modules 0, 2 and 4 come from the first and 1 and 3 from the second.
        IModule* pModule = m_libraries[m_modules.size() % m_libraries.size()].pfnCreate(nullptr, nullptr, "idle");
        if (pModule == nullptr)
            m_strError = "an idle module could not be made";
        else
            m_modules.push_back(pModule);
    }
    std::vector<IUpdateAble*> updates;
    // If creation stopped early, fewer than nCount are returned, and callers treat that as
    // failure.
    for (size_t i = 0; i < nCount && i < m_modules.size(); ++i)
        updates.push_back(UpdateAbleOf(m_modules[i]));
    return updates;
}

std::vector<UICallback> FloorLibraries::EmptyDrawCallbacks(size_t nCount) const
{
    std::vector<UICallback> callbacks;
    for (size_t i = 0; i < nCount && m_strError.empty(); ++i)
        callbacks.push_back(m_libraries[i % m_libraries.size()].pfnDraw);
    return callbacks;
}
