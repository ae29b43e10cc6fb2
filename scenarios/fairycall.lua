-- The fairy call (CFairyCall, a member of CreateOrvanet): refining a run
-- of materials one a second with the server's answers, and the prize
-- broadcasts on the scrolling bar, kept in "Config/Original/Fairy.db".

local world = require("lib.world")
local le, text = world.le, world.text

-- A system tip (message 32, kind 27): the tip id at 47, its text from 53.
local function systemTip(nTipId, szText)
    return text(le(27, 2), 47) .. le(nTipId, 4) .. "\0\0" .. szText .. "\0"
end

function setup()
    world.panel_tables()
    -- Table 92, record 21: the materials (5004, 5002, 5005, 5003, 5001)
    -- and the two prize lists of table 78 (801, 802).
    host.add_table_record(92, 42, le(21, 2) .. le(5004, 4) .. le(5002, 4) .. le(5005, 4) .. le(5003, 4)
        .. le(5001, 4) .. le(801, 4) .. le(802, 4))
    -- Table 89: world 1, zone 2, named in the broadcasts.
    host.add_table_record(89, 66, "\1\2" .. text("Jade", 32) .. "East")
    host.item_name(20747625, "Sword")
    host.item_count(5001, 10)  -- ten of the first material in the bag
end

-- A run of ten refines of material kind 0 (611 5, 0, 10, 10): a second of
-- effect (effect play TX61_31160.eff), then the material in bag slot 0 is
-- used (use-item-at 1 0 -1).
lua_BatchUseItem(0)
host.frames(1, 1000)

-- The server's answer (system tip 48103: item and count, one character
-- more) shows for 1.5 seconds (611 2, 'Sword', 3), then the next refine of
-- the run starts.
host.message(32, systemTip(48103, "20747625 3 "))
host.frames(1, 1500)
host.frames(1, 1000)

-- Another player's prize (system tip 31633: world 1 zone 2, Bob, two
-- swords) becomes a coloured line on the scrolling bar (611 6, ...).
host.message(32, systemTip(31633, "12 Bob 20747625 x2"))
