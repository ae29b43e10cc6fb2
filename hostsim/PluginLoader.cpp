/*
 * Opens each library named in the rows once from strLibDir and looks up a "Create" plus
 * module-name factory in it. The factories it finds are kept in row order, and Load and LoadAll
 * hand them to SimHost::Load. Handles are closed only in the destructor, so the factory pointers
 * stay valid for the loader's lifetime.
 */
#include "hostsim/PluginLoader.h"

#include <dlfcn.h>

#include <map>
#include "hostsim/SimHost.h"

namespace {
// A new stand-alone module's other places are listed at MODULE_FACTORY
// (Include/ModuleHelper.h).
const FactoryRow kFactories[] = {
    {"libVelmark.so", "Velmark"},       {"libOrvanet.so", "Orvanet"},
    {"libOrvanet.so", "TianYuan"},      {"libOrvanet.so", "Survivor"},
    {"libOrvanet.so", "SiZiLianZhu"},   {"libOrvanet.so", "ShiTuTongLe"},
    {"libOrvanet.so", "Mon4Act"},       {"libOrvanet.so", "HuShenTai"},
    {"libOrvanet.so", "PHorseRace"},    {"libOrvanet.so", "PChallengeDemons"},
    {"libOrvanet.so", "PBufActivities"}, {"libOrvanet.so", "GrowthHelper"},
    {"libOrvanet.so", "ZK7VIP"},
};
}  // namespace

std::span<const FactoryRow> KnownFactories()
{
    return kFactories;
}

PluginLoader::PluginLoader(const std::string& strLibDir, std::span<const FactoryRow> rows)
{
    // Caches one handle per library, failures (nullptr) included, so a library shared by many rows
    // is opened once and a failed one is reported once.
    std::map<std::string, void*> opened;
    for (const FactoryRow& row : rows) {
        auto it = opened.find(row.szLibrary);
        if (it == opened.end()) {
            const std::string strPath = strLibDir + "/" + row.szLibrary;
            void* hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (hLibrary == nullptr)
                m_errors.push_back(dlerror());
            else
                m_libraries.push_back(hLibrary);
            it = opened.emplace(row.szLibrary, hLibrary).first;
        }
        // Rows whose library failed to open are skipped.
        if (it->second == nullptr)
            continue;
        const std::string strFactory = std::string("Create") + row.szModule;
        // A missing factory symbol is skipped without an error.
        if (auto pfn = reinterpret_cast<ModuleFactory>(dlsym(it->second, strFactory.c_str())))
            m_found.push_back({row.szModule, pfn});
    }
}

PluginLoader::~PluginLoader()
{
    for (void* hLibrary : m_libraries)
        dlclose(hLibrary);
}

int PluginLoader::LoadAll(SimHost& host) const
{
    int nCreated = 0;
    for (const Found& found : m_found)
        if (host.Load(found.pfnFactory, found.strModule.c_str()) != nullptr)
            ++nCreated;
    return nCreated;
}

IModule* PluginLoader::Load(SimHost& host, const std::string& strModule) const
{
    // The first row with that name wins; an unknown name gives nullptr.
    for (const Found& found : m_found)
        if (found.strModule == strModule)
            return host.Load(found.pfnFactory, found.strModule.c_str());
    return nullptr;
}

std::vector<std::string> PluginLoader::ModuleNames() const
{
    std::vector<std::string> names;
    // Names come in row order; repeated rows give repeated names.
    for (const Found& found : m_found)
        names.push_back(found.strModule);
    return names;
}
