#include "harness/ModuleHarness.h"

#include "harness/ScenarioJournal.h"
#include "hostsim/ScenarioApi.h"

const PluginLoader& BuiltPlugins()
{
    static const PluginLoader s_loader(HARNESS_LIB_DIR);
    return s_loader;
}

void SetUpAllModules(SimHost& host, const PluginLoader& loader, ScenarioJournal* pJournal)
{
    loader.LoadAll(host);
    host.InitAll();
    RegisterScenarioApi(host);
    // The scenario's own prints are for people reading a transcript, not for
    // the thousands of runs a fuzzer or benchmark makes.
    host.RunLua("print = function() end", "quiet");
    if (pJournal != nullptr)
        pJournal->Start(host);
    RunScenarioFile(host, HARNESS_DEFAULT_SCENARIO);
    if (pJournal != nullptr)
        pJournal->Stop(host);
}

void RestoreAllModules(SimHost& host, const PluginLoader& loader, const ScenarioJournal& journal, const std::filesystem::path& workFolder)
{
    host.ReleaseAll();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    host.manager.DropPosted();
    journal.RewindClocks(host);
    loader.LoadAll(host);
    host.InitAll();
    journal.Replay(host);
}
