-- The VIP panel (CreateZK7VIP): the VIP level from the host's vitality
-- events, the privilege shop: the free daily refresh, its list, a
-- purchase, and a refresh paid in silver.

local world = require("lib.world")
local le = world.le

local now = 1700000000  -- 2023-11-15 06:13:20 in China

function setup()
    world.panel_tables()
    host.server_time(now)
    -- Table 73, record 3128: the vitality each VIP level needs (100, 300, 600, ...).
    local thresholds = ""
    local nThreshold = 0
    for n = 1, 150 do
        nThreshold = nThreshold + 100 * n
        thresholds = thresholds .. le(nThreshold, 4)
    end
    host.add_table_record(73, 608, le(3128, 4) .. le(0, 4) .. thresholds)
    -- The names the shop shows for its items.
    host.item_name(501, "Herb")
    host.item_name(502, "Elixir")
    host.item_name(503, "Scroll")
    host.item_name(504, "Gem")
end

-- The host's vitality (2600, 1160) and VIP end time (2600, 1161): level 2
-- for ten days; the panel's texts arrive on UI event 482.
host.event(2600, 1160, 300)
host.event(2600, 1161, now + 10 * 86400)
local level = lua_GetVipLevelData()
print("vip level " .. level.nVipLevel .. " vitality " .. level.nVitality)

-- The day's first refresh is free: it asks first (confirm 55323) and the
-- answer sends it (162 03 02).
lua_SpeedUpReset()
host.answer_confirm(1)

-- The refreshed shop list (message 162, group 3, list 2): bless value 77,
-- the wish time and four items with the times each was bought (482 6 to 9).
-- It marks the free refresh used.
local reply = world.reply
local list = le(77, 4) .. le(now, 4) .. "\4"
for i, bought in ipairs({1, 2, 0, 3}) do list = list .. le(500 + i, 4) .. string.char(bought) end
host.message(162, reply(3, "\2" .. list))
print("shop item 1: " .. lua_GetPrivilegeShopData().ShopItem[0].Name)

-- Buying the third item sends its index and type (162 03 01 02 ...).
lua_BuyVipShopItem(2)

-- Later refreshes cost 20000 silver: with 5000 the tip 55324 refuses, with
-- 20000 the refresh is sent.
host.set("silver", 5000)
lua_SpeedUpReset()
host.answer_confirm(1)
host.set("silver", 20000)
lua_SpeedUpReset()
host.answer_confirm(1)
