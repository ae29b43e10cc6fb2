#include "harness/ModuleHarness.h"

#include "hostsim/ScenarioApi.h"

const PluginLoader& BuiltPlugins()
{
    static const PluginLoader s_loader(HARNESS_LIB_DIR);
    return s_loader;
}

void SetUpAllModules(SimHost& host, const PluginLoader& loader)
{
    loader.LoadAll(host);
    host.InitAll();
    RegisterScenarioApi(host);
    // The scenario's own prints are for people reading a transcript, not for
    // the thousands of runs a fuzzer or benchmark makes.
    host.RunLua("print = function() end", "quiet");
    RunScenarioFile(host, HARNESS_DEFAULT_SCENARIO);
}
