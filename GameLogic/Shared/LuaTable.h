#pragma once
#include <initializer_list>
#include <lua.hpp>

class IScript;

// One number field of a table handed to the scripts.
struct LuaNumberField
{
    const char* szKey;
    int nValue;
};

// Pushes a new table with the fields, set in order through the script
// module; the number of results (1). The caller makes sure the module exists.
int PushNumberTable(lua_State* L, IScript* pScript, std::initializer_list<LuaNumberField> fields);
