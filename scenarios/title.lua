-- The title tab (CreateVelmark): the title table read at start-up, the
-- server's list of owned titles, a category listed for the script, wearing
-- a title and gaining a new one.

local world = require("lib.world")
local le, text = world.le, world.text

-- A record of "ResBin\Title\title_config.bin" (1234 bytes): id, listed,
-- available, category at 109, name at 114, the opened text at 146 and the
-- points at 1194.
local function title(nId, nCategory, szName)
    local record = text(le(nId, 2) .. "\1\1", 109) .. string.char(nCategory) .. le(0, 4)
    record = text(text(record .. szName, 146) .. szName .. " of the realm", 1194) .. le(10, 2)
    return text(record, 1234)
end

function setup()
    world.panel_tables()
    host.server_time(1342836000)  -- 2012-07-21 10:00 in China
    host.add_record("ResBin\\Title\\title_config.bin", 1234, title(3, 2, "Wanderer"))
    host.add_record("ResBin\\Title\\title_config.bin", 1234, title(5, 2, "Pathfinder"))
    host.add_record("ResBin\\Title\\title_config.bin", 1234, title(7, 2, "Warden"))
end

-- The script receives the list items through OnSetTitleItemData (id, index, kind).
function OnSetTitleItemData(id, index, kind)
    print("title item " .. id .. " at " .. index .. " kind " .. kind)
end

-- The server's full list (message 108, operation 1): title 7 worn, titles
-- 3 and 7 owned.
host.message(108, text("\0\0" .. le(1, 4) .. le(7, 2), 12) .. le(2, 4)
    .. le(3, 2) .. le(1342700000, 4) .. le(7, 2) .. le(1342600000, 4) .. string.rep("\0", 3051 - 28))

-- The script opens category 2: the worn title, then the owned, then the others.
lua_Title_SelectCategory(2)

-- Wearing title 3 of category 2 sends 108 02 00 00 00 03; the server's
-- answer (operation 2) makes it the worn title.
lua_Title_SetCurTitle(2, 3)
host.message(108, "\0\0" .. le(2, 4) .. le(3, 4))

-- The server grants title 5 (operation 3) while the host holds its pop-ups:
-- nothing shows until the hold ends; the next frame shows the new title
-- (245), the raised points (244 30, ...), the attribute lists (5100 2) and
-- the category listed again, title 5 now owned.
host.set("popup_hold", 1)
host.message(108, "\0\0" .. le(3, 4) .. le(5, 4) .. le(1342836000, 4) .. "\0")
host.set("popup_hold", 0)
host.frames(2, 16)

-- The title picture (widget 1221) as the UI draws it: the first owned title's.
host.window_rect("widget.1221", 420, 140, 180, 32)
host.draw(1221, 0)
