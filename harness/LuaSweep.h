#pragma once
#include <string>
#include <vector>

class SimHost;

// Argument positions tried when a function's arity is unknown: up to four
// arguments, and one more.
constexpr int kSweepPositions = 5;

struct LuaSweepResult
{
    int nCalls = 0;
    int nLuaErrors = 0;  // raised by the function; counted, not a failure
};

// The Lua C functions the loaded modules registered, module by module in
// load order and in registration order within a module.
std::vector<std::string> RegisteredLuaFunctions(const SimHost& host);

// Calls the global function as a script would: with no argument; with each
// hostile value (nil, a table, a huge number, a negative number, NaN, a long
// text, a text of format directives) at each position up to kSweepPositions,
// the positions before it holding 1; and with that value at every position.
// One frame runs afterwards, so stored arguments reach the update too.
LuaSweepResult SweepLuaFunction(SimHost& host, const std::string& strName);
