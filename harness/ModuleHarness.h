#pragma once
#include "hostsim/PluginLoader.h"
#include "hostsim/SimHost.h"

class ScenarioJournal;

// The folder of this build's plug-ins.
const char* BuiltPluginFolder();
// The plug-ins of this build, opened once for the whole process.
const PluginLoader& BuiltPlugins();

// Runs the default scenario, creating and initialising every module the
// loader offers after its setup(): the state every harness starts from. With a journal, the
// cells the scenario drew are kept in it.
void SetUpAllModules(SimHost& host, const PluginLoader& loader, ScenarioJournal* pJournal = nullptr);
