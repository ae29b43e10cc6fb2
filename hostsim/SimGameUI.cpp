/*
 * Provides printf-style formatting, event-name lookup and the windows, script service and UI
 * module the modules talk to. SimGameUI owns a Lua state shared with SimScript and keeps Lua
 * registrations and callbacks by module id. m_lastMade lets NameMemberOfLast attach a member to
 * the latest registration. FireEvent, only while the recorder keeps, records an event and passes
 * its text to a same-named global Lua handler. InvokeCallback dispatches native callbacks by kind
 * and filter.
 */
#include "hostsim/SimGameUI.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <lua.hpp>
#include "UIEventNameTable.h"

std::string FormatV(const char* szFormat, va_list args)
{
    if (szFormat == nullptr)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy, because the va_list cannot be reused after a read;
    // e.g. "Tick(%u)" with 16 measures 8.
    const int nLen = std::vsnprintf(nullptr, 0, szFormat, copy);
    va_end(copy);
    // Negative means a formatting error and 0 an empty text; both give "".
    if (nLen <= 0)
        return std::string();
    std::string strText(static_cast<size_t>(nLen), '\0');
    std::vsnprintf(strText.data(), strText.size() + 1, szFormat, args);
    return strText;
}

std::string Format(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strText = FormatV(szFormat, args);
    va_end(args);
    return strText;
}

const char* UIEventName(int nEventId)
{
    // The first row with the id wins; an unknown id gives "", which FireEvent records and
    // DeliverToScript skips.
    for (const auto& row : UIEventNameTable)
        if (row.nId == nEventId)
            return &row.strName[0];
    return "";
}

void SimWindow::SetVar(const stUIVar& var)
{
    // In a position window, nValue 0 sets x and any other sets y, truncating dValue; nothing goes
    // into vars.
    if (var.nVarId == kVarLayout && bPositionVar) {
        int& nCoordinate = var.nValue == 0 ? rect.x : rect.y;
        nCoordinate = static_cast<int>(var.dValue);
        return;
    }
    // vars keeps only the last var per id, so layout also keeps each index's value, keeping index
    // 0 and index 2 apart.
    vars[var.nVarId] = var;
    if (var.nVarId == kVarLayout)
        layout[var.nValue] = var.dValue;
}

void SimWindow::GetVar(stUIVar& var)
{
    if (var.nVarId == kVarLayout && bPositionVar) {
        var.dValue = var.nValue == 0 ? rect.x : rect.y;
        return;
    }
    // The layout index is tried first, then the last whole var with id 34; an unknown id leaves
    // var as the caller filled it.
    if (var.nVarId == kVarLayout) {
        auto itLayout = layout.find(var.nValue);
        if (itLayout != layout.end()) {
            var.dValue = itLayout->second;
            return;
        }
    }
    auto it = vars.find(var.nVarId);
    if (it != vars.end())
        var = it->second;
}

void SimWindow::GetArea(int& nLeft, int& nTop, int& nWidth, int& nHeight)
{
    nLeft = rect.x;
    nTop = rect.y;
    nWidth = rect.w;
    nHeight = rect.h;
}

namespace {
// Stores the value just pushed into the table at nIndex (counted before the push).
void SetTopIntoField(lua_State* L, const char* szKey, int nIndex)
{
    // The push moves a negative index one further down, e.g. -1 becomes -2; a positive index is
    // unchanged.
    lua_setfield(L, nIndex < 0 ? nIndex - 1 : nIndex, szKey);
}
}  // namespace

void SimScript::SetNumberField(lua_State* L, const char* szKey, int nValue, int nIndex)
{
    lua_pushnumber(L, nValue);
    SetTopIntoField(L, szKey, nIndex);
}

void SimScript::SetStringField(lua_State* L, const char* szKey, const char* szValue, int nIndex)
{
    lua_pushstring(L, szValue ? szValue : "");
    SetTopIntoField(L, szKey, nIndex);
}

void SimScript::SetDoubleField(lua_State* L, const char* szKey, double dValue, int nIndex)
{
    lua_pushnumber(L, dValue);
    SetTopIntoField(L, szKey, nIndex);
}

// The key (or index) and the new table stay on the stack until EndTable.
void SimScript::BeginTable(lua_State* L, const char* szKey)
{
    lua_pushstring(L, szKey ? szKey : "");
    lua_newtable(L);
}

