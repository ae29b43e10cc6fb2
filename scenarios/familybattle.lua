-- The family battle (a member of CreateOrvanet): the member list with its
-- sort orders, an invitation used to enter, and the rank list drawn row by
-- row.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
end

-- A reply of the family battle (message 50, channel 28): type, then its payload.
local function reply(nType, payload) return world.reply(28, string.char(nType) .. (payload or "")) end
-- A 142-byte member row: id, state 1 (listed), map group, name, value, kind, number.
local function member(nId, nMapGroup, szName, nValue, nKind, nNumber)
    return text(text(text(le(nId, 8) .. "\0\1", 13) .. le(nMapGroup, 4), 35) .. szName, 71)
        .. le(nValue, 2) .. string.char(nKind) .. "\0" .. le(nNumber, 4) .. string.rep("\0", 63)
end

-- The player's family, 9: "Nine" of the rank list below.
host.set("family", 9)

-- The script asks for the member list (50 1c 00 03); the list (type 3)
-- shows one row each (271).
lua_RefreshRoleList()
host.message(50, reply(3, le(3, 2) .. member(101, 5, "Cara", 30, 2, 700)
    .. member(102, 28, "Abel", 10, 4, 900) .. member(103, 5, "Eve", 20, 1, 800)))

-- Sorting by another column lists the rows again in that order.
lua_SortInviteList(1)

-- An invitation of "Iron Hall" (type 4) is shown (276) and used by the next
-- enter request (50 1c 00 05 ...).
host.message(50, reply(4, text(le(4822678189205112, 8) .. "Iron Hall", 40) .. le(7, 4) .. "\3"))
lua_EnterFamilyBattle()

-- The rank list (type 8): two families with their scores (274), the own
-- family marked; the list control draws each row.
lua_AskForRankList()
host.message(50, reply(8, le(2, 2) .. text(le(9, 8) .. "Nine", 40) .. le(9, 4) .. "\0\0\0\0"
    .. text(le(7, 8) .. "Seven", 40) .. le(7, 4) .. "\0\0\0\0"))
world.draw_row(1053, 0, 340, 200, 340, 22)
world.draw_row(1053, 1, 340, 200, 340, 22)
