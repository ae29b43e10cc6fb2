#pragma once
#include <functional>

class SimHost;

// Gives the UI's Lua state the global table `host` through which a scenario
// drives the stand-in host.
void RegisterScenarioApi(SimHost& host);
// Runs a scenario file in the UI's Lua state; false (and a recorded Lua
// error) when it fails.
bool RunScenarioFile(SimHost& host, const char* szPath);
// Runs a scenario whose modules do not exist yet: startModules creates and
// initialises them when the scenario first needs them (its first host call
// other than a set-up call, its first read of a global it has not defined,
// or its end), right after the scenario's global setup() when it has one.
// False when the scenario or its setup() failed; the modules exist either way.
// szShownName, when given, names the file in its Lua errors instead of szPath.
bool RunScenarioFile(SimHost& host, const char* szPath, const std::function<void()>& startModules,
                     const char* szShownName = nullptr);
// Lets a scenario require the Lua files of szFolder, after those beside it
// and those on Lua's own path.
void AddScenarioLibraryFolder(SimHost& host, const char* szFolder);
