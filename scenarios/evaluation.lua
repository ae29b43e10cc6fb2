-- The evaluation screen after an instance run: the finished run's
-- evaluation is applied after its 5-second countdown and opens the screen
-- (146) and the host's view (event 4200 17); the result sheet (control 36)
-- and the lottery box's countdown (control 59) are painted frame by frame;
-- a free roll in row 1 shakes its cell (control 60), waits, spins on the
-- box's wheels (dialog 1038), sends its stop and ends in 202.

local world = require("lib.world")
local le = world.le

function setup()
    world.panel_tables()
    -- The lottery dialog's layout: the box whose wheels dialog 1038 draws,
    -- the countdown's control 59 over the whole dialog and a cell's control 60.
    host.window_rect("UI.gameui.pworldestimation.lotterybox", 172, 60, 680, 600)
    host.window_rect("widget.1038", 172, 60, 680, 600)
    host.window_rect("widget.59", 172, 60, 680, 600)
    host.window_rect("widget.60", 283, 104, 78, 132)
end

-- In the instance (map 40050001: send 43 08, ui 463) a first frame passes.
host.enter_map(40050001)
host.frames(1, 16)

-- The instance's record (message 43 type 8): level 1 newly reached, no
-- option; the sheet's badges pop in behind a widening mask and level 1's
-- flashes.
host.message(43, world.reply(8, le(4005, 2) .. "\0\1" .. le(0, 8)))
-- Message 43 type 1, completion state 1, level 1, boss picture 1234.
host.message(43, world.reply(1, "\1" .. le(1234, 4)) .. string.rep("\0", 4) .. "\1" .. string.rep("\0", 354))
host.frames(1, 5000)

-- Eight seconds of the sheet at 25 frames a second.
local nSheetAnswers = 0
for _ = 1, 200 do
    host.frames(1, 40)
    nSheetAnswers = nSheetAnswers + host.paint(36)
    host.paint(59)
end
print("sheet painted " .. nSheetAnswers)

-- The free row's chest (type 10, key 0): eight items, the fourth a stack of 3,
-- whose icon the display keeps at its own size.
host.full_size_image("icon/103.gsa")
lua_Estimation_StartRoll(1, 1)
local chest = world.reply(10, "\0")
for i = 0, 7 do
    local nCount = i == 3 and 3 or 1
    chest = chest .. le(0x900 + i, 8) .. "\0\0" .. le(100 + i, 4) .. string.char(nCount) .. string.rep("\0", 242)
end
host.message(43, chest)
for _ = 1, 25 do
    host.frames(1, 40)
    host.paint(60)
    host.draw(1038, 0)
end

-- The stop spins the wheel; 1.8 s in, its stop request goes out and the won item arrives.
lua_Estimation_StopRoll(1, 1)
local nWheelAnswers = 0
for i = 1, 100 do
    host.frames(1, 40)
    host.paint(60)
    nWheelAnswers = nWheelAnswers + host.draw(1038, 0)
    if i == 50 then
        host.message(43, world.reply(11, le(103, 4) .. le(0x903, 8)))
    end
end
print("wheels painted " .. nWheelAnswers)
