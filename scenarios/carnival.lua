-- The carnival dice duel (CCarnival, a member of CreateOrvanet): the points
-- from the server, a duel picked by the script, the opponent, and the own
-- throw that tumbles, lands after 3 seconds and asks for the dice again.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
end

-- A reply of activity 123 (message 112): operation, then its payload.
local function reply(nOp, payload) return world.activity_reply(123, nOp, payload) end

-- The player's GID, 77, which the own throws carry.
host.set("gid", 77)

-- The points and coupons (operation 5): 5 points pay for a duel.
host.message(112, reply(5, le(5, 4) .. le(0, 4)))

-- The script joins a duel of type 2 against nobody in particular (112 02 7b 00 01 02).
lua_ChosePKType(2, "0")

-- The server names the opponent Bob (operation 10): the duel dialog opens
-- (157) and the points are asked for (112 02 7b 00 06, then the type byte
-- the join left in the send buffer).
host.message(112, reply(10, text(le(4294967301, 8) .. "Bob", 40) .. "\3"))

-- The own throw of round 1 (operation 3): the dice tumble (153, 162), land
-- after 3 seconds with their total 21 (158, 162), and 10 seconds later the
-- dice are asked for again (112 02 7b 00 03 02).
host.message(112, reply(3, text("\1\0" .. le(77, 8) .. "\1\2\3\4\5\6", 49)))
host.frames(30, 100)
host.frames(101, 100)
