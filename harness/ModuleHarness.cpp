#include "harness/ModuleHarness.h"

#include "harness/ScenarioJournal.h"
#include "hostsim/ScenarioApi.h"

const char* BuiltPluginFolder()
{
    return HARNESS_LIB_DIR;
}

const PluginLoader& BuiltPlugins()
{
    static const PluginLoader s_loader(BuiltPluginFolder());
    return s_loader;
}

void SetUpAllModules(SimHost& host, const PluginLoader& loader, ScenarioJournal* pJournal)
{
    RegisterScenarioApi(host);
    // The scenario's own prints are for people reading a transcript, not for
    // the thousands of runs a fuzzer or benchmark makes.
    host.RunLua("print = function() end", "quiet");
    if (pJournal != nullptr)
        pJournal->Start(host);
    // The modules start as in a hostsim run: after the scenario's setup().
    RunScenarioFile(host, HARNESS_DEFAULT_SCENARIO, [&] {
        loader.LoadAll(host);
        host.InitAll();
    });
    if (pJournal != nullptr)
        pJournal->Stop(host);
}
