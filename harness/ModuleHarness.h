#pragma once
#include <filesystem>
#include "hostsim/PluginLoader.h"
#include "hostsim/SimHost.h"

class ScenarioJournal;

// The plug-ins of this build, opened once for the whole process.
const PluginLoader& BuiltPlugins();

// Creates and initialises every module the loader offers, then runs the
// default scenario: the state every harness starts from. With a journal, the
// scenario's calls into the modules are kept in it.
void SetUpAllModules(SimHost& host, const PluginLoader& loader, ScenarioJournal* pJournal = nullptr);

// Brings the modules of a host set up with that journal back to the state the
// default scenario left: releases them, empties the working folder they write
// their files in (it held none before their first Init), drops the events
// still posted, creates and initialises them again at the clocks of their
// first Init and replays the journal.
void RestoreAllModules(SimHost& host, const PluginLoader& loader, const ScenarioJournal& journal, const std::filesystem::path& workFolder);
