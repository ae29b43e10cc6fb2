#pragma once
#include <initializer_list>
#include <string>
#include "hostsim/SimHost.h"

// What a Lua call gives back, as the scripts see it, for tests.

// All results of a call expression as "a,b,c"; "" when it gave none.
inline std::string LuaResults(SimHost& host, const std::string& strCall)
{
    return host.EvalLua("table.concat({" + strCall + "}, ',')").strText;
}

// The fields of the table a call gives, in the order of the keys, as "a,b,c";
// "nil" when it gave no table, and " (n keys)" added when the table has
// other keys than those named.
inline std::string LuaTableFields(SimHost& host, const std::string& strCall, std::initializer_list<const char*> keys)
{
    std::string strKeys;
    for (const char* szKey : keys)
        strKeys += std::string(strKeys.empty() ? "" : ",") + "'" + szKey + "'";
    return host
        .EvalLua("(function() local t = " + strCall +
                 " if type(t) ~= 'table' then return 'nil' end"
                 " local keys = {" + strKeys + "} local n = 0 for _ in pairs(t) do n = n + 1 end"
                 " local v = {} for i, k in ipairs(keys) do v[i] = tostring(t[k]) end"
                 " local s = table.concat(v, ',') if n ~= #keys then s = s .. ' (' .. n .. ' keys)' end"
                 " return s end)()")
        .strText;
}

