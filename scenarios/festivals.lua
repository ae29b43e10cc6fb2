-- The festival members of CreateOrvanet: the mid-autumn score, the
-- milky-way dating evening on map 3, the anniversary colour game's awards
-- and rounds, and the spring activity on the maps of group 4013 with its
-- totals kept in "Config/Original/SpringAct.dat".

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
    host.set("gid", 4294967303)
    host.set("level", 10)
    -- Table 73: record 3248 holds each spring state's base value (state 3:
    -- 50), record 3242 each level's factor (level 10: 2).
    host.add_table_record(73, 608, le(3248, 4) .. le(0, 4) .. string.rep("\0", 8) .. le(50, 4))
    host.add_table_record(73, 608, le(3242, 4) .. le(0, 4) .. string.rep("\0", 36) .. le(2, 4))
    -- The anniversary game: table 92, record 35, the items its award
    -- buttons need; table 73, record 3249, the reward of each count.
    local items, rewards = "", ""
    for i = 1, 10 do items = items .. le(500 + i, 4) end
    for c = 0, 149 do rewards = rewards .. le(1000 + c, 4) end
    host.add_table_record(92, 42, le(35, 2) .. items)
    host.add_table_record(73, 608, le(3249, 4) .. le(0, 4) .. rewards)
end

-- Mid-autumn: the script asks for the score (112 13 01 27 ...); the reply
-- (category 19, counter 1, item 39) reaches the script (619 1234).
lua_QueryMidAutumnInfo()
host.message(112, "\19\0\0\1" .. le(39, 2) .. "\0\0" .. le(1234, 4))

-- Milky-way dating: on map 3 on a dating evening (2026-08-14 19:30 in
-- China) the next frame opens it: the evening overlay follows the player
-- and the star effect comes and goes.
host.set("map", 3)
host.server_time(1786707000)
host.frames(1, 100)
host.frames(60, 100)
host.set("map", 4)  -- leaving the map closes it on a later check
host.frames(50, 100)

-- Spring activity: the role data loads the stored totals; on map 40130001
-- the state of activity 117 (3) shows its value, 50 x 2 (612 1,3,100,0),
-- and every gain adds to the total.
host.server_time(1360000000)
host.message(3, "\0")
host.enter_map(40130001)
host.message(112, world.activity_reply(117, 3))
host.event(2600, 1144, 25)
host.event(2600, 1144, 15)
-- The total is written to the file when the core is released on the map,
-- after this scenario ends.

-- Anniversary colour game: the script asks for the awards (112 02 7c 00
-- 02); the reply (activity 124) marks buttons 0 and 1 claimed (618).
lua_QueryAwards(-1)
host.message(112, world.activity_reply(124, 2, le(3, 4)))
print("award buttons " .. lua_GetButtonStat(0) .. "," .. lua_GetButtonStat(1) .. "," .. lua_GetButtonStat(2))
-- A game phase polls once a second (112 18 02); the round reply (category
-- 24, sub-type 1) tells the script the count and the values (617).
lua_BeginMind(0)
host.frames(2, 1000)
host.message(112, "\24\0\0\1" .. le(1, 4) .. le(3, 4) .. le(1, 4) .. le(2, 4) .. le(3, 4))
