#pragma once

struct lua_State;

// Starts the modules of the running scenario when they wait: runs the
// scenario's setup() and then creates and initialises them, once. Nothing
// when no scenario run waits. szCall names the host call that needs them,
// for the Lua error raised when setup() itself makes it. A setup() that
// fails is reported as setup()'s error, and the scenario is unwound by an
// error the run does not report again.
void StartModules(lua_State* L, const char* szCall);
