#pragma once
#include <cstdint>
#include "IModule.h"
#include "UITypes.h"

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

class IScript;
class IUIWindow;

// A UI callback: the host's context record, the window and two further values;
// returns 1 when it handled the call.
using UICallback = int (*)(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

// The host's UI module ("GameUI").
class IGameUI : public IModule
{
public:
    // Make the name a global script function, registered under the module id.
    virtual void RegisterLuaFunction(const char* szName, lua_CFunction pfn, int nModuleId) = 0;
    // Call pfn for calls of that kind whose widget, container or control id matches the filter (0: all).
    virtual void RegisterCallback(int nKind, UICallback pfn, int nModuleId, int nFilter, int a, int b, int c) = 0;
    // Drop every Lua function and callback registered under the module id.
    virtual void UnregisterAll(int nModuleId) = 0;
    // Format the values and deliver them to the script handler named for the event id.
    virtual void FireEvent(int nEventId, const char* szFormat, ...) = 0;
    // The window at a widget path such as "UI.gameui.achievedlg", or null.
    virtual IUIWindow* FindWindow(const char* szPath) = 0;
    // The name of the UI's current state.
    virtual const char* GetStateName() = 0;
    // The script service, or null.
    virtual IScript* GetScript() = 0;
    // Show a box; the answer comes back through callback kind 33.
    virtual int MessageBox(const char* szText, const char* szCaption, int nType, int nBoxId, int nBoxId2, int nValue1, int nValue2, int nZero, const char* szCheck) = 0;
    // Switch the UI's continuous redraw on or off.
    virtual void SetAlwaysUpdate(bool bOn) = 0;
    // 1 shows the system cursor, 0 hides it (a widget draws its own).
    virtual void SetCursorMode(int nMode) = 0;
    // The window that has the input focus, or null.
    virtual IUIWindow* GetFocusWindow() = 0;
};

// A window from FindWindow, or the one handed to a callback.
class IUIWindow
{
public:
    // Set the property named by the record's id.
    virtual void SetVar(const stUIVar& var) = 0;
    // Read the property named by the record's id.
    virtual void GetVar(stUIVar& var) = 0;
    // The window's rectangle, left and top first.
    virtual void GetRect(stUIRect& rect) = 0;
    // Left, top, width and height.
    virtual void GetArea(int& nLeft, int& nTop, int& nWidth, int& nHeight) = 0;
    // The window's name.
    virtual const char* GetName() = 0;
    // True when the check box is ticked.
    virtual bool IsChecked() = 0;
    // The window's state bits (0x80: shown; 0x10: a selected tab).
    virtual uint32_t GetFlags() = 0;
};

// The script service ("Script").
class IScript : public IModule
{
public:
    // The running UI scripts' state.
    virtual lua_State* GetLuaState() = 0;
    // Store an int under the key of the table at the given stack index.
    virtual void SetNumberField(lua_State* L, const char* szKey, int nValue, int nIndex) = 0;
    // Store a text under the key of the table at the given stack index.
    virtual void SetStringField(lua_State* L, const char* szKey, const char* szValue, int nIndex) = 0;
    // Store a double under the key of the table at the given stack index.
    virtual void SetDoubleField(lua_State* L, const char* szKey, double dValue, int nIndex) = 0;
    // Start a table that EndTable stores under the key of the table below it.
    virtual void BeginTable(lua_State* L, const char* szKey) = 0;
    // Start a table that EndTable stores under the index of the table below it.
    virtual void BeginIndexedTable(lua_State* L, int nIndex) = 0;
    // Store the table started last in the table below it.
    virtual void EndTable(lua_State* L) = 0;
};
