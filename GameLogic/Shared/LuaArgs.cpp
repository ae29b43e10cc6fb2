#include "GameLogic/Shared/LuaArgs.h"

#include "GameLogic/Shared/SharedRecords.h"

namespace {
// An index above the stack top is a missing argument; Lua answers "none" for
// it only up to the stack's size, so look no further.
bool IsPresent(lua_State* L, int nIndex)
{
    if (L == nullptr)
        return false;
    if (nIndex > 0 && nIndex > lua_gettop(L))
        return false;
    return lua_type(L, nIndex) != LUA_TNONE;
}
}  // namespace

const char* LuaArgText(lua_State* L, int nIndex)
{
    if (!IsPresent(L, nIndex) || !lua_isstring(L, nIndex))
        return "";
    const char* szText = lua_tostring(L, nIndex);
    return szText ? szText : "";
}

double LuaArgNumber(lua_State* L, int nIndex)
{
    if (!IsPresent(L, nIndex) || !lua_isnumber(L, nIndex))
        return 0.0;
    return static_cast<double>(lua_tonumber(L, nIndex));
}

// lua_tointeger converts a NaN or out-of-range double unchecked, so the
// clamping is done here on the double.
int LuaArgInt(lua_State* L, int nIndex)
{
    return TruncateToInt(LuaArgNumber(L, nIndex));
}

bool LuaArgBool(lua_State* L, int nIndex)
{
    return IsPresent(L, nIndex) && lua_toboolean(L, nIndex) != 0;
}
