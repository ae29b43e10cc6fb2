-- The survival map (CreateSurvivor): entering a survival map, the countdown
-- that starts the mode, the counts and statistics of the run, and leaving
-- through the confirmation tip.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
    -- Table 36, the stage bars: key 1 reached at status value 10, shortcut
    -- 201, level 1 from 100 points. The module makes a shortcut per bar at start-up.
    host.add_table_record(36, 59, "\1" .. le(10, 2) .. le(201, 2) .. le(0, 2) .. le(1, 2) .. le(111, 4)
        .. le(100, 2) .. string.rep("\0", 12) .. "Bronze")
end

-- Map 120006 is a survival map (maps 6 and 30 of a group): the module enters,
-- and the script's command 0 asks the server to take part (send 43 02 06).
host.event(3500, 103, 0, 120006)
lua_Survivor_Command(0)

-- The server's countdown reply (type 3) starts the mode on the next frame:
-- the survival UI opens (365) and the timer shows 1800 seconds (366). Its i32
-- at byte 3 is the period's start in server seconds, not a duration; -1 (sent
-- here) leaves the full period.
host.message(112, "\3\0\0" .. le(-1 % 2^32, 4) .. "\0")
host.frames(1, 16)

-- The kill counts (type 2) and the statistics (type 1) refresh the panel (368).
host.message(112, "\2\0\0" .. le(9, 4) .. le(4, 4))
host.message(112, "\1\0\0" .. le(150, 2) .. le(50, 2) .. le(0, 2) .. le(0, 2) .. le(0, 4) .. le(0, 4) .. "\0")
local stats = lua_Survivor_GetStageStats()
print("survivor count " .. stats.nCount .. " points " .. stats.nPoints1)

-- Leaving asks first (tip 31312); its first button sends the leave request (112 01 01).
lua_Survivor_Command(1)
host.event(3900, 2, 31312, 1)

-- The next map change leaves the mode; the frame after closes the UI (367).
host.event(3500, 103, 0, 1001)
host.frames(1, 16)
