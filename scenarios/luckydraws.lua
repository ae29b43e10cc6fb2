-- The lucky draws of CreateOrvanet: the first-day draw with its scrolling
-- prize strip (widget 1671) and the recharge lucky draw with its history
-- list (widget 1682) and wheel.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
    -- Table 78, record 700607: the first-day prizes, items 501, 502 and 503.
    host.add_table_record(78, 165, le(700607, 4) .. "\0" .. le(501, 4) .. "\0" .. le(502, 4) .. "\0" .. le(503, 4))
end

-- First-day draw: the script starts the strip, which speeds up for two
-- seconds; the prize (message 117, type 5: item 503) stops it there (511).
lua_FirstDayPrizeShow(1)
host.frames(5, 100)
host.message(117, world.reply(5, le(503, 4)))
host.frames(16, 100)
-- The strip as the UI draws it, and the prize's tip.
host.window_rect("widget.1671", 410, 300, 204, 40)
host.draw(1671, 0)
print("first-day prize: " .. host.tip(1671, 0))

-- Recharge lucky draw: the button sets the wheel going; the history reply
-- (message 15, channel 47, type 1) lists two draws (542, 543, tip 24903).
lua_StartRechargeLuckyDrawClickBtn(1)
local history = "\2" .. le(1700000000, 4) .. le(1000, 4) .. "\15" .. le(1700003600, 4) .. le(1005, 4) .. "\15"
host.message(15, text("\47\0\0\1" .. text(history, 46) .. le(77, 4) .. "\1", 10253))
-- The history list as the UI draws it, newest first.
world.draw_row(1682, 0, 318, 236, 390, 22)
world.draw_row(1682, 1, 318, 236, 390, 22)

-- A draw request (15 2f 02) and its result (type 2): 300 gold won (543 ...).
lua_StartRechargeLuckyDrawClickBtn(2)
host.message(15, text("\47\0\0\2" .. le(300, 4) .. le(5, 4) .. "\3", 10253))
-- The wheel as the UI draws it (cell 1000, a square beside the list): the
-- result's effect follows its centre.
host.window_rect("widget.1682", 560, 300, 180, 180)
host.draw(1682, 1000)
