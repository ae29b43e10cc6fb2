/*
 * Tests the VIP module's privilege shop, wish gift and item windows through the ZK7VIPFixture
 * host. Each test loads the module, feeds it shop replies with VipReply or host events, and calls
 * its Lua functions. It then checks what the module sent (SentLines), what it told the script
 * (VipTexts) and which tips it showed. The helpers build shop-list payloads and drive the refresh
 * confirm dialog. Frames advance the clock so the wish countdown and its polling can be watched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include "GameLogic/Shared/UIContexts.h"
#include "ZK7VIPFixture.h"

namespace {

class ZK7VIPShopTest : public ZK7VIPFixture
{
protected:
    // A shop list: bless value, wish time, count and four (type id, times bought) entries.
    static std::vector<uint8_t> ShopList(int nBless, int nWishTime, int nCount,
                                         std::vector<std::pair<int, int>> entries)
    {
        // The header is two ints and a single byte for the count. The count is written as
        // received, so it can claim more or fewer entries than follow.
        std::vector<uint8_t> list = Bytes({Int(nBless), Int(nWishTime), {uint8_t(nCount)}});
        // Padding to four adds (0, 0) entries so the payload always carries four slots;
        // ShopList(0, 0, 0, {}) gives four zero entries.
        entries.resize(4);
        for (const auto& [nType, nBought] : entries)
            list = Bytes({list, Int(nType), {uint8_t(nBought)}});
        return list;
    }

    // Sends sub-reply 2 with bless value 77 and types 501 to 504 bought 1, 2, 0 and 3 times;
    // nCount alone decides how many of them the module takes as present.
    void SendShopList(int nCount, int nWishTime = kNow)
    {
        VipReply(3, Bytes({{2}, ShopList(77, nWishTime, nCount, {{501, 1}, {502, 2}, {503, 0}, {504, 3}})}));
    }

    // Gives the four shop types the names n0 to n3, which appear in the "8, ..." script text.
    void NameItems()
    {
        for (int i = 0; i < 4; ++i)
            host.itemLogic.itemNames[501 + i] = Numbered("n", i);
    }

    // Clears the recorder first so the caller sees only what this reset sends. It then answers the
    // first confirm dialog: 1 accepts and 0 declines.
    bool ConfirmReset(unsigned char cAnswer = 1)
    {
        host.recorder.Clear();
        host.CallLua("lua_SpeedUpReset");
        return host.remind.AnswerConfirm(0, cAnswer);
    }
};

// A count above four still fills only the four item slots, but the raw count 6 is passed to the
// script in the "8, ..." text.
TEST_F(ZK7VIPShopTest, AShopListOfSixShowsFourItemsAndTheCountAsReceived)
{
    LoadVip();
    NameItems();
    SendShopList(6);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"6, 77", "7, 0, 100, '00:00:00'", "8, 6, 'n0', 'n1', 'n2', 'n3'",
                                                    "9, 1, 2, 0, 3"}));
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().nShopItem").dNumber, 4);
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().ShopItem[3].Name").strText, "n3");
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().ShopItem[1].nBuy").dNumber, 2);
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().nBlessValue").dNumber, 77);
    EXPECT_EQ(host.itemLogic.nNameFirst, 0);
    EXPECT_EQ(host.itemLogic.nNameSecond, 259);
}

// With count 3 the fourth slot is empty. Type 502 is marked unknown, so slot 1 gets an empty name,
// a nil Lua entry and a shown buy count of 0 even though the list says 2.
TEST_F(ZK7VIPShopTest, AShortListLeavesTheLastEntriesEmpty)
{
    LoadVip();
    NameItems();
    host.itemLogic.unknownItems[502] = true;
    SendShopList(3);
    EXPECT_EQ(VipTexts()[2], "8, 3, 'n0', '', 'n2', ''");
    EXPECT_EQ(VipTexts()[3], "9, 1, 0, 0, 0");
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().nShopItem").dNumber, 4);
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().ShopItem[1]").eType, LuaValue::kNil);
    // Drawing and tipping an empty shop cell still report handled (1), with no tip text.
    EXPECT_EQ(host.Draw(1700, 3), 1);
    EXPECT_EQ(host.Tip(1700, 3), "");
}

// The buy request is sub 1, the index 2 as an int and the type 503 (0x01f7), both little-endian.
// Indices outside 0..3 and a wrong argument count send nothing.
TEST_F(ZK7VIPShopTest, BuyingSendsTheIndexAndTypeAndCountsTheReply)
{
    LoadVip();
    SendShopList(4);
    host.recorder.Clear();
    host.CallLua("lua_BuyVipShopItem", {2});
    for (const char* szCall : {"lua_BuyVipShopItem(-1)", "lua_BuyVipShopItem(4)", "lua_BuyVipShopItem()",
                               "lua_BuyVipShopItem(1, 2)"})
        host.RunLua(szCall);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 01 02 00 00 00 f7 01"});

    // A reply index of -1 updates only the coin text ("5, 120").
    VipReply(3, Bytes({{1}, Int(120), Int(-1)}));
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"5, 120"});
    host.recorder.Clear();
    // A valid index raises that slot's bought count from 0 to 1 before the coin text is shown.
    VipReply(3, Bytes({{1}, Int(90), Int(2)}));
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"9, 1, 2, 1, 3", "5, 90"}));
    host.recorder.Clear();
    VipReply(3, Bytes({{1}, Int(80), Int(2)}), 7);  // refused: only the result tip
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(host.EvalLua("lua_GetPrivilegeShopData().nCoin").dNumber, 90);
}

// The first refresh of the day asks confirm string 55323 and sends "162 03 02" without a silver
// check.
TEST_F(ZK7VIPShopTest, RefreshIsFreeOnceADayThenCostsSilver)
{
    LoadVip();
    ASSERT_TRUE(ConfirmReset());
    ASSERT_EQ(host.recorder.confirms.size(), 1u);
    EXPECT_EQ(host.recorder.confirms[0].nStringId, 55323);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 02"});

    SendShopList(4);  // a refreshed list uses up the free refresh
    // Once the free refresh is used, 19999 silver notes are refused with tip 55324 and 20000 pass,
    // so a paid refresh costs 20000.
    host.itemLogic.uSilverNotes = 19999;
    ConfirmReset();
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TipTexts(), std::vector<std::string>{"55324"});
    host.itemLogic.uSilverNotes = 20000;
    ConfirmReset();
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 02"});
    ConfirmReset(0);  // declined
    EXPECT_TRUE(host.recorder.sent.empty());

    host.itemLogic.uSilverNotes = 0;
    // The day event restores the free refresh, so it goes out even with zero silver.
    host.Event(2900, 21);  // a new day
    ConfirmReset();
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 02"});
    // Sub-reply 4 carries a list followed by a flag byte; 1 marks the free refresh as used, and
    // the next reset needs silver again.
    VipReply(3, Bytes({{4}, ShopList(0, 0, 0, {}), {1}}));  // the list says the free refresh is used
    ConfirmReset();
    EXPECT_TRUE(host.recorder.sent.empty());
}

// Vitality 50 is below the first threshold, so the level is 0. The wish shows as ready, and 100
// frames of 100 ms send no poll.
TEST_F(ZK7VIPShopTest, AtVipLevelZeroTheWishShowsReadyAndNeverPolls)
{
    AddVipTable();
    AddLevelRecord(3127, 60);
    LoadVip();
    host.CallLua("lua_PickWishGift");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 03"});
    host.Event(2600, 1160, 50);  // below the first threshold
    host.Event(2600, 1161, kNow + kDay);
    EXPECT_EQ(VipTexts().back(), "7, 0, 100, '00:00:00'");
    host.recorder.Clear();
    host.Frames(100, 100);
    EXPECT_TRUE(host.recorder.sent.empty());
}

// Without a cooldown record the level 1 wish shows as ready and is never polled.
TEST_F(ZK7VIPShopTest, ALevelWithoutAWishCooldownNeverPolls)
{
    AddVipTable();  // no wish cooldown record
    LoadVip();
    host.Event(2600, 1160, 100);  // VIP level 1
    host.Event(2600, 1161, kNow + kDay);
    SendShopList(0);
    const std::vector<std::string> texts = VipTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "7, 0, 100, '00:00:00'"), texts.end());  // shown ready
    host.recorder.Clear();
    host.Frames(10, 500);
    EXPECT_TRUE(host.recorder.sent.empty());
}

// The cooldown is 60 s, and the wish time is 58 s back. After 0.5 s the text shows 1500 ms
// remaining of 60000, with the seconds cut to '00:00:01'.
TEST_F(ZK7VIPShopTest, TheWishCountsDownThenPollsOnceASecond)
{
    AddVipTable();
    AddLevelRecord(3127, 60);
    LoadVip();
    SetVipLevelTwo();
    SendShopList(0, kNow - 58);  // two seconds of the cooldown left
    host.recorder.Clear();
    host.Frames(1, 500);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"7, 1500, 60000, '00:00:01'"});
    // Time reaches 2.5 s: the cooldown ended at 2.0 s, but no poll has gone out yet.
    host.Frames(4, 500);  // the cooldown ends in the third
    EXPECT_TRUE(host.recorder.sent.empty());
    host.Frames(1, 500);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 03 04"});
    // The first poll went out at 3.0 s. At 3.8 s there is still one send, and the next arrives at
    // 4.2 s, a second after the first.
    host.Frames(2, 400);
    EXPECT_EQ(host.recorder.sent.size(), 1u);
    host.Frames(1, 400);
    EXPECT_EQ(host.recorder.sent.size(), 2u);

    // Sub-reply 3 with the int 10000 (0x2710) updates the bless text.
    VipReply(3, {3, 0x10, 0x27, 0, 0});
    EXPECT_EQ(VipTexts().back(), "6, 10000");
}

// 3000000 s is 3e9 ms, above INT_MAX 2147483647. The total clamps to INT_MAX, and after 1 s the
// remaining time is 2147482647 ms. That is 2147482 s, shown as 596 h 31 m 22 s, and no poll is
// sent.
TEST_F(ZK7VIPShopTest, ALongWishCooldownStaysCountingDown)
{
    AddVipTable();
    AddLevelRecord(3127, 3000000);  // 34 days: past the int range in milliseconds
    LoadVip();
    SetVipLevelTwo();
    SendShopList(0, kNow);
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"7, 2147482647, 2147483647, '596:31:22'"});
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(ZK7VIPShopTest, ItemWindowsDrawAndTipTheirItems)
{
    // A table 78 record holds an int at offset 0 and item types at offsets 5, 10 and 15. Type 602
    // and type 0 are marked unknown.
    uint8_t* pRare = host.resourceMgr.AddTable(78, 55).AddRecord();
    PutInt(pRare, 0, 701246);
    PutInt(pRare, 5, 601);
    PutInt(pRare, 10, 602);
    host.itemLogic.unknownItems[602] = true;
    host.itemLogic.unknownItems[0] = true;
    PutInt(pRare, 15, 603);
    LoadVip();
    host.CallLua("lua_CreateRareItem");
    host.CallLua("lua_CreateRareItem");  // built once
    // Only two objects are built because the unknown 602 is skipped. Cell 1 is therefore 603, as
    // its tip shows.
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);
    host.WidgetWindow(1701).rect = {50, 60, 40, 40};
    host.images.draws.clear();

    EXPECT_EQ(host.Draw(1701, 1), 1);
    EXPECT_EQ(host.itemLogic.objects[1].nIconDraws, 1);
    ASSERT_EQ(host.images.draws.size(), 1u);
    EXPECT_EQ(host.images.draws[0].strPath, "res/uires/TypeUI/ItemFrame/Item_40_40.gsa");
    // The 40×40 frame is drawn one pixel up and left of the window rect at (50, 60).
    EXPECT_EQ(host.images.draws[0].nX, 49);
    EXPECT_EQ(host.images.draws[0].nY, 59);
    EXPECT_EQ(host.Draw(1701, 2), 1);  // an empty cell draws nothing
    EXPECT_EQ(host.Draw(1701, -1), 1);
    EXPECT_EQ(host.images.draws.size(), 1u);

    host.itemLogic.objects[0].strTip = std::string(5000, 'x');
    // A 5000-character tip comes back cut to 4095 characters.
    EXPECT_EQ(host.Tip(1701, 0), std::string(4095, 'x'));
    EXPECT_EQ(host.Tip(1701, 1), "item 603");

    SendShopList(4);
    // Shop cells draw the item icon but not the frame image.
    EXPECT_EQ(host.Draw(1700, 0), 1);
    EXPECT_EQ(host.images.draws.size(), 1u);  // the frame belongs to the rare items
    EXPECT_EQ(host.itemLogic.objects[2].nIconDraws, 1);
    EXPECT_EQ(host.Tip(1700, 3), "item 504");
}

// HasSlotTip sets bHasTip on windows 1700 and 1701 and clears bFlag26 and the tip text. On 1703 it
// sets all three to 1. It returns 0 on other windows and leaves them untouched.
TEST_F(ZK7VIPShopTest, TipFlagsDifferForTheSubmissionWindow)
{
    LoadVip();
    const struct { int nWidget; int nResult; uint8_t flags[3]; } kCases[] = {
        {1700, 1, {1, 0, 0}},
        {1701, 1, {1, 0, 0}},
        {1703, 1, {1, 1, 1}},
        {1702, 0, {0, 7, 7}},  // not a window of the module: untouched
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nWidget);
        stSlotTipCtx ctx{};
        ctx.nWidgetId = c.nWidget;
        ctx.bFlag26 = 7;
        ctx.szTip[0] = 7;
        EXPECT_EQ(CZK7VIP::HasSlotTip(&ctx, nullptr, 0, 0), c.nResult);
        EXPECT_EQ(ctx.bHasTip, c.flags[0]);
        EXPECT_EQ(ctx.bFlag26, c.flags[1]);
        EXPECT_EQ(ctx.szTip[0], c.flags[2]);
    }
    // Each callback given a null context reports handled.
    for (auto pfn : {&CZK7VIP::HasSlotTip, &CZK7VIP::GetSlotTip, &CZK7VIP::OnDrawDialog})
        EXPECT_EQ(pfn(nullptr, nullptr, 0, 0), 1);
}

}  // namespace
