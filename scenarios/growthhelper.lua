-- The growth guide (CreateGrowthHelper): the battle-power chart of the last
-- ten days (widget 1940) and the activity list, read from the activity
-- file at start-up and ordered for the player's level.

local world = require("lib.world")
local le, text = world.le, world.text

-- One activity of the file "resbin\pxm\zk7_act_list_desc.bin" (906-byte
-- records): every weekday from 19:00 to 21:00, levels 1 to 100.
local function activity(nId, szName)
    local record = text(le(nId, 2), 98) .. text("0123456", 48) .. le(1900, 2) .. le(2100, 2) .. le(1, 2) .. le(100, 2)
        .. "\0" .. le(0, 4) .. "\255"
    return text(text(record, 356) .. szName, 906)
end

function setup()
    world.panel_tables()
    host.add_record("resbin\\pxm\\zk7_act_list_desc.bin", 906, activity(1, "Boss hunt"))
    host.add_record("resbin\\pxm\\zk7_act_list_desc.bin", 906, activity(2, "Fishing"))
    host.set("level", 30)
    host.server_time(1709634600)  -- 2024-03-05 18:30 in China
end

-- Opening the guide: action 0 asks for the battle power (112 15) and the
-- activity progress (112 16).
lua_HelperCommAction(0)

-- The battle-power reply (type 21): ten days of values; the chart draws them.
local values = ""
for day = 1, 10 do values = values .. le(day * 100, 2) end
host.message(112, text("\21\0\0" .. values, 97))
host.window_rect("widget.1940", 300, 250, 360, 140)
host.draw(1940, 0)

-- The progress reply (type 22): activity 1 done 3 times. Action 1 rebuilds
-- the list, which the script reads row by row.
host.message(112, "\22\0\0\1" .. le(1, 2) .. "\3\0" .. le(0, 2))
lua_HelperCommAction(1)
for i = 0, lua_GetActivityCount(0) - 1 do
    local row = lua_GetActivityDesc(0, i, 0)
    print("activity " .. row.actid .. " " .. row.name .. " " .. row.level)
end
