#pragma once
#include <string>
#include <vector>
#include "IModule.h"
#include "host/IGameUI.h"

// The two libraries of idle modules the floors call into (IdleFloor.cpp),
// open while this lives. Stand-ins alternate between the libraries, as calls
// into the modules cross into more than one.
class FloorLibraries
{
public:
    explicit FloorLibraries(const std::string& strDir);
    ~FloorLibraries();
    FloorLibraries(const FloorLibraries&) = delete;
    FloorLibraries& operator=(const FloorLibraries&) = delete;

    // The reason the libraries could not be used; empty when they can.
    const std::string& Error() const { return m_strError; }
    // The first nCount idle modules (made on first need), reached as the frame
    // reaches a module; they live as long as this.
    std::vector<IUpdateAble*> IdleUpdates(size_t nCount);
    // nCount draw callbacks that take no cell.
    std::vector<UICallback> EmptyDrawCallbacks(size_t nCount) const;

private:
    struct Library
    {
        void* hLibrary = nullptr;
        ModuleFactory pfnCreate = nullptr;
        UICallback pfnDraw = nullptr;
    };

    std::vector<Library> m_libraries;
    std::vector<IModule*> m_modules;
    std::string m_strError;
};
