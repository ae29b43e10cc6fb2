#pragma once

class IGameUI;
class IScript;
struct lua_State;

#if defined(__GNUC__)
#define SCRIPT_TABLE_KEY_FORMAT __attribute__((format(printf, 3, 4)))
#else
#define SCRIPT_TABLE_KEY_FORMAT
#endif

// A result table a Lua C function builds through the host's script service.
// Without the UI module or its script service no table is made and the
// function answers nil. Keys are printf-style formats of their numbers.
class ScriptTable
{
public:
    // Pushes a new table when the script service is there.
    ScriptTable(IGameUI* pGameUI, lua_State* L);
    // Pushes a new table when the given script service is there.
    ScriptTable(IScript* pScript, lua_State* L);
    ScriptTable(const ScriptTable&) = delete;
    ScriptTable& operator=(const ScriptTable&) = delete;

    bool IsOpen() const { return m_pScript != nullptr; }
    void Number(int nValue, const char* szKeyFormat, ...) SCRIPT_TABLE_KEY_FORMAT;
    void Double(double dValue, const char* szKey);
    // A null text is stored as "".
    void Text(const char* szValue, const char* szKeyFormat, ...) SCRIPT_TABLE_KEY_FORMAT;
    // A nested table under a key or a 1-based index; the fields that follow
    // go into it until End stores it in the table it was begun in.
    void Begin(const char* szKey);
    void BeginIndexed(int nIndex);
    void End();
    // Pushes nil when no table was made; the number of results, 1.
    int Result();

private:
    IScript* m_pScript = nullptr;
    lua_State* m_L = nullptr;
};
