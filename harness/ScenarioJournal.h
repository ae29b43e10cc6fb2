#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "hostsim/SimHost.h"

// The calls a scenario made into the modules, with the host's clocks at each:
// the modules' Lua functions it called and the host functions that reach the
// modules (events, messages, frames, maps, draws and tips). Replayed on
// modules created afresh in the same host, they bring the modules back to the
// state the scenario left them in, without running the scenario again.
//
// Kept as they were: arguments that are nil, booleans, numbers or texts (any
// other value replays as nil). Not kept: calls the modules' UI events caused
// inside a script handler (a quiet host runs no handler, so none happen on a
// replay either), and the host values the scenario set (they keep their last
// value, which the re-created modules read from the start).
class ScenarioJournal
{
public:
    // From now on keeps every call the scenario makes at its top level; the
    // clocks now are those the re-created modules are initialised at.
    void Start(SimHost& host);
    // Puts the functions back as they were; the clocks now are those a replay leaves.
    void Stop(SimHost& host);

    // Sets the clocks the modules were initialised at.
    void RewindClocks(SimHost& host) const;
    // Makes every kept call again, each at its own clocks, then sets the clocks Stop saw.
    void Replay(SimHost& host) const;

    // The widget cells the scenario drew, in the order first drawn, each once.
    std::vector<std::pair<int, int>> DrawnCells() const;
    size_t CallCount() const { return m_calls.size(); }

private:
    struct Call
    {
        std::string strName;
        bool bHostFunction;
        std::vector<LuaArg> args;
        uint32_t uTick;
        int64_t nServerTime;
    };
    struct Wrapped
    {
        std::string strName;
        bool bHostFunction;
    };

    static int CallKept(lua_State* L);
    void Wrap(lua_State* L, const std::string& strName, bool bHostFunction);
    void Keep(lua_State* L, const std::string& strName, bool bHostFunction, int nArgs);

    SimHost* m_pHost = nullptr;
    int m_nDepth = 0;
    std::vector<Call> m_calls;
    std::vector<Wrapped> m_wrapped;
    uint32_t m_uStartTick = 0;
    int64_t m_nStartServerTime = 0;
    uint32_t m_uStopTick = 0;
    int64_t m_nStopServerTime = 0;
};
