#pragma once
#include <cstddef>
#include "IGameUI.h"

// One Lua C function a module offers to the UI scripts. A table of the core's
// that gathers several members' functions names each row's member.
struct LuaFunctionRow
{
    const char* szName;
    lua_CFunction pfn;
    const char* szMember = nullptr;
};

// A Lua C function that hands the call to the one module object of class C
// (CSingleton); it answers nothing while there is none.
template <class C, int (C::*Push)(lua_State* L)>
int LuaMember(lua_State* L)
{
    C* pModule = C::GetSingletonPtr();
    return pModule ? (pModule->*Push)(L) : 0;
}

// The same for a member that takes no arguments and answers nothing.
template <class C, void (C::*Act)()>
int LuaAction(lua_State*)
{
    if (C* pModule = C::GetSingletonPtr())
        (pModule->*Act)();
    return 0;
}

// One UI callback: its kind, the function and the widget, container or control
// id it listens to (0: every call of the kind); in the core's own table, the
// member whose widget, control or container it is.
struct UICallbackRow
{
    int nKind;
    UICallback pfn;
    int nFilter;
    const char* szMember = nullptr;
};

// Registers the rows in table order under the module id; a row with a null
// name or function ends the table. Nothing happens without a UI module.
// szMember names the member of the core the rows belong to, where a row names
// none; a host that lists registrations by member learns it (HostHooks.h).
void RegisterLuaFunctions(IGameUI* pGameUI, int nModuleId, const LuaFunctionRow* pRows, size_t nCount,
                          const char* szMember = nullptr);
// Registers the rows in table order as RegisterCallback(kind, pfn, id, filter, 0, 0, 0);
// a row with a null function ends the table. Nothing happens without a UI module.
// szMember as above.
void RegisterUICallbacks(IGameUI* pGameUI, int nModuleId, const UICallbackRow* pRows, size_t nCount,
                         const char* szMember = nullptr);

template <size_t N>
void RegisterLuaFunctions(IGameUI* pGameUI, int nModuleId, const LuaFunctionRow (&rows)[N], const char* szMember = nullptr)
{
    RegisterLuaFunctions(pGameUI, nModuleId, rows, N, szMember);
}

template <size_t N>
void RegisterUICallbacks(IGameUI* pGameUI, int nModuleId, const UICallbackRow (&rows)[N], const char* szMember = nullptr)
{
    RegisterUICallbacks(pGameUI, nModuleId, rows, N, szMember);
}
