-- The chaos battlefield (a member of CreateOrvanet): the queue, entering
-- the battlefield on map group 4010, the battle information asked for every
-- five seconds, the scores, and the result.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
end

-- A battlefield reply (message 62): result 0, the reply type and its payload.
local reply = world.reply

-- The server clock, and the player's camp.
host.server_time(1700000000)
host.attr(109, 4)  -- the player's camp: the red team

-- The script queues (62 01); the server confirms the queue (594 1) and
-- offers battle 4294967297 (594 1, '4294967297'), which the script enters.
lua_AskForEnterPWorld_ChaosBattle()
host.message(62, reply(1))
host.message(62, reply(3, le(4294967297, 8)))
lua_EnterXosBattle("4294967297")

-- On the battlefield (map 40100001) the scores start again (594 0) and the
-- battle information is asked for every five seconds (62 07).
host.enter_map(40100001)
host.frames(60, 100)

-- The battle information (type 7): one red player at (120, 80), team
-- scores 100 to 120 and the own side's score row; the scores (type 6).
local info = text("\1" .. text("Player", 32) .. le(120, 4) .. le(80, 4), 2001) .. le(100, 2)
    .. "\1" .. text("Player", 32) .. le(40, 2)
info = text(info, 2684) .. le(120, 2)
host.message(62, reply(7, text(info, 3368)))
host.message(62, reply(6, le(40, 2) .. le(100, 2)))

-- The result (type 9, a 1704-byte block per team): red won with Player's
-- 40 points; both lists are filled (595) and the countdown stops (596).
local red = "\1" .. le(0, 2) .. "\1" .. text("Player", 32) .. le(40, 2)
local blue = "\2" .. le(0, 2) .. "\0"
host.message(62, reply(9, text(red, 1704) .. text(blue, 1704)))

-- Leaving the battlefield stops the refresh (598).
host.leave_map(40100001)
