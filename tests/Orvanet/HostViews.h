#pragma once
#include <initializer_list>
#include <string>
#include <vector>
#include "hostsim/SimHost.h"

// What crossed the host boundary, as text for tests.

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

// The UI events fired so far as "<id> <arguments>".
inline std::vector<std::string> UIEventLines(const SimHost& host)
{
    std::vector<std::string> lines;
    for (const FiredUIEvent& ui : host.recorder.ui)
        lines.push_back(std::to_string(ui.nId) + " " + ui.strText);
    return lines;
}
