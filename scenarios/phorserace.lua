-- The horse race (CreatePHorseRace): the script asks for the race, entering
-- a map of group 18 starts it, the server's progress replies fill the waves,
-- and lua_PHorseRace_GetInfoTable gives them to the race panel.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
end

-- A progress reply of activity 18: wave, then the number of waves (at wave 0)
-- or the seconds to the next wave, then the experience.
local function progress(nWave, nByte, nExp)
    return world.reply(18, string.char(nWave, nByte) .. le(nExp, 4))
end

-- The script's request for the race (send 43 02 12).
lua_PHorseRace_SendActivityReq()

-- Entering map 180001: the race starts, its shortcut bar is shown and the
-- race panel opens (369 1).
host.event(2200, 14, 180001)

-- Wave 0 announces 15 waves and the experience expected of wave 1 (500);
-- wave 1 sets the next wave due in 30 seconds and expects 800 of wave 2.
-- Each refreshes the panel (370 1, 370 2), which reads wave 1 at 500.
host.message(43, progress(0, 15, 500))
host.message(43, progress(1, 30, 800))
local info = lua_PHorseRace_GetInfoTable(2)
print("race wave " .. info.nCurWave .. " of " .. info.nMaxWave .. ", experience " .. info.nNowXP)

-- Leaving the map ends the race and closes the panel (369 2).
host.event(2200, 12, 180001)
