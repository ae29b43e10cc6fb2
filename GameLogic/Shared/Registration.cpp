#include "GameLogic/Shared/Registration.h"

void RegisterLuaFunctions(IGameUI* pGameUI, int nModuleId, const LuaFunctionRow* pRows, size_t nCount)
{
    if (pGameUI == nullptr || pRows == nullptr)
        return;
    for (size_t i = 0; i < nCount && pRows[i].szName != nullptr && pRows[i].pfn != nullptr; ++i)
        pGameUI->RegisterLuaFunction(pRows[i].szName, pRows[i].pfn, nModuleId);
}

void RegisterUICallbacks(IGameUI* pGameUI, int nModuleId, const UICallbackRow* pRows, size_t nCount)
{
    if (pGameUI == nullptr || pRows == nullptr)
        return;
    for (size_t i = 0; i < nCount && pRows[i].pfn != nullptr; ++i)
        pGameUI->RegisterCallback(pRows[i].nKind, pRows[i].pfn, nModuleId, pRows[i].nFilter, 0, 0, 0);
}
