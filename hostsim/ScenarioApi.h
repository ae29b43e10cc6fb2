#pragma once

class SimHost;

// Gives the UI's Lua state the global table `host` through which a scenario
// drives the stand-in host.
void RegisterScenarioApi(SimHost& host);
