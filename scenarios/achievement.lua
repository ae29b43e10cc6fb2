-- The achievement points (CreateVelmark): the server's points block
-- (message 61), the growth tip when the points rise, and the values the
-- script reads through lua_Achieve_GetHonorData.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
end

-- The 84-byte block: 21 counters, the points A at 0 and B at 8.
local function block(nA, nB)
    local s = le(nA, 4) .. le(2, 4) .. le(nB, 4)
    for i = 4, 21 do s = s .. le(i, 4) end
    return s
end

-- Each block is stored and announced to the script (343); a block that
-- raises the points shows one growth tip first: 55216 for points A (here
-- from nothing to 10), 55217 for points B (from 20 to 25).
host.message(61, block(10, 20))
host.message(61, block(10, 25))

-- The script reads the common values and the eight of group 1.
local honor = lua_Achieve_GetHonorData(1)
print("points " .. honor.nPointA .. " / " .. honor.nPointB .. ", group 1 first item " .. honor.nItem1)