void SimScript::BeginIndexedTable(lua_State* L, int nIndex)
{
    lua_pushnumber(L, nIndex);
    lua_newtable(L);
}

void SimScript::EndTable(lua_State* L)
{
    // Sets stack[-3][stack[-2]] = stack[-1] and pops both, so each Begin must be matched by one
    // EndTable, with nested ones closed first.
    lua_settable(L, -3);
}

SimGameUI::SimGameUI(Recorder& recorder)
    : TSimModule<IGameUI>("GameUI"), m_recorder(recorder), m_L(luaL_newstate()), m_script(m_L)
{
    luaL_openlibs(m_L);
    // The script table the achievement module hands its title items to; it
    // passes them on to a global OnSetTitleItemData, as UI events reach theirs.
    luaL_dostring(m_L, "UI = {children = {gameui = {OnSetTitleItemData = function(...)\n"
                       "  local f = rawget(_G, 'OnSetTitleItemData')\n"
                       "  if f then return f(...) end\n"
                       "end}}}");
}

SimGameUI::~SimGameUI()
{
    lua_close(m_L);
}

void SimGameUI::RegisterLuaFunction(const char* szName, lua_CFunction pfn, int nModuleId)
{
    lua_register(m_L, szName, pfn);
    m_registrations.push_back({szName, nModuleId});
    // Remembers this registration so NameMemberOfLast names it and not an older callback.
    m_lastMade = Made::kLuaFunction;
}

void SimGameUI::RegisterCallback(int nKind, UICallback pfn, int nModuleId, int nFilter, int, int, int)
{
    m_callbacks.push_back({nKind, pfn, nModuleId, nFilter});
    m_lastMade = Made::kCallback;
}

void SimGameUI::NameMemberOfLast(const char* szMember)
{
    if (m_lastMade == Made::kLuaFunction)
        m_registrations.back().szMember = szMember;
    else if (m_lastMade == Made::kCallback)
        m_callbacks.back().szMember = szMember;
    // Reset so a second naming, without a new registration, changes nothing.
    m_lastMade = Made::kNothing;
}

void SimGameUI::UnregisterAll(int nModuleId)
{
    // The Lua globals are cleared first, while the entries still give their names; then the
    // entries go.
    for (const LuaFunction& reg : m_registrations) {
        if (reg.nModuleId != nModuleId)
            continue;
        lua_pushnil(m_L);
        lua_setglobal(m_L, reg.strName.c_str());
    }
    std::erase_if(m_registrations, [&](const LuaFunction& reg) { return reg.nModuleId == nModuleId; });
    std::erase_if(m_callbacks, [&](const Callback& cb) { return cb.nModuleId == nModuleId; });
    m_lastMade = Made::kNothing;
}

void SimGameUI::FireEvent(int nEventId, const char* szFormat, ...)
{
    // When the recorder does not keep, the event is neither recorded nor delivered to scripts.
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    std::string strText = FormatV(szFormat, args);
    va_end(args);

    const std::string strName = UIEventName(nEventId);
    m_recorder.ui.push_back({nEventId, strName, strText});
    m_recorder.Line("ui " + std::to_string(nEventId) + " " + strName + " " + strText);
    DeliverToScript(strName, strText);
}

// The text is the handler's argument list: compiled as "return <text>" in an
// empty environment, so it can only produce values.
void SimGameUI::DeliverToScript(const std::string& strName, const std::string& strArgs)
{
    if (strName.empty())
        return;
    // The stack is restored to nBase on every path, so a failing handler leaves nothing behind.
    const int nBase = lua_gettop(m_L);
    lua_getglobal(m_L, strName.c_str());
    if (!lua_isfunction(m_L, -1)) {
        lua_settop(m_L, nBase);
        return;
    }
    const std::string strChunk = "return " + strArgs;
    if (luaL_loadbuffer(m_L, strChunk.data(), strChunk.size(), strName.c_str()) != 0) {
        ReportLuaError(strName, lua_tostring(m_L, -1));
        lua_settop(m_L, nBase);
        return;
    }
    lua_newtable(m_L);
    // In Lua 5.1 the chunk's environment becomes the empty table, so the text cannot reach
    // globals; e.g. `1, "a"` yields 1 and "a".
    lua_setfenv(m_L, -2);
    if (lua_pcall(m_L, 0, LUA_MULTRET, 0) != 0) {
        ReportLuaError(strName, lua_tostring(m_L, -1));
        lua_settop(m_L, nBase);
        return;
    }
    // The handler sits at nBase + 1 with the results above it; a top of nBase + 3 gives 2
    // arguments.
    const int nArgs = lua_gettop(m_L) - nBase - 1;
    if (lua_pcall(m_L, nArgs, 0, 0) != 0)
        ReportLuaError(strName, lua_tostring(m_L, -1));
    lua_settop(m_L, nBase);
}

