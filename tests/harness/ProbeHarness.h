#pragma once
#include <fstream>
#include "HostTest.h"
#include "hostsim/PluginLoader.h"

// The plug-in made for the harness tests, opened once.
inline const PluginLoader& ProbePlugin()
{
    static const FactoryRow kRows[] = {{"libHarnessProbe.so", "HarnessProbe"}};
    static const PluginLoader s_loader(HARNESS_PROBE_DIR, kRows);
    return s_loader;
}

// Plants a fault in the probe for the rest of the test.
inline void PlantProbeFault(const char* szMarker)
{
    std::ofstream(szMarker) << "on";
}
