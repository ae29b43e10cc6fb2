-- The four-dice gathering (CreateSiZiLianZhu): a stay on a map of group 997
-- adds up the experience gained there; the points notice buys stay time;
-- the end code shows the report.

local world = require("lib.world")

function setup()
    world.panel_tables()
end

-- The server clock, by which the stay is timed.
host.server_time(1700000000)

-- Entering map 9970001 starts a stay: the gain dialog opens (233).
host.enter_map(9970001)

-- Experience gains (2600, 1144) are added up while the stay lasts.
host.event(2600, 1144, 100)
host.event(2600, 1144, 23)

-- The points notice (message 155, type 5, sub 2, tag 42) sets the points:
-- 150 points buy 16 minutes.
host.message(155, "\5\2" .. "\42\0\0\0" .. "\150\0\0\0")
print("minutes, seconds, points: " .. table.concat({lua_GetSiZiLianZhuCurPoint()}, ","))
print("gain report: " .. table.concat({lua_GetSiZiLianZhuReport()}, ","))

-- The server's end code 31309 (message 43) shows the report (235) and closes the dialog.
host.message(43, "\77\122")
