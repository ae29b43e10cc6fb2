#include "GameLogic/Shared/Registration.h"

#include "HostHooks.h"

namespace {
// A host that lists the registrations under the core's id by the member they
// belong to is told, after each row it was handed through that UI module, the
// row's member (HostHooks.h); a host without the hook sees the rows alone.
void TellMember(IGameUI* pGameUI, const char* szMember)
{
    if (szMember == nullptr)
        return;
    // Looked up once: a host either exports it from the start or never.
    static const auto s_pfnHook = host_hooks::Find<host_hooks::RegistrationMemberHook>(host_hooks::kRegistrationMember);
    if (s_pfnHook != nullptr)
        s_pfnHook(pGameUI, szMember);
}
}  // namespace

void RegisterLuaFunctions(IGameUI* pGameUI, int nModuleId, const LuaFunctionRow* pRows, size_t nCount, const char* szMember)
{
    if (pGameUI == nullptr || pRows == nullptr)
        return;
    for (size_t i = 0; i < nCount && pRows[i].szName != nullptr && pRows[i].pfn != nullptr; ++i) {
        pGameUI->RegisterLuaFunction(pRows[i].szName, pRows[i].pfn, nModuleId);
        TellMember(pGameUI, pRows[i].szMember ? pRows[i].szMember : szMember);
    }
}

void RegisterUICallbacks(IGameUI* pGameUI, int nModuleId, const UICallbackRow* pRows, size_t nCount, const char* szMember)
{
    if (pGameUI == nullptr || pRows == nullptr)
        return;
    for (size_t i = 0; i < nCount && pRows[i].pfn != nullptr; ++i) {
        pGameUI->RegisterCallback(pRows[i].nKind, pRows[i].pfn, nModuleId, pRows[i].nFilter, 0, 0, 0);
        TellMember(pGameUI, pRows[i].szMember ? pRows[i].szMember : szMember);
    }
}
