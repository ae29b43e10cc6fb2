#include "hostsim/ScenarioStart.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <lua.hpp>
#include "hostsim/ScenarioApi.h"
#include "hostsim/ScenarioCalls.h"
#include "hostsim/SimHost.h"

namespace {
// The modules of a scenario run start late: the scenario's setup() gives the
// host what the modules read at start-up before any of them exists.
struct ScenarioStart
{
    enum State { kPending, kInSetup, kStarted };
    SimHost& host;
    const std::function<void()>& startModules;
    State eState = kPending;
    bool bSetupFailed = false;
};

// The registry key of the running scenario's start; absent while none waits.
const char kStartKey = 0;
// The error that unwinds a scenario whose setup() failed: that error is
// reported already, as setup()'s, and a pcall around the call that started
// the modules gets this text.
const char kSetupFailed[] = "setup() failed (its luaerror line says why)";

bool IsReportedError(lua_State* L, int nIndex)
{
    const char* szError = lua_type(L, nIndex) == LUA_TSTRING ? lua_tostring(L, nIndex) : nullptr;
    return szError != nullptr && std::strcmp(szError, kSetupFailed) == 0;
}

ScenarioStart* RunningStart(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kStartKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* pStart = static_cast<ScenarioStart*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return pStart;
}

void SetRunningStart(lua_State* L, ScenarioStart* pStart)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kStartKey));
    if (pStart != nullptr)
        lua_pushlightuserdata(L, pStart);
    else
        lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

int StartOnUndefinedGlobal(lua_State* L)
{
    StartModules(L, "reading an undefined global");
    lua_rawget(L, 1);
    return 1;
}

// While the modules wait, reading a global the scenario has not defined
// starts them, since it may be one of their Lua functions.
void WatchUndefinedGlobals(lua_State* L)
{
    if (lua_getmetatable(L, LUA_GLOBALSINDEX)) {
        lua_pop(L, 1);
        return;  // the scenario's own metatable is left alone
    }
    lua_newtable(L);
    lua_pushcfunction(L, StartOnUndefinedGlobal);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, LUA_GLOBALSINDEX);
}

// Pushes "host.event, host.message, …": the calls that need the modules.
void PushDriveCallNames(lua_State* L)
{
    luaL_Buffer names;
    luaL_buffinit(L, &names);
    for (const luaL_Reg* pRow = scenario::kDriveCalls; pRow->name != nullptr; ++pRow) {
        if (pRow != scenario::kDriveCalls)
            luaL_addstring(&names, ", ");
        luaL_addstring(&names, "host.");
        luaL_addstring(&names, pRow->name);
    }
    luaL_pushresult(&names);
}

void UnwatchUndefinedGlobals(lua_State* L)
{
    if (!lua_getmetatable(L, LUA_GLOBALSINDEX))
        return;
    lua_getfield(L, -1, "__index");
    const bool bOurs = lua_tocfunction(L, -1) == StartOnUndefinedGlobal;
    lua_pop(L, 2);
    if (bOurs) {
        lua_pushnil(L);
        lua_setmetatable(L, LUA_GLOBALSINDEX);
    }
}

// Lua's words for a call of a global that is not there.
bool CallsAnUndefinedGlobal(const std::string& strError)
{
    return strError.find("attempt to call global '") != std::string::npos &&
           strError.find("' (a nil value)") != std::string::npos;
}

// Runs the scenario's setup(), when it has one; false when it failed, its
// error reported as setup()'s.
bool RunSetup(lua_State* L, ScenarioStart& start)
{
    lua_getglobal(L, "setup");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return true;
    }
    if (lua_pcall(L, 0, 0, 0) == 0)
        return true;
    std::string strError = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    // most likely a module's function, which looks like a typo otherwise
    if (CallsAnUndefinedGlobal(strError))
        strError += "; in setup() the modules' Lua functions do not exist yet: they exist once setup() returns";
    start.bSetupFailed = true;
    start.host.gameUI.ReportLuaError("setup", strError);
    return false;
}
}  // namespace

