-- The guardian altar (CreateHuShenTai): the script asks for the activity,
-- a stay on a map of group 26 adds up the experience gained there,
-- lua_HuShenTai_GetInfo shows the gain and the time stayed, and the report
-- the host hands over opens once the report panel is ready.

local world = require("lib.world")

function setup()
    world.panel_tables()
end

-- The server clock, by which the stay is timed.
host.server_time(1700000000)

-- The script's request for the activity (send 43 02 1a).
lua_HuShenTai_SendActivityReq()

-- Entering map 260001 starts a stay: the activity bar shows it (399 14,1,...).
host.enter_map(260001)

-- Experience gains (2600, 1144) are added up while the stay lasts.
host.event(2600, 1144, 1234)

-- The host hands the altar its report: info value 5, flag set.
host.altar_report(5, true)

-- Two hours, five minutes and nine seconds later: gain, info value, hours,
-- minutes, seconds and flag (10 when set).
host.server_time(1700000000 + 2 * 3600 + 5 * 60 + 9)
print("altar info " .. table.concat({lua_HuShenTai_GetInfo()}, ","))

-- The report waits while the report panel is not ready; at the first frame
-- it is, the report dialog opens (355 1), once.
host.frames(1)
host.set("report_ready", 1)
host.frames(2)

-- Leaving the map closes the bar (399 14,0,...) and the dialog (355).
host.leave_map(260001)
