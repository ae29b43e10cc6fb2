-- The ranking lists (CreateVelmark): a block of lists from the server
-- (message 157), the list the script shows, its selected row, the list
-- control 1501 as the UI draws it, and a leader's appearance (message 163)
-- dressing the figure that custom buffer 109 draws.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
end

-- The player's GID, 5001.
host.set("gid", 5001)

-- List type 3 with three rows (58 bytes each: GID, name, value at 42);
-- the player (GID 5001, "Bren") ranks 2nd, so the own row comes first.
local rows = ""
for r, name in ipairs({"Ayla", "Bren", "Cato"}) do
    rows = rows .. text(le(5000 + r - 1, 8) .. name, 42) .. le(100 - r, 4) .. string.rep("\0", 12)
end
local record = text("\3" .. le(3, 2) .. rows, 1163) .. le(2, 2)

-- The script shows type 3; the block (operation 1, one list) fills it and
-- announces it (614 3, 414 3); the block's zone list (type 91), empty
-- here, shows its ten slots empty (415 91,0 to 415 91,9).
lua_Ranking_SetCurListType(3)
host.message(157, text("\0\0" .. le(1, 4) .. "\1" .. record, 6 + 14921))
local info = lua_Ranking_GetListInfo(3)
print("list 3: " .. info.nCount .. " rows, own rank " .. info.nOwnRank)
local sel = lua_GetRankSelNameAndGid(3, 0)
print("first row " .. sel.strName .. " " .. sel.strGID)

-- The list control as the UI draws it, row by row.
world.draw_row(1501, 0, 220, 180, 580, 24)
world.draw_row(1501, 1, 220, 180, 580, 24)

-- The script asks for a refresh: of the ranking block (157 01), then of
-- the lists that come on other messages (49, 112 and 50).
lua_Ranking_RequestRefresh(1)

-- The refreshed block carries list 2, whose leaders the UI shows with their
-- figures: its one row (Ayla, GID 5000) is announced (415 2,0) and her
-- appearance asked for (163) once the block is read.
local leader = text(le(5000, 8) .. "Ayla", 42) .. le(880000, 4) .. string.rep("\0", 12)
local list2 = text("\2" .. le(1, 2) .. leader, 1163) .. le(-1, 2)
host.message(157, text("\0\0" .. le(1, 4) .. "\1" .. list2, 6 + 14921))

-- Her appearance (106 bytes): looks 1 and 2 and one worn item, 30001 with
-- the value 3, whose model the login module gives; the cache makes her
-- figure and dresses it (ResetLook to SetDirection).
host.item_model(30001, 7001)
host.figure("ActorSystem.Avatar", "action", 7)
host.figure("ActorSystem.Avatar", "idle_action", 3)
host.action_frames("ActorSystem.Avatar", 3, 100, 100, 100)
local look = text(le(5000, 8) .. "\1\2\1" .. le(30001, 4) .. "\3", 106)
host.message(163, "\0\0" .. le(1, 4) .. "\1" .. look)

-- The UI paints custom buffer 109 with the selected character's figure (the
-- GID in its window's property 502), standing at the foot of the window in
-- its idle action 3 (it has action 7): frame 0 at the first paint, frame 2
-- of the shared cycle 250 ms later.
host.window_var("widget.109", 502, "5000")
host.window_rect("widget.109", 600, 180, 160, 240)
host.paint(109)
host.tick(host.tick() + 250)
host.paint(109)
