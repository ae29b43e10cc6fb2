-- The master-and-apprentice gathering (CreateShiTuTongLe): a stay on a map
-- of group 29 adds up the experience gained there until the end code.

local world = require("lib.world")

function setup()
    world.panel_tables()
end

-- The server clock, by which the stay is timed.
host.server_time(1700000000)

-- Entering map 290001 starts a stay: the gain dialog opens (236 1).
host.enter_map(290001)

-- Experience gains (2600, 1144) are added up; a loss is not.
host.event(2600, 1144, 500)
host.event(2600, 1144, -40)
host.event(2600, 1144, 250)
print("gain " .. lua_GetShiTuTongLeCurGain())

-- The server's end code 31448 (message 43) closes the dialog (236 0).
host.message(43, "\216\122")
