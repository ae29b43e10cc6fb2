#pragma once
#include "hostsim/PluginLoader.h"
#include "hostsim/SimHost.h"

// The plug-ins of this build, opened once for the whole process.
const PluginLoader& BuiltPlugins();

// Creates and initialises every module the loader offers, then runs the
// default scenario: the state every harness starts from.
void SetUpAllModules(SimHost& host, const PluginLoader& loader);
