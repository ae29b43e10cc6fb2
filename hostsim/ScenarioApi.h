#pragma once

class SimHost;

// Gives the UI's Lua state the global table `host` through which a scenario
// drives the stand-in host.
void RegisterScenarioApi(SimHost& host);
// Runs a scenario file in the UI's Lua state; false (and a recorded Lua
// error) when it fails.
bool RunScenarioFile(SimHost& host, const char* szPath);
