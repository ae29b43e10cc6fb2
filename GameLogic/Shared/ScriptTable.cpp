#include "GameLogic/Shared/ScriptTable.h"

#include <cstdarg>
#include <cstdio>
#include <lua.hpp>
#include "IGameUI.h"

namespace {
constexpr size_t kKeySize = 255;
}  // namespace

ScriptTable::ScriptTable(IGameUI* pGameUI, lua_State* L) : m_L(L)
{
    m_pScript = pGameUI && L ? pGameUI->GetScript() : nullptr;
    if (m_pScript != nullptr)
        lua_newtable(L);
}

void ScriptTable::Number(int nValue, const char* szKeyFormat, ...)
{
    if (m_pScript == nullptr)
        return;
    char szKey[kKeySize];
    va_list args;
    va_start(args, szKeyFormat);
    std::vsnprintf(szKey, sizeof(szKey), szKeyFormat, args);
    va_end(args);
    m_pScript->SetNumberField(m_L, szKey, nValue, -1);
}

void ScriptTable::Text(const char* szValue, const char* szKeyFormat, ...)
{
    if (m_pScript == nullptr)
        return;
    char szKey[kKeySize];
    va_list args;
    va_start(args, szKeyFormat);
    std::vsnprintf(szKey, sizeof(szKey), szKeyFormat, args);
    va_end(args);
    m_pScript->SetStringField(m_L, szKey, szValue ? szValue : "", -1);
}

int ScriptTable::Result()
{
    if (m_pScript == nullptr && m_L != nullptr)
        lua_pushnil(m_L);
    return m_L != nullptr ? 1 : 0;
}
