-- The demon challenge (CreatePChallengeDemons): the script asks for the
-- challenge, entering a map of group 24 resets its progress, the server's
-- progress replies fill the waves, and lua_PChallengeDemons_GetInfoTable gives
-- them to the challenge panel.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
end

-- A progress reply of activity 19: wave, experience, value (at wave 0 the
-- number of waves, at wave 100 the deaths).
local function progress(nWave, nExp, nValue)
    return world.reply(19, string.char(nWave) .. le(nExp, 4) .. le(nValue, 4))
end

-- The script's request for the challenge (send 43 02 18).
lua_PChallengeDemons_SendActivityReq()

-- Entering map 240001 opens the challenge panel (406 1).
host.event(2200, 14, 240001)

-- Wave 0 sets two waves; waves 1 and 2 refresh the panel (407 1, 407 2);
-- wave 100 ends the challenge with the deaths (407 3).
host.message(43, progress(0, 100, 2))
host.message(43, progress(1, 200, 5))
host.message(43, progress(2, 300, 6))
host.message(43, progress(100, 0, 4))
local info = lua_PChallengeDemons_GetInfoTable(1)
print("demons wave " .. info.nCurWave .. " of " .. info.nMaxWave .. ", deaths " .. info.nCurDiedTimes)

-- Leaving the map closes the panel (406 2).
host.event(2200, 12, 240001)
