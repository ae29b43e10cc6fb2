#pragma once
#include <lua.hpp>

// Arguments of the Lua C functions the modules register. A missing argument or
// one of the wrong type reads as "" / 0 / false, never as an error.

// A string or number argument as text; "" otherwise, never null.
const char* LuaArgText(lua_State* L, int nIndex);
// A number (or numeric string) truncated towards zero and clamped to the int
// range; NaN and non-numbers give 0.
int LuaArgInt(lua_State* L, int nIndex);
// A number (or numeric string); 0 otherwise.
double LuaArgNumber(lua_State* L, int nIndex);
// Lua truth: false for nil, false and a missing argument, true for anything else (0 included).
bool LuaArgBool(lua_State* L, int nIndex);