void StartModules(lua_State* L, const char* szCall)
{
    ScenarioStart* pStart = RunningStart(L);
    if (pStart == nullptr || pStart->eState == ScenarioStart::kStarted)
        return;
    if (pStart->eState == ScenarioStart::kInSetup) {
        PushDriveCallNames(L);
        luaL_error(L,
                   "%s cannot run in setup(): the modules do not exist until setup() returns; setup() may call every "
                   "host call but these, which need them: %s",
                   szCall, lua_tostring(L, -1));
        return;
    }
    pStart->eState = ScenarioStart::kInSetup;
    UnwatchUndefinedGlobals(L);
    const bool bSetupRan = RunSetup(L, *pStart);
    pStart->eState = ScenarioStart::kStarted;
    pStart->startModules();
    if (!bSetupRan) {
        lua_pushstring(L, kSetupFailed);
        lua_error(L);
    }
}

namespace {
// szShownName: the name the chunk's errors give the file (default its path).
bool RunChunk(SimHost& host, const char* szPath, const char* szShownName)
{
    lua_State* L = host.gameUI.Lua();
    int nLoaded = 0;
    if (szShownName == nullptr) {
        szShownName = szPath;
        nLoaded = luaL_loadfile(L, szPath);
    } else {
        std::ifstream file(szPath, std::ios::binary);
        const std::string strChunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string strChunkName = std::string("@") + szShownName;
        nLoaded = file ? luaL_loadbuffer(L, strChunk.data(), strChunk.size(), strChunkName.c_str())
                       : (lua_pushfstring(L, "cannot open %s", szShownName), LUA_ERRFILE);
    }
    if (nLoaded != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        if (!IsReportedError(L, -1))
            host.gameUI.ReportLuaError(szShownName, lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// The modules start when the chunk ends if nothing needed them before.
bool FinishStart(SimHost& host, ScenarioStart& start)
{
    lua_State* L = host.gameUI.Lua();
    if (start.eState == ScenarioStart::kPending) {
        lua_pushcfunction(L, [](lua_State* L) {
            StartModules(L, "the end of the scenario");
            return 0;
        });
        if (lua_pcall(L, 0, 0, 0) != 0)
            lua_pop(L, 1);  // setup()'s error, reported
    }
    return !start.bSetupFailed;
}
}  // namespace

namespace {
// Puts a folder's Lua files on the require path, before or after the rest.
void AddToPackagePath(lua_State* L, const std::filesystem::path& folder, bool bFirst)
{
    lua_getglobal(L, "package");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "path");
    const char* szRest = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "";
    if (bFirst)
        lua_pushfstring(L, "%s/?.lua;%s", folder.c_str(), szRest);
    else
        lua_pushfstring(L, "%s;%s/?.lua", szRest, folder.c_str());
    lua_setfield(L, -3, "path");
    lua_pop(L, 2);
}

// A scenario may require the Lua files that stand next to it, wherever the
// run works; they come before any other of the same name.
void PutScenarioFolderFirstOnPackagePath(lua_State* L, const char* szPath)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(szPath, error);
    if (!error)
        AddToPackagePath(L, file.parent_path(), true);
}
}  // namespace

void AddScenarioLibraryFolder(SimHost& host, const char* szFolder)
{
    AddToPackagePath(host.gameUI.Lua(), szFolder, false);
}

bool RunScenarioFile(SimHost& host, const char* szPath)
{
    PutScenarioFolderFirstOnPackagePath(host.gameUI.Lua(), szPath);
    return RunChunk(host, szPath, nullptr);
}

bool RunScenarioFile(SimHost& host, const char* szPath, const std::function<void()>& startModules,
                     const char* szShownName)
{
    lua_State* L = host.gameUI.Lua();
    PutScenarioFolderFirstOnPackagePath(L, szPath);
    ScenarioStart start{host, startModules};
    SetRunningStart(L, &start);
    WatchUndefinedGlobals(L);
    const bool bRan = RunChunk(host, szPath, szShownName);
    const bool bStarted = FinishStart(host, start);
    SetRunningStart(L, nullptr);
    return bRan && bStarted;
}