void SimGameUI::ReportLuaError(const std::string& strWhere, const std::string& strMessage)
{
    ++m_nLuaErrors;
    if (m_recorder.Keeps())
        m_recorder.Line("luaerror " + strWhere + ": " + strMessage);
}

IUIWindow* SimGameUI::FindWindow(const char* szPath)
{
    if (szPath == nullptr || missingWindows.find(std::string_view(szPath)) != missingWindows.end())
        return nullptr;
    // a window already looked up costs no allocation, as a frame's look-ups must not
    const auto it = m_windows.find(std::string_view(szPath));
    // The transparent comparator finds an existing window without building a std::string; only a
    // new path allocates.
    return it != m_windows.end() ? it->second.get() : &Window(szPath);
}

SimWindow& SimGameUI::Window(const std::string& strPath)
{
    // operator[] makes the entry, and the window lives until DestroyWindow.
    std::unique_ptr<SimWindow>& pWindow = m_windows[strPath];
    if (!pWindow) {
        pWindow = std::make_unique<SimWindow>();
        pWindow->strName = strPath;
    }
    return *pWindow;
}

int SimGameUI::MessageBox(const char* szText, const char*, int, int nBoxId, int, int nValue1, int nValue2, int, const char*)
{
    m_recorder.Record([&] {
        // A null text is kept as ""; the box answers 1 whether or not it is recorded.
        boxes.push_back({nBoxId, szText ? szText : "", nValue1, nValue2});
        m_recorder.Line("msgbox " + std::to_string(nBoxId) + " " + (szText ? szText : ""));
    });
    return 1;
}

int SimGameUI::InvokeCallback(int nKind, int nId, void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2)
{
    // The copy keeps iteration valid, but a callback removed during the pass is still called in
    // it.
    const std::vector<Callback> callbacks = m_callbacks;  // a callback may unregister
    for (const Callback& cb : callbacks) {
        if (cb.nKind != nKind || (cb.nFilter != 0 && cb.nFilter != nId))
            continue;
        // Callbacks run in registration order, and the first to answer 1 ends the search.
        if (cb.pfn(pContext, pWindow, v1, v2) == 1)
            return 1;
    }
    return 0;
}

bool SimGameUI::HasCallback(int nKind, int nFilter) const
{
    // The filter must match exactly, so 0 matches only callbacks registered with 0.
    return std::any_of(m_callbacks.begin(), m_callbacks.end(),
                       [&](const Callback& cb) { return cb.nKind == nKind && cb.nFilter == nFilter; });
}

std::vector<int> SimGameUI::RegisteredModuleIds() const
{
    std::vector<int> ids;
    // Ids are listed once each, in the order first registered.
    for (const LuaFunction& reg : m_registrations)
        if (std::find(ids.begin(), ids.end(), reg.nModuleId) == ids.end())
            ids.push_back(reg.nModuleId);
    return ids;
}

std::vector<std::string> SimGameUI::LuaNamesOf(int nModuleId) const
{
    std::vector<std::string> names;
    for (const LuaFunction& reg : m_registrations)
        if (reg.nModuleId == nModuleId)
            names.push_back(reg.strName);
    return names;
}

bool SimScript::GetGlobalInt(const char* szName, int* pnValue)
{
    RecordOnHost([&] { globalIntAsks.push_back(szName ? szName : ""); });
    lua_getglobal(m_L, szName ? szName : "");
    // Only a true number counts; a string like "5" answers false and leaves *pnValue unchanged.
    const bool bNumber = lua_type(m_L, -1) == LUA_TNUMBER;
    if (bNumber && pnValue != nullptr)
        *pnValue = static_cast<int>(lua_tointeger(m_L, -1));
    lua_pop(m_L, 1);
    return bNumber;
}
