/*
 * Tests the Lua sweep against the probe plug-in: it lists the registered functions in registration
 * order, checks how many calls a sweep makes, and checks that it counts Lua errors.
 */
#include <gtest/gtest.h>

#include "ProbeHarness.h"
#include "harness/LuaSweep.h"
#include "harness/ModuleHarness.h"

namespace {

class LuaSweepTest : public HostTest
{
protected:
    void SetUp() override { SetUpAllModules(host, ProbePlugin()); }
};

TEST_F(LuaSweepTest, FindsEveryFunctionTheModulesRegisteredInRegistrationOrder)
{
    EXPECT_EQ(RegisteredLuaFunctions(host),
              (std::vector<std::string>{"lua_ProbeMessages", "lua_ProbeLuaCalls", "lua_ProbeAddValue"}));
}

TEST_F(LuaSweepTest, CallsEachFunctionBareAndWithEveryHostileValueAtEveryPosition)
{
    // Errors the default scenario already raised are the baseline the sweep must not add to.
    const int nScenarioErrors = host.gameUI.LuaErrors();  // the default scenario expects the core
    int nCalls = 0;
    for (const std::string& strName : RegisteredLuaFunctions(host)) {
        const LuaSweepResult result = SweepLuaFunction(host, strName);
        // One bare call, plus seven hostile values at each of kSweepPositions + 1 positions.
        EXPECT_EQ(result.nCalls, 1 + 7 * (kSweepPositions + 1)) << strName;
        EXPECT_EQ(result.nLuaErrors, 0) << strName;
        nCalls += result.nCalls;
    }
    // Every call reached the probe: its own count, taken by one more call.
    EXPECT_EQ(host.CallLua("lua_ProbeLuaCalls").dNumber, nCalls + 1);
    EXPECT_EQ(host.gameUI.LuaErrors(), nScenarioErrors);
}

TEST_F(LuaSweepTest, CountsTheLuaErrorsAFunctionRaises)
{
    host.RunLua("function lua_Raises() error('no') end");
    const LuaSweepResult result = SweepLuaFunction(host, "lua_Raises");
    // lua_Raises fails on every call, so each call is counted as an error.
    EXPECT_EQ(result.nLuaErrors, result.nCalls);
}

}  // namespace
