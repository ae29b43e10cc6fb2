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
    RunScenarioFile(host, HARNESS_DEFAULT_SCENARIO);
}
