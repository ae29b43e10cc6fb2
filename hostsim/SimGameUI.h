#pragma once
#include <cstdarg>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "IGameUI.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// A window: its properties by id and its rectangle. Property 34 is its
// layout, a value per index (its nValue): 0 the x position, 2 the width. In a
// window with bPositionVar, 34 is its position instead (index 0 its left,
// any other its top), kept in the rectangle.
class SimWindow final : public IUIWindow
{
public:
    static constexpr int kVarLayout = 34;

    std::map<int, stUIVar> vars;
    std::map<int, double> layout;
    stUIRect rect;
    std::string strName;
    bool bChecked = false;
    bool bPositionVar = false;

    void SetVar(const stUIVar& var) override;
    void GetVar(stUIVar& var) override;
    void GetRect(stUIRect& out) override { out = rect; }
    void GetArea(int& nLeft, int& nTop, int& nWidth, int& nHeight) override;
    const char* GetName() override { return strName.c_str(); }
    bool IsChecked() override { return bChecked; }
    uint32_t GetFlags() override { return uFlags; }
    void GetBounds(stUIRect& out) override { out = bounds; }
    uint32_t uFlags = 0;
    stUIRect bounds;  // what GetBounds answers
};

// The script service: fills tables in the UI's Lua state.
class SimScript : public TSimModule<IScript>
{
public:
    explicit SimScript(lua_State* L) : TSimModule<IScript>("Script"), m_L(L) {}
    lua_State* GetLuaState() override { return m_L; }
    void SetNumberField(lua_State* L, const char* szKey, int nValue, int nIndex) override;
    void SetStringField(lua_State* L, const char* szKey, const char* szValue, int nIndex) override;
    void SetDoubleField(lua_State* L, const char* szKey, double dValue, int nIndex) override;
    void BeginTable(lua_State* L, const char* szKey) override;
    void BeginIndexedTable(lua_State* L, int nIndex) override;
    void EndTable(lua_State* L) override;
    // Reads the global from the Lua state; a number is truncated to an int.
    bool GetGlobalInt(const char* szName, int* pnValue) override;

    std::vector<std::string> globalIntAsks;  // every global asked for, in order, while the recorder keeps

private:
    lua_State* m_L;
};

// The UI module: a real Lua 5.1 state, registrations by module id, callbacks
// by kind and filter, and UI events delivered to script handlers.
class SimGameUI : public TSimModule<IGameUI>
{
public:
    // A registration, here and below with the member of the module it belongs
    // to where the module's registration helper names one (the module's own
    // static text), else null.
    struct LuaFunction
    {
        std::string strName;
        int nModuleId;
        const char* szMember = nullptr;
    };
    struct Callback
    {
        int nKind;
        UICallback pfn;
        int nModuleId;
        int nFilter;
        const char* szMember = nullptr;
    };
    // A message box shown, with the two values its answer brings back.
    struct ShownBox
    {
        int nBoxId;
        std::string strText;
        int nValue1;
        int nValue2;
    };

    explicit SimGameUI(Recorder& recorder);
    ~SimGameUI() override;

    void RegisterLuaFunction(const char* szName, lua_CFunction pfn, int nModuleId) override;
    void RegisterCallback(int nKind, UICallback pfn, int nModuleId, int nFilter, int a, int b, int c) override;
    void UnregisterAll(int nModuleId) override;
    void FireEvent(int nEventId, const char* szFormat, ...) override;
    IUIWindow* FindWindow(const char* szPath) override;
    const char* GetStateName() override { return m_strState.c_str(); }
    IScript* GetScript() override { return m_bScriptAvailable ? &m_script : nullptr; }
    int MessageBox(const char* szText, const char* szCaption, int nType, int nBoxId, int nBoxId2, int nValue1, int nValue2, int nZero, const char* szCheck) override;
    void SetAlwaysUpdate(bool bOn) override { m_bAlwaysUpdate = bOn; }
    void SetCursorMode(int nMode) override { m_nCursorMode = nMode; }
    IUIWindow* GetFocusWindow() override { return bHasFocusWindow ? &focusWindow : nullptr; }

    // Calls the callbacks of that kind whose filter is 0 or the id, until one answers 1.
    int InvokeCallback(int nKind, int nId, void* pContext, IUIWindow* pWindow, intptr_t v1 = 0, intptr_t v2 = 0);
    bool HasCallback(int nKind, int nFilter) const;
    // The member of the module the registration made last belongs to, as the
    // module's registration helper tells it (HostRegistrationMember).
    void NameMemberOfLast(const char* szMember);
    // The Lua names registered under a module id, in registration order.
    std::vector<std::string> LuaNamesOf(int nModuleId) const;
    // Every module id Lua functions are registered under.
    std::vector<int> RegisteredModuleIds() const;
    // Every window the modules looked up, by path.
    SimWindow& Window(const std::string& strPath);
    // The host destroys a window; a later look-up finds a new one.
    void DestroyWindow(const std::string& strPath) { m_windows.erase(strPath); }

    lua_State* Lua() { return m_L; }
    SimScript& Script() { return m_script; }
    void SetState(const std::string& strState) { m_strState = strState; }
    void SetScriptAvailable(bool bOn) { m_bScriptAvailable = bOn; }
    bool AlwaysUpdate() const { return m_bAlwaysUpdate; }
    // The last cursor mode a module set: 1 system cursor shown, 0 hidden.
    int CursorMode() const { return m_nCursorMode; }
    const std::vector<LuaFunction>& LuaFunctions() const { return m_registrations; }
    const std::vector<Callback>& Callbacks() const { return m_callbacks; }
    int LuaErrors() const { return m_nLuaErrors; }
    // Every message box shown, in order, while the recorder keeps.
    std::vector<ShownBox> boxes;
    // Window paths at which the UI finds no window.
    std::set<std::string, std::less<>> missingWindows;
    // The window with the input focus, when there is one.
    SimWindow focusWindow;
    bool bHasFocusWindow = true;
    // Records a Lua error of the scenario or of a handler.
    void ReportLuaError(const std::string& strWhere, const std::string& strMessage);

private:
    enum class Made
    {
        kNothing,
        kLuaFunction,
        kCallback,
    };
    void DeliverToScript(const std::string& strName, const std::string& strArgs);

    Recorder& m_recorder;
    lua_State* m_L;
    SimScript m_script;
    bool m_bScriptAvailable = true;
    bool m_bAlwaysUpdate = false;
    int m_nCursorMode = 1;
    int m_nLuaErrors = 0;
    std::string m_strState = "gameui";
    std::vector<LuaFunction> m_registrations;
    std::vector<Callback> m_callbacks;
    Made m_lastMade = Made::kNothing;
    std::map<std::string, std::unique_ptr<SimWindow>, std::less<>> m_windows;
};

// The handler name of a UI event id, or "" for an unknown id.
const char* UIEventName(int nEventId);
// printf-style formatting into a string; a null format gives "".
std::string FormatV(const char* szFormat, va_list args);
std::string Format(const char* szFormat, ...);
