-- The reputation tab (CreateVelmark): one row per reputation of the host's
-- character-data module "ActorSystem.RoleData", with its stage, progress
-- and reward lines, drawn in list 77 with a tip per reward cell.

local world = require("lib.world")
local le, text = world.le, world.text

-- A reputation record (1552 bytes): name at 4, description at 40, four
-- reward lines ("<S>short<L>long||condition") at 296 + 256 k, the first
-- reward's picture id at 1356, five stages (a name and the value that ends
-- it) from 1372.
local function record(szName, szDesc, szReward, nPicture)
    local bytes = text(text(text(text(le(0, 4) .. szName, 40) .. szDesc, 296) .. szReward, 1356) .. le(nPicture or 0, 4), 1372)
    for i, szStage in ipairs({"Stranger", "Friend", "Ally", "Hero", "Legend"}) do
        bytes = bytes .. text(szStage, 32) .. le(100 * i, 4)
    end
    return bytes
end

function setup()
    world.panel_tables()
    -- Two reputations of category 1 with the player's values 150 and 40.
    host.reputation(1, 150, 1, record("Harbor guild", "Traders of the bay", "<S>Gold<L>100 gold||Reach Friend", 7))
    host.reputation(2, 40, 1, record("Forest wardens", "Keepers of the woods", "<S>Bow<L>A ranger's bow||Reach Ally"))
end

-- The role data is ready (2700, 3): the tab builds its rows, one UI event
-- 303 each (index, name, description, reward shorts, progress, stage).
host.event(2700, 3)

-- The script picks the tab of category 1 and the rows are listed again.
lua_Repu_SelectCategory(0)

-- The list as the UI draws it, each cell where the list puts it: the first
-- row's name cell, its reward picture (cell 3), and the tip of that reward
-- cell.
host.window_rect("widget.77", 260, 170, 96, 44)
host.draw(77, 0)
host.window_rect("widget.77", 500, 170, 44, 44)
host.draw(77, 3)
print("reward tip: " .. host.tip(77, 3))
