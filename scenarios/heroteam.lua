-- The hero personal-world team set-up (CHeroPWorldTeam, a member of
-- CreateOrvanet): the locks form, a picture locked by the script, the start
-- request, and the picture wheel that slows down and stops on the
-- server's pick.

local world = require("lib.world")

function setup()
    world.panel_tables()
    -- The player's team: two mates.
    host.team_mate(11, "Ayla", 60, true)
    host.team_mate(12, "Bren", 58, false)
end

-- A personal-world reply (message 43): result 0, the reply type and its payload.
local reply = world.reply

-- The script asks for the mates: each takes a slot with its locked
-- picture, -1 while it has none (149 'Ayla', -1 , 'Bren', -1 , ...).
lua_UpdateTeamMateInfo()

-- The lock state (type 28): with none of the seven locks taken the form
-- opens (148 3, 148 2, 148 1 ,...); the value after the 1 says whether the
-- player may choose the setting: 0 here, as the team lists only the mates
-- among those who may.
host.message(43, reply(28, "\0\0\0\0"))

-- The script locks picture 3 (43 0d 03) and starts (43 0e).
lua_LockSelect(3)
lua_StartPWorld()

-- The server's pick (type 29): the wheel turns through its five pictures
-- (150 ...), slows down step by step and stops about seven seconds later
-- (150 2 ,1).
host.message(43, reply(29, "\7"))
host.frames(1050, 10)
