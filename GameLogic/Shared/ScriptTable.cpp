/*
 * Builds a Lua result table through the host's script service. The constructor pushes the table,
 * and each setter adds a field to the table open at that moment. Begin and End nest tables, and
 * Result leaves the one value a Lua C function returns. Without the service or a Lua state, every
 * setter does nothing.
 */
#include "GameLogic/Shared/ScriptTable.h"

#include <cstdarg>
#include <cstdio>
#include <lua.hpp>
#include "IGameUI.h"

namespace {
// A key formatted into at most 254 characters.
struct Key
{
    // vsnprintf cuts a longer key to 254 characters and always terminates it.
    Key(const char* szFormat, va_list args) { std::vsnprintf(sz, sizeof(sz), szFormat, args); }
    char sz[255];
};
}  // namespace

// The script service is asked for only when there is both a UI module and a Lua state.
ScriptTable::ScriptTable(IGameUI* pGameUI, lua_State* L) : ScriptTable(pGameUI && L ? pGameUI->GetScript() : nullptr, L)
{
}

// Without a Lua state the service is dropped, so nothing is pushed onto a null state.
ScriptTable::ScriptTable(IScript* pScript, lua_State* L) : m_pScript(L ? pScript : nullptr), m_L(L)
{
    if (m_pScript != nullptr)
        lua_newtable(L);
}

void ScriptTable::Number(int nValue, const char* szKeyFormat, ...)
{
    if (m_pScript == nullptr)
        return;
    // The argument list is read only once, by Key, and closed before the call into the script
    // service.
    va_list args;
    va_start(args, szKeyFormat);
    const Key key(szKeyFormat, args);
    va_end(args);
    m_pScript->SetNumberField(m_L, key.sz, nValue, -1);
}

void ScriptTable::Double(double dValue, const char* szKey)
{
    if (m_pScript != nullptr)
        m_pScript->SetDoubleField(m_L, szKey, dValue, -1);
}

void ScriptTable::Text(const char* szValue, const char* szKeyFormat, ...)
{
    if (m_pScript == nullptr)
        return;
    va_list args;
    va_start(args, szKeyFormat);
    const Key key(szKeyFormat, args);
    va_end(args);
    m_pScript->SetStringField(m_L, key.sz, szValue ? szValue : "", -1);
}

void ScriptTable::Begin(const char* szKey)
{
    if (m_pScript != nullptr)
        m_pScript->BeginTable(m_L, szKey);
}

void ScriptTable::BeginIndexed(int nIndex)
{
    if (m_pScript != nullptr)
        m_pScript->BeginIndexedTable(m_L, nIndex);
}

void ScriptTable::End()
{
    if (m_pScript != nullptr)
        m_pScript->EndTable(m_L);
}

int ScriptTable::Result()
{
    // Keeps the promise of one result: either the table pushed in the constructor or the nil
    // pushed here.
    if (m_pScript == nullptr && m_L != nullptr)
        lua_pushnil(m_L);
    return m_L != nullptr ? 1 : 0;
}
