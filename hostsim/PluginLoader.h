#pragma once
#include <span>
#include <string>
#include <vector>
#include "IModule.h"

class SimHost;

// One factory a plug-in may export: Create<szModule> in szLibrary.
struct FactoryRow
{
    const char* szLibrary;
    const char* szModule;
};

// Every factory the host knows, in creation order: Velmark first, then the
// core, then the stand-alone modules.
std::span<const FactoryRow> KnownFactories();

// Opens the plug-ins of a folder once and finds the factories they export.
// The libraries stay open while the loader lives, so it must outlive every
// host that holds modules made by it.
class PluginLoader
{
public:
    explicit PluginLoader(const std::string& strLibDir, std::span<const FactoryRow> rows = KnownFactories());
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Creates every module whose factory was found, in row order; the number created.
    int LoadAll(SimHost& host) const;
    // Creates the named module; null when its factory is missing or failed.
    IModule* Load(SimHost& host, const std::string& strModule) const;
    // The names of the modules whose factory was found, in row order.
    std::vector<std::string> ModuleNames() const;
    // Libraries that could not be opened, one text each.
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    struct Found
    {
        std::string strModule;
        ModuleFactory pfnFactory;
    };

    std::vector<void*> m_libraries;
    std::vector<Found> m_found;
    std::vector<std::string> m_errors;
};
