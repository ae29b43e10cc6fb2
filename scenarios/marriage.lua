-- The marriage (CMarriage, a member of CreateOrvanet): the registration
-- request and the partner's proposal, the marriage record and what the
-- script reads of it, the ceremony, and the divorce.

local world = require("lib.world")
local le, text = world.le, world.text

-- The 166-byte marriage record: married, partner GID and name, divorce and
-- wedding times, love value and message, wedding map and fashion.
local function record(nMarried, szPartner, nWeddingTime, nLove, szMessage)
    return string.char(nMarried) .. le(4294967298, 8) .. text(szPartner, 32) .. le(0, 4) .. le(nWeddingTime, 4)
        .. "\0" .. le(nLove, 4) .. text(szMessage, 101) .. le(4007, 2) .. le(0, 4) .. string.rep("\0", 5)
end
-- A marriage reply (message 124): result 0, its type, then its payload.
local reply = world.reply

function setup()
    world.panel_tables()
    host.player_name("Alice")
    host.set("gid", 21474836481)
    host.set("gender", 1)
    host.server_time(1342665015)  -- 2012-07-19 10:30:15 in China
end

-- The script asks to register (31 64 ... 7c 06 03 01 ...); Bob proposes
-- (type 6, stage 3): the widget opens (300 1, 1) and the next request
-- carries both GIDs.
lua_Marriage_SendRegister()
host.message(124, reply(6, "\3" .. record(0, "Bob", 0, 0, "")))
lua_Marriage_SendRegister()

-- The marriage record (type 5): married to Bob, love value 520, which
-- becomes the character's love attribute (138); the script reads the record.
host.message(124, reply(5, record(1, "Bob", 1342665015, 520, "forever")))
local info = lua_MarriageInfo()
print("married " .. info.year .. "-" .. info.month .. "-" .. info.day .. ": " .. info.husbandname .. " and "
    .. info.wifename .. ", love " .. info.LoveValue)

-- The ceremony (type 11) names the partner (300 9, 1, 'Bob', ...).
host.message(124, reply(11, "\1" .. text("Alice", 32) .. text("Bob", 32)))

-- A divorce request (31 ... 7c 03 ...); the server's answer (type 3)
-- clears the record and tips 55127.
lua_Marriage_Divorce()
host.message(124, reply(3, ""))
