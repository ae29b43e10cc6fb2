-- The hero personal-world team set-up (CHeroPWorldTeam, a member of
-- CreateOrvanet): the locks form, a picture locked by the script, the start
-- request, and the picture wheel that slows down and stops on the
-- server's pick.
-- A personal-world reply (message 43): result 0, the reply type and its payload.

function setup()
    -- The activity panel's NPC, period, question and alarm tables, which it
    -- reads at start-up (empty ones do here).
    host.add_table(1, 172)
    host.add_table(97, 108)
    host.add_table(72, 56)
    host.add_table(104, 161)
end

local function reply(nType, payload) return "\0\0" .. string.char(nType) .. (payload or "") end

-- The lock state (type 28): with none of the seven locks taken the form
-- opens (148 3, 148 2, 148 1 ,...); the value after the 1 says whether the
-- player may choose: 0 here, as the stand-in host's player is in no team.
host.message(43, reply(28, "\0\0\0\0"))

-- The script locks picture 3 (43 0d 03) and starts (43 0e).
lua_LockSelect(3)
lua_StartPWorld()

-- The server's pick (type 29): the wheel turns through its five pictures
-- (150 ...), slows down step by step and stops about seven seconds later
-- (150 2 ,1).
host.message(43, reply(29, "\7"))
host.frames(1050, 10)
