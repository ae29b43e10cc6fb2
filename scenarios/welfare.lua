-- The welfare boards of CreateOrvanet: the activity preview board (its
-- table read at start-up), the coloured balls (one lit a day behind
-- message box 54), the mutual-help board (tasks from table 92), the school
-- activity's vibrancy board with its award clicks, and the koi share with
-- its transfer.

local world = require("lib.world")
local le, text = world.le, world.text

local function ints(list)
    local s = ""
    for _, n in ipairs(list) do s = s .. le(n, 4) end
    return s
end
-- A reply of an activity (message 112): category 4, result 0, activity, operation.
local reply = world.activity_reply

function setup()
    world.panel_tables()
    host.set("level", 40)
    host.server_time(1342576800)  -- Wednesday 2012-07-18 10:00 in China
    -- The preview board "ResBin\Pxm\zk7_preffle_desc.bin" (307-byte
    -- records): types 3 and 7 on the board, daily from 21:00 to 22:00.
    for _, nType in ipairs({3, 7}) do
        host.add_record("ResBin\\Pxm\\zk7_preffle_desc.bin", 307,
                        string.char(nType, 1, 1) .. text("#21:00", 48) .. "#22:00")
    end
    -- Table 92, the mutual-help tasks: row 30 their ids, 31 their gold,
    -- 32 their experience, 33 their award items (a 16-bit key, ten ints).
    host.add_table_record(92, 42, le(30, 2) .. ints({5, 7}))
    host.add_table_record(92, 42, le(31, 2) .. ints({100, 300}))
    host.add_table_record(92, 42, le(32, 2) .. ints({10, 30}))
    host.add_table_record(92, 42, le(33, 2) .. ints({7005, 7007}))
    -- Table 21, the task names (id, then the name at 356).
    host.add_table_record(21, 400, le(5, 4) .. string.rep("\0", 352) .. "Deliver letters")
    host.add_table_record(21, 400, le(7, 4) .. string.rep("\0", 352) .. "Escort the caravan")
    -- Table 73, record 3242: the experience factor of each level.
    local factors = ""
    for i = 0, 149 do factors = factors .. le(100 + i, 4) end
    host.add_table_record(73, 608, le(3242, 4) .. le(0, 4) .. factors)
end

-- The preview board: the script asks for the states of the noticed types
-- (15 33 02 03 07); the reply (sub-command 51) sets type 3 running (580).
lua_SendGetAllPreffleStateReq()
host.message(15, text("\51\0\0\1\3\1", 10253))  -- its result (0) at byte 10251
local preview = lua_GetSpecificPreffleUIData(3)
print("preview type 3: show " .. preview.nShowTime .. ", seconds " .. preview.nTimeInSec)

-- Coloured balls (activity 122): three of seven lit, none today.
host.message(112, reply(122, 1, "\3\0"))
-- Lighting the fourth asks first (msgbox 54); the answer lights it
-- (112 02 7a 00 02) with its effect, and the server confirms (tiptext).
lua_Light(3)
host.answer_msgbox(1)
host.message(112, reply(122, 2, "\4\1"))

-- Mutual help: the script builds the board and reads a row.
lua_RefreshTaskInfo()
local task = lua_GetMutualHelpItemInfo(0)
print("task " .. task.actname .. " gold " .. task.gold .. " xp " .. task.xp)
-- The first task's award icon as the board draws it (widget 1583), and its tip.
host.window_rect("widget.1583", 560, 330, 36, 36)
host.draw(1583, 0)
host.tip(1583, 0)
-- Issuing the second task goes out through the second sender (send-kind 6 112 17 01 07).
lua_IssueTask(1)

-- The vibrancy board (activity 132): total 75, an hour online, the times
-- done of the seventeen activities and the six award states (620).
host.message(112, reply(132, 1, le(75, 4) .. le(3600, 4) .. "\1\1\4" .. string.rep("\0", 14)
    .. "\0\0\0" .. "\1\0\2\0\0\0"))
-- A click on the first award, which may be claimed, claims it (112 02 84 00 02 01).
host.click(1943, 0)

-- The koi share, with another player (actor 501) targeted.
host.actor(501, 4294967297, "Bob", 2)
host.set("target", 501)
-- The koi's template record: its template word (4660) at byte 0, its type at 616.
host.item_template_record(20747701, le(4660, 4) .. string.rep("\0", 612) .. le(20747701, 4))
-- The stand-in keeps the bag in two places: the item data's, which the
-- click looks in, and the item system's, whose slot the koi share remembers
-- with the template's type and word; the koi is in slot 3 of both.
host.hold_item(1, 3, 20747701, 1)
host.system_item(1, 3, 20747701)
-- A click on the koi tells the script its kind (624 0, from the core's item
-- callback and the koi share's own).
host.click_item(1, 3)
-- The player forwards it: the koi share uses the remembered koi by type
-- (use-item-of-type 20747701 4660 1 3: type, template word, bag, slot);
-- the text it shares on the messenger the host keeps without a line.
lua_KoiTrans(0, true)

-- A koi shared by another player (activity 40) reaches the script with
-- its text (625 '3/-7', ...).
host.message(112, "\4\0\0" .. le(40, 2) .. le(3, 4) .. le(-7 % 2^32, 4) .. text("A koi for luck!", 101))
