-- The activity panel (CreateMon4Act) beside its alarms: the daily sign-in
-- and its make-up rewards, the NPC vote of a period, and the timed exam.
-- Its requests (message 112, and 52 for the exam's questions) write only
-- their own bytes of the send buffer, so a short one carries the tail of the
-- one before.

local world = require("lib.world")
local le, text = world.le, world.text

function setup()
    world.panel_tables()
    -- Table 1: NPCs 1001 to 1020, "npc1" to "npc20", valued 1 to 20.
    for k = 1, 20 do
        host.add_table_record(1, 172, text(le(1000 + k, 4) .. le(0, 4) .. le(k, 4), 66)
                                      .. text("about npc" .. k, 74) .. "npc" .. k)
    end
    -- Table 97, period 3: voting from September 1 to 5 2013, the lottery on
    -- the 6th and 7th, the awards from the 8th to the 10th (times as
    -- YYMMDDhhmm), NPCs 1001 to 1020.
    local period = le(3, 4)
    for _, key in ipairs({1309011000, 1309051000, 1309061000, 1309071000, 1309081000, 1309101000}) do
        period = period .. le(key, 4)
    end
    for k = 1, 20 do period = period .. le(1000 + k, 4) end
    host.add_table_record(97, 108, period)
    -- The vote ticket (kind 58, code 245) in bag slot 12.
    host.found_item(58, 245, 12, 1)
end

-- The sign-in: Saturday 2013-07-06 09:00 in China, day 2 of the 34-day window.
host.server_time(1373072400)
-- The panel's refresh shows the sign-in and make-up buttons and asks for
-- both states (send 112 02 5a 00 02, send 112 13 02 76 00 01).
lua_RefreshBtnInCpp()
-- The sign-in state (activity 90, operation 2): days 0 and 1 signed, today
-- not, so the sign-in button's effect is shown (once a load; a window
-- property, not printed); the panel redraws its calendar (ui 574, no text).
host.message(112, world.activity_reply(90, 2, le(0x3, 4) .. le(0, 4)))
-- Signing today (send 112 02 5a 00 01, then the query's tail 01); the reply marks day 2 (ui 574) and
-- shows the thanks (tip 55307).
lua_Mon4Act_SendSignEnter()
host.message(112, world.activity_reply(90, 1, le(0x7, 4) .. le(0, 4)))
local signed = lua_Mon4Act_GetCalendarTable()
print("signed days " .. signed.nNum .. ", today " .. signed.nFlag_3)
-- The make-up page (activity 118): taking day 0's first reward (send 112
-- 02 76 00 01 01); the reply sets the reward mask (ui 574 1, tip 55441).
lua_Mon4Act_SendSignEnter(1)
host.message(112, world.activity_reply(118, 1, le(0x1, 4)))
local rewards = lua_Mon4Act_GetCalendarTable(1)
print("reward days " .. rewards.nNum .. ", first taken " .. rewards.nFlag_1)

-- The vote: Monday 2013-09-02 12:00, inside period 3's voting days.
host.server_time(1378094400)
-- The vote page asks for its period (send 112 0e 01 00 01 01); the reply names
-- period 3 with one ticket row of NPCs 1 and 2 and a notice: the entry
-- shows, the page redraws (ui 575) and tells the notice (tip 55308).
lua_Mon4Act_SendLotteryQuery()
host.message(112, "\14\0\0\1\1\3" .. le(77, 4) .. "\1" .. le(0x6, 4))
local vote = lua_Mon4Act_GetVoteTable()
print("vote period " .. lua_Mon4Act_GetCurValue() .. ", rows " .. vote.nRowCount
      .. ", first row " .. vote.szRowNpc_1_1 .. " " .. vote.szRowNpc_1_2)
-- A vote for NPCs 3, 4, 5, 6 and 7 spends the ticket of slot 12
-- (send 112 0e 01 01 01 ff 0c 01 f8: bits 3 to 7).
lua_Mon4Act_SubmitVote(3, 4, 5, 6, 7)
-- The server's new state has the second row.
host.message(112, "\14\0\0\1\0\3" .. le(77, 4) .. "\2" .. le(0x6, 4) .. le(0xf8, 4))
print("rows now " .. lua_Mon4Act_GetVoteTable().nRowCount)

-- The exam: Sunday 2012-07-22 19:30, inside the evening's session.
host.server_time(1342956600)
print("exam phase " .. lua_Mon4Act_GetEventPhase())
-- Starting it (send 52 05 …, tag 95 as 5f 00 at byte 9): the server's
-- question 1700 asks for the exam values 1 to 3 (send 112 10 01 01 …) and opens the
-- exam page (ui 579 5,1,0,0,0).
lua_Mon4Act_SendExamStart()
host.message(52, "\5" .. le(0, 4) .. le(1700, 4) .. le(95, 2))
-- The values: the start at 19:10 (1), the progress 80 (2), no item yet (3).
host.message(112, "\16\0\0\1\1" .. le(1342955400, 4))
host.message(112, "\16\0\0\1\2" .. le(80, 4))
host.message(112, "\16\0\0\1\3" .. le(0, 4))
-- Answer 2 of question 1700 (send 52 06 a4 06 00 00 02 00 00 00 5f); the
-- reply asks for the ranking and values 1 to 4 and moves to the next
-- question (ui 579 1,0,0,0,0).
lua_Mon4Act_SendExamAnswer(2)
host.message(52, "\6" .. le(0, 4) .. le(1700, 4) .. le(95, 2))
-- The progress rises to 100 twelve minutes later: finished (ui 579 3,0,0,0,0),
-- counted from the start.
host.server_time(1342957320)
host.message(112, "\16\0\0\1\2" .. le(100, 4))
print("exam took " .. lua_Mon4Act_GetRecordValue(1) .. " s")
-- The ranking (category 16, operation 3): one entry, "Hero", 32 minutes,
-- level 60 (ui 579 6,0,0,0,0).
host.message(112, "\16\0\0\3" .. le(0, 4) .. "\1" .. le(42, 8) .. text("Hero", 32) .. le(1920, 4) .. le(60, 2))
local ranking = lua_Mon4Act_GetRankList()
print("ranking " .. ranking.nNum .. ": " .. ranking.szName_0 .. " " .. ranking.nTime_0 .. " s")
-- Handing in the exam item with no item of code 247 in the bag: the tip
-- says so (tip 55321) and nothing is sent.
lua_Mon4Act_SubmitItemAction()
