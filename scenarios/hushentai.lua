-- The guardian altar (CreateHuShenTai): the script asks for the activity,
-- a stay on a map of group 26 adds up the experience gained there, and
-- lua_HuShenTai_GetInfo shows the gain and the time stayed.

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

-- Two hours, five minutes and nine seconds later: gain, info value, hours,
-- minutes, seconds and flag.
host.server_time(1700000000 + 2 * 3600 + 5 * 60 + 9)
print("altar info " .. table.concat({lua_HuShenTai_GetInfo()}, ","))

-- Leaving the map closes the bar (399 14,0,...) and the dialog (355).
host.leave_map(260001)
