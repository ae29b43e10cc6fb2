-- The default road through the stand-in host. setup() runs before any module
-- exists; the modules are created and initialised at the first host call
-- below it and released after the scenario.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
  world.panel_tables()
end

-- The server clock: 2012-07-19 10:30:15 in China.
host.server_time(1342665015)

-- The core: entering an instance map asks for the personal world (43 08);
-- a monster-free frame posts nothing; a countdown is shown and refreshed;
-- the evaluation count gets its tip; leaving clears the map group.
host.enter_map(40050001)
host.frames(1, 16)
host.message(118, "\0\0\1\1" .. string.char(30, 0, 0, 0) .. string.rep("\0", 73))
host.frames(70, 16)
host.tip(1207, 0)
host.leave_map(40050001)

-- A customized message reported as sent shows its tip and plays its effect
-- on the player; the script resets the personal-world timer.
host.message(160, world.reply(1))
lua_PWorld_ReSetPWorldTimer()

-- The brick dig, the road of one request: the script opens the dialog, the
-- info reply arrives, the script chooses the silver hammer and digs, the
-- reply comes back to the script's OnBrickDig, and the last dig clears the
-- wall, whose animation plays over the next frames.
local function mask(bricks)
    local n = 0
    for _, b in ipairs(bricks) do n = n + 2 ^ b end
    return n
end
local function reply(op) return world.activity_reply(136, op) end

host.image_size("Res\\UIRes\\Activities\\BrickDig\\brick.gsa", 50, 50)  -- cells of 65 x 50
-- Table 89 names zone 3, server 7, which the server list's row shows.
host.add_table_record(89, 66, "\3\7" .. text("Eastern Reaches", 32) .. text("Harbor of Lights", 32))

function OnBrickDig(...)
    print("script OnBrickDig " .. table.concat({...}, ","))
end

-- Opening the dialog asks for the wall (send 112 02 88 00 01), tells the
-- script it is shown (621 0,10) and asks for the prestige (send 15 1f 01).
lua_OnShowBrickDigDlg(1)
-- The server's rank list is the one shown; it has no rows yet (621 1,0,0,0).
lua_SetDigRankType(2)
-- The info reply: bricks 0, 4, 8, 12 and 13 dug, score 120, three silver
-- hammers (621 2,0,3,0,0), award 0 exchanged; the dialog is shown again
-- (621 0,10) and both rank lists are asked for (send 112 02 88 00 05 01,
-- then 05 02).
host.message(112, reply(1) .. le(mask({0, 4, 8, 12, 13}), 8) .. le(120, 4)
    .. "\1" .. le(3, 4) .. "\0" .. "\2" .. le(0, 4) .. "\0" .. le(1, 4) .. "\0")
-- The server's rank list: one row, Digger's 900 on zone 3, server 7
-- (621 1,1,120,0: one row, the own score 120).
host.message(112, reply(5) .. "\2\1" .. le(900, 4) .. string.rep("\0", 12) .. le(4242, 8) .. le(3, 4) .. le(7, 4)
    .. string.rep("\0", 9) .. text("Digger", 64))

-- The silver hammer in hand (nothing crosses), a dig at brick 14 goes out
-- (send 112 02 88 00 02 01 0e).
lua_DoBrickOp(1)
lua_DoDig(2 * 65 + 10, 3 * 50 + 10)
-- Its reply: two silver hammers left (621 2,0,2,0,0), brick 14 dug, the
-- rank lists asked for again.
host.message(112, reply(2) .. "\1" .. le(2, 4) .. le(mask({0, 4, 8, 12, 13, 14}), 8) .. le(130, 4))
-- The last brick, 15 (send 112 02 88 00 02 01 0f); its reply, an empty wall,
-- leaves one hammer (621 2,0,1,0,0) and starts the wall's clearing
-- (effect play TX60_31184.eff as 4).
lua_DoDig(3 * 65 + 10, 3 * 50 + 10)
host.message(112, reply(2) .. "\1" .. le(1, 4) .. le(0, 8) .. le(150, 4))
-- A dig while the wall comes down sends nothing; over the next frames the
-- clearing's two effects play and end (effect remove 4, play as 5, remove 5).
lua_DoDig(10, 10)
host.frames(22, 100)
-- On the fresh wall a dig at brick 0 goes out (send 112 02 88 00 02 01).
lua_DoDig(10, 10)

-- The dialog as the UI draws it where its layout puts the widgets: the wall
-- (four cells of 65 x 50 a row), a rank row, an award slot (greyed over,
-- exchanged) and its tip (the awards' table is read at init, before this
-- runs: item type 0).
host.window_rect("widget.1944", 380, 220, 260, 200)
host.draw(1944, 0)
world.draw_row(1945, 0, 660, 226, 170, 22)
host.window_rect("widget.1946", 392, 448, 36, 36)
host.draw(1946, 0)
host.tip(1946, 0)
