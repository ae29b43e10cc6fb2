-- The partner quiz (CreateTianYuan): the question file given in setup(),
-- the first stage's experience tally, a question from the server, the
-- player's answer and the server's verdict.

local world = require("lib.world")
local le, text = world.le, world.text

-- One question of "ResBin\Pxm\zk7_mizong_questiondesc.bin" (4560-byte
-- records): id, question, three answers at 1068 + 101 n, their
-- explanations at 1674 + 481 n.
local function question(nId, szText, answers)
    local record = text(le(nId, 4) .. szText, 1068)
    for _, szAnswer in ipairs(answers) do record = record .. text(szAnswer, 101) end
    record = text(record, 1674)
    for _, szAnswer in ipairs(answers) do record = record .. text("because " .. szAnswer, 481) end
    return text(record, 4560)
end

function setup()
    world.panel_tables()
    -- The module registers its five Lua functions only when this file exists at start-up.
    host.add_record("ResBin\\Pxm\\zk7_mizong_questiondesc.bin", 4560,
                    question(1001, "Which river feeds the lake?", {"North", "East", "South"}))
end

-- A reply of activity 30 (message 112): type, GID, first and second value.
local function quiz(nType, nValue1, nValue2)
    return world.activity_reply(30, nType, le(0, 8) .. le(nValue1, 4) .. le(nValue2, 4))
end

-- The first stage runs on map 390001: experience gains (2600, 1144) add up
-- on its panel (357).
host.enter_map(390001)
host.event(2600, 1144, 500)
host.event(2600, 1144, 300)
print("stage gain " .. lua_TianYuan_GetCurGainText())

-- The server asks question 1001 (type 1): the answers are shuffled and the
-- quiz dialog opens (426 1).
host.message(112, quiz(1, 1001, 77))
local info = lua_TianYuan_GetCurMiZongQuizForMeInfo()
print("question has " .. info.bAnswerNum .. " answers")

-- Choosing the first position sends the answer shown there (112 02 1e 00 01 ...).
lua_TianYuan_SelTianYuanMiZongQuizOption(1)

-- The server's verdict (type 3, 5000: right) shows on the dialog (426 1, 1).
host.message(112, quiz(3, 5000, 0))
