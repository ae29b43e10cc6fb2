/*
 * Builds a Lua table of integer fields and leaves it on the stack as the only result.
 */
#include "GameLogic/Shared/LuaTable.h"

#include "IGameUI.h"

int PushNumberTable(lua_State* L, IScript* pScript, std::initializer_list<LuaNumberField> fields)
{
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const LuaNumberField& field : fields)
        pScript->SetNumberField(L, field.szKey, field.nValue, -1);
    return 1;
}
