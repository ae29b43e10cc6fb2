-- The New-Year members of CreateOrvanet: the climb (stages 40 to 59) with
-- its polling and the bouncing die, and the prayer tree's 16-cell wheel
-- laid out around the server's prize from the candidates of table 78.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
    -- Table 1: NPC 31415 (link id 7788), whom the die's landing tip names.
    host.add_table_record(1, 172, text(le(31415, 4) .. le(0, 4) .. le(7788, 4), 66) .. "Old Tan")
    -- Table 78, record 705004: the prayer wheel's candidates, items 100 to 115.
    local candidates = ""
    for i = 0, 15 do candidates = candidates .. le(100 + i, 4) .. "\1" end
    host.add_table_record(78, 165, le(705004, 4) .. "\0" .. candidates)
end

-- The climb: stage 45 (event 3500, 101) asks for the climb (112 02 51)
-- and shows it (224 1); the reply of activity 81 sets the value the frames
-- count up (225 6, ...), asked for again every five seconds.
host.event(3500, 101, 0, 45)
host.frames(1, 1500)
host.message(112, text("\4\0\0" .. le(81, 2) .. le(100, 4) .. le(2, 2), 11))
host.frames(4, 1500)

-- A roll (message 117, sub-type 6): die 4 towards NPC 31415 on square 3.
-- The die bounces ten times, shows its landing tip (tiplink 55209: the
-- die, the square's name and its errand; the tip's link, which the line
-- does not show, names the NPC) for five seconds, then its window closes.
host.message(117, world.reply(6, "\4" .. le(31415, 4) .. "\3"))
host.frames(100, 100)
-- Stage 0 is outside the climb: it hides it (224 0) and stops the polling.
host.event(3500, 101, 0, 0)

-- The prayer tree: buying three prayers goes through the second sender
-- (send-kind 10 15 30 02 03 ...); the server's prize (message 15, type 3)
-- lays out the wheel and opens the dialog (540 1).
lua_BuyPrayTimes(3)
host.message(15, text("\48\0\0\3" .. le(9000, 4), 10253))  -- the channel's code (0) at byte 10251
-- The script's parameters and states spin the wheel and slow it down
-- until it stops on the prize (541 ...,6).
lua_SetNewYearPrayLuckdrawParam(300, 50, 60, 10, 10, 10, 1000, 0, 0, 0)
lua_SetNewYearPrayLuckdrawState(3)
lua_SetNewYearPrayLuckdrawState(5)
host.frames(120, 100)
-- The player points at the wheel: the cell it stopped on shows the prize's
-- tip (slottip 1680 7 item 9000), as does cell 16, the prize's own once the
-- wheel has stopped; a neighbour shows its own candidate (slottip 1680 8
-- item 106). The wheel answers no has-tip question: its tips are its texts.
host.tip(1680, 7)
host.tip(1680, 16)
host.tip(1680, 8)
