-- What the shipped scenarios build their bodies and host tables with:
-- local world = require("lib.world")
local world = {}

-- A whole number as nBytes little-endian bytes; a negative one as two's
-- complement.
function world.le(nValue, nBytes)
    local s = ""
    for _ = 1, nBytes do
        s = s .. string.char(nValue % 256)
        nValue = math.floor(nValue / 256)
    end
    return s
end

-- A fixed-width text: s followed by zero bytes up to nWidth.
function world.text(s, nWidth) return s .. string.rep("\0", nWidth - #s) end

-- The activity panel reads its NPC, period, question and alarm tables at
-- start-up; empty ones do unless a scenario adds records to them.
function world.panel_tables()
    host.add_table(1, 172)
    host.add_table(97, 108)
    host.add_table(72, 56)
    host.add_table(104, 161)
end

-- The host draws a list row by row, each row in its own rectangle: row
-- number nRow (from 0) of a list at (nX, nY), rows nHeight high, through the
-- widget's draw callbacks; what they answered.
function world.draw_row(nWidget, nRow, nX, nY, nWidth, nHeight)
    host.window_rect("widget." .. nWidget, nX, nY + nRow * nHeight, nWidth, nHeight)
    return host.draw(nWidget, nRow)
end

-- A reply body of result 0 (two zero bytes): its type, then its payload.
function world.reply(nType, payload) return "\0\0" .. string.char(nType) .. (payload or "") end

-- A reply of an activity (message 112): category 4, result 0, the activity,
-- the operation, then its payload.
function world.activity_reply(nActivity, nOp, payload)
    return "\4\0\0" .. world.le(nActivity, 2) .. string.char(nOp) .. (payload or "")
end

return world
