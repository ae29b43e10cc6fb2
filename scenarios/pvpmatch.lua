-- PVP five-against-five matching (a member of CreateOrvanet): the
-- matching dialog driven by the server's replies on message 49, the enter
-- countdown, entering the battle and cancelling.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
end

-- A reply of message 49: result 0, the subtype, then its data.
local reply = world.reply

-- Matching has started (subtype 6): the dialog shows it (560 true).
host.message(49, reply(6))

-- A battle is found (subtype 8, its GID): the invitation opens (561); the
-- enter countdown (subtype 9: 100 seconds) shows with its tip (566).
host.message(49, reply(8, le(4294967297, 8)))
host.message(49, reply(9, le(100, 4)))

-- The script enters the battle with its GID (49 09 01 00 00 00 01).
lua_PVPEnterMap("4294967297")

-- The battle's scores (subtype 11: two 16-bit and two 8-bit values) go to
-- the score panel (562 -1, 2, -2, 7).
host.message(49, reply(11, "\255\255\2\0\254\7"))

-- Cancelling sends 49 07; the server's answer (subtype 7) closes the
-- matching (560 false) with its tip.
lua_PVPCancelMatch()
host.message(49, reply(7))
