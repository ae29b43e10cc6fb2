-- The pulse training (CPulseTrain, a member of CreateOrvanet): the pages
-- the server sends, training a pulse and the new star's three-phase
-- animation.

local world = require("lib.world")
local text = world.text

-- A 38-byte page: page, points left, the pulses (id and stars of grades
-- 0 to 2), then the hole's flag and value.
local function page(nPage, nLeft, pulses)
    local s = string.char(nPage, nLeft, #pulses)
    for _, p in ipairs(pulses) do s = s .. string.char(p[1], p[2], p[3], p[4]) end
    return text(s, 35) .. "\1\0\0"
end

function setup()
    world.panel_tables()
    -- Table 121: pulses 1 to 3 with their names, attribute kinds (1 to 3)
    -- and values per star grade.
    for nPulse, szName in ipairs({"Heart", "Lung", "Spleen"}) do
        local grades = ""
        for g = 0, 2 do grades = grades .. string.char(10 * nPulse + g, 0, 0, 0) end
        host.add_table_record(121, 47, text(string.char(nPulse) .. szName, 33) .. string.char(nPulse, 0) .. grades)
    end
    -- Table 122: page 1.
    host.add_table_record(122, 8, "\1\2\0\44\1\12\0\50")
end

-- At start-up the core asked for the pages (15 3a 01). The answer (message
-- 15, channel 58, operation 1): page 1 with 8 points left, pulse 1 with two
-- stars of grade 0 and one of grade 1. Like every message 15 reply it runs
-- to 10,253 bytes, to carry its result (0) at byte 10251.
host.message(15, text("\58\1\1" .. page(1, 8, {{1, 2, 1, 0}}), 10253))
print("points left " .. lua_GetPulseLeftPoints(1))

-- Training on page 1 (15 3a 02 ...); the answer (operation 2) gives pulse 2
-- its first star, which shows (336), flies and lands over 1.5
-- seconds (334, 333) before the page is stored.
lua_TrainPulse(1)
host.message(15, text("\58\2" .. page(1, 7, {{1, 2, 1, 0}, {2, 1, 0, 0}}), 10253))
host.frames(1, 500)
host.frames(1, 1000)
host.frames(1, 500)
print("points left " .. lua_GetPulseLeftPoints(1))
