-- The general activity object (CPWorldActivity, a member of CreateOrvanet):
-- the experience of a stay counted per map group, the tower report when it
-- arrives, and the Diyan run with its serial count.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
end

-- A personal-world message (message 43): result 0, type, then its data.
local pworld = world.reply

-- The server clock, by which the tower run is timed.
host.server_time(1000000)

-- A tower map (group 13): the stay is announced (463 13,130001) and every
-- experience gain adds up (557).
host.enter_map(130001)
host.event(2600, 1144, 500)
host.event(2600, 1144, 100)

-- The tower report (type 17) opens the report dialog a frame later (352 1);
-- the script reads the run's gain and time.
host.message(43, pworld(17, le(0, 4) .. le(3, 4)))
host.frames(3, 16)
host.server_time(1000000 + 59)
print("tower gain " .. table.concat({lua_GetActivityGainB()}, ","))
host.leave_map(130001)

-- On a Diyan map the run's data (type 25) is shown (465) and opens the
-- serial dialog (375 1), whose count grows as it is painted (control 78) and
-- which closes three seconds later (375 0).
host.enter_map(9950001)
host.message(43, pworld(25, le(3, 2) .. le(12, 2) .. le(345, 4)))
host.frames(1, 16)
host.window_rect("widget.78", 432, 160, 160, 100)  -- the serial dialog's count, top centre
host.paint(78)
host.frames(1, 2984)
print("diyan report " .. table.concat({SC_GetDiyanReport()}, ","))
host.leave_map(9950001)
