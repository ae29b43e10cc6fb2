-- The harvest and world-cup panel (CreatePBufActivities): the experience
-- tally of map group 25 against the server's target, a harvest report with
-- its reward items drawn in widget 1402, and the group-38 countdown.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
    -- Table 2, the item names the harvest report shows: item 501 is "Apple".
    host.add_table_record(2, 41, le(501, 4) .. "\0\0\0\0\0" .. "Apple")
end

-- On map 250001 (group 25) every experience gain adds to the tally, shown
-- on the panel (399 12, ...).
host.enter_map(250001)
host.event(2600, 1144, 500)

-- The server's notice (message 155, type 4) announces the target 1000 and
-- adds 200 done elsewhere: the panel shows 700 of 1000 (399 4, ...).
host.message(155, text("\4\1" .. le(1000, 4), 22) .. "\1" .. le(200, 4) .. "\0\0\0\0")
host.leave_map(250001)

-- A harvest report (message 43, kind 22): three apples worth 10, and five of
-- reward item 7001, made as an item object for widget 1402.
local report = text("\1" .. le(501, 4) .. "\3" .. le(10, 4), 82) .. "\1" .. le(7001, 4) .. "\5"
host.message(43, world.reply(22, text(report, 119)))
local harvest = lua_HaverstGetReport()
print("harvest " .. harvest.szItem0 .. " total " .. harvest.nTotal)

-- The reward cell as the UI draws it, and its tip.
host.window_rect("widget.1402", 452, 420, 36, 36)
host.draw(1402, 0)
host.tip(1402, 0)

-- On map 380001 (group 38) a three-minute countdown runs frame by frame (399 2, ...).
host.enter_map(380001)
host.frames(3, 1000)
host.leave_map(380001)
