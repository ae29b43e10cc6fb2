-- The finance plan (CFinancePlan, a member of CreateOrvanet): its page
-- windows from the script's globals, a plan bought and its rebate periods,
-- and the purchase news kept in "Config/Original/FinancePlan.db".

local world = require("lib.world")
local le, text = world.le, world.text

-- A counter reply of activity 109 (message 112, category 19): (id, value) pairs.
local function counters(pairs_)
    local s = "\19\0\0\2" .. le(109, 2) .. string.char(#pairs_)
    for _, p in ipairs(pairs_) do s = s .. string.char(p[1]) .. le(p[2], 4) end
    return s
end

function setup()
    world.panel_tables()
    -- The page windows the script gives as YYMMDDhhmm numbers: purchase from
    -- 2012-12-01, rebates from 12-10 to 12-24 in seven periods of two days.
    gFPBuyPageStartTime = 1212010000
    gFPGetBounsPageStartTime = 1212100000
    gFPGetBounsPageEndTime = 1212240000
    gFPCelebrityPageStartTime = 1212260000
    gFPCelebrityPageEndTime = 1212280000
    gFPPhase1StartTime = 1212120000
    gFPPhase2StartTime = 1212140000
    gFPPhase3StartTime = 1212160000
    gFPPhase4StartTime = 1212180000
    gFPPhase5StartTime = 1212200000
    gFPPhase6StartTime = 1212220000
    host.server_time(1355198400)  -- 2012-12-11 12:00 in China: the first period
    host.item_name(20747562, "Plan three ticket")
end

-- The counters say plan 3 was bought (counter 3 = 1): the plan is made, its
-- rebates are asked for (112 13 02 6d 00 01 08 ...) and the page told (547 2).
host.message(112, counters({{3, 1}}))

-- The rebate counter of plan 3 (counter 8) marks the periods claimed; the
-- script reads the first entry: ticket, period, rebate, dates, claimable.
host.message(112, counters({{8, 5}}))
local info = lua_GetBounsItemInfo(0)
print("rebate " .. info.Tpye .. " period " .. info.times .. " " .. info.timeInterval .. " claimable " .. info.canGet)

-- Another player's purchase (system tip 46197 of message 32) becomes a news
-- line (549), kept in the file when the core is released.
host.message(32, text(le(27, 2), 47) .. le(46197, 4) .. "\0\0" .. "Alice 2 20747562" .. "\0")
