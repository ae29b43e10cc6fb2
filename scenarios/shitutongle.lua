-- The master-and-apprentice gathering (CreateShiTuTongLe): a stay on a map
-- of group 29 adds up the experience gained there until the end code.

function setup()
    -- The activity panel's NPC, period, question and alarm tables, which it
    -- reads at start-up (empty ones do here).
    host.add_table(1, 172)
    host.add_table(97, 108)
    host.add_table(72, 56)
    host.add_table(104, 161)
end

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
