-- The activity panel (CreateMon4Act): the player sets an alarm three
-- minutes ahead; it reminds three times, five minutes apart, and each
-- reminder dialog is closed a frame after it opens. The alarms are kept in
-- "Config/Original/Alarm.dat" of the run's working folder.

local world = require("lib.world")

function setup()
    world.panel_tables()
end

local start = 1715738400  -- Wednesday 2024-05-15, 10:00 in China
host.server_time(start)
host.message(3, "")   -- role data: the alarm list and its file are made
host.frames(1, 2000)  -- the first update starts the 2000 ms gate

local open = false
local reminders = 0
function OnAlarmEvent(kind, slot, serial, text, text2)
  if kind == 1 then
    reminders = reminders + 1
    open = true
  end
end

-- Today, three minutes from now, as the panel's add button sends it.
local now = lua_Mon4Act_AlarmCommand(1)
local days = {0, 0, 0, 0, 0, 0, 0}
days[now.nWDay + 1] = 1
lua_Mon4Act_AlarmCommand(6, days[1], days[2], days[3], days[4], days[5], days[6], days[7],
                         now.nHour, now.nMin + 3, "Boss")

for second = 2, 20 * 60, 2 do
  host.server_time(start + second)
  host.frames(1, 2000)
  if open then
    open = false
    lua_Mon4Act_AlarmCommand(7)
  end
end
print("reminders " .. reminders)
