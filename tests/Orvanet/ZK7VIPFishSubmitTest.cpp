/*
 * Exercises the fish hand-in window. Event 3100/9 with value 123 opens it. Bag items enter
 * container 1703's cells by drag (event 3300/20) or through item-click callback 15.
 * lua_Fish_Commit then sends message 15 listing the filled cells. Prop 4 of a bag item holds the
 * count put in, and 0 means not put in. Fired(479) reports the window state and Fired(480) the
 * running total. Each item's value is its count times the table-101 int for the player's level,
 * taken from the column its template names. For example, three kFish at level 30 give 3 × 10 = 30.
 */
#include <gtest/gtest.h>

#include "GameLogic/Shared/UIContexts.h"
#include "ZK7VIPFixture.h"

namespace {

const std::string kNotBought = "\xce\xd2\xb2\xbb\xca\xd5\xb9\xba\xd5\xe2\xb8\xf6\xce\xef\xc6\xb7";
const std::string kAlreadyIn = "\xd5\xe2\xc0\xef\xb5\xc4\xbe\xad\xd1\xe9\xd3\xe3\xd2\xd1\xbe\xad\xcc\xe1\xbd\xbb\xc1\xcb";
const std::string kWindowFull = "\xce\xde\xb7\xa8\xbc\xcc\xd0\xf8\xca\xd5\xb9\xba";
const std::string kNothingIn = "\xc7\xeb\xb7\xc5\xc8\xeb\xbe\xad\xd1\xe9\xd3\xe3\xba\xf3\xcc\xe1\xbd\xbb";

class ZK7VIPFishSubmitTest : public ZK7VIPFixture
{
protected:
    // Column n is the int at offset 6 + 4 * n of a table-101 row. kFish reads offset 14 and
    // kBigFish reads offset 22.
    static constexpr int kFish = 9100;    // value column 2
    static constexpr int kBigFish = 9101; // value column 4

    void SetUp() override
    {
        ZK7VIPFixture::SetUp();
        // The third argument of SetTemplate picks the value column used for the item.
        host.itemLogic.SetTemplate(kFish, 256, 2);
        host.itemLogic.SetTemplate(kBigFish, 256, 4);
        // Table 101: the values of level 30 (the player's), after a row of another level.
        SimDataTable& table = host.resourceMgr.AddTable(101, 42);
        // A level-29 row with 1000 comes first, so a lookup that ignored the level would give a
        // different total. Rows are 42 bytes, with the level as an i16 at offset 0.
        uint8_t* pOther = table.AddRecord();
        PutI16(pOther, 0, 29);
        PutInt(pOther, 6 + 4 * 2, 1000);
        uint8_t* pLevel30 = table.AddRecord();
        PutI16(pLevel30, 0, 30);
        PutInt(pLevel30, 6 + 4 * 2, 10);
        PutInt(pLevel30, 6 + 4 * 4, 100);
        // The module is loaded only after its item templates and table 101 exist.
        LoadVip();
    }

    // Only value 123 opens the window; the same event with 122 returns 0.
    void OpenWindow() { ASSERT_EQ(host.Event(3100, 9, 0, 123), 1); }

    int Drag(int nFrom, int nFromCell, int nTo, int nToCell)
    {
        return host.Event(3300, 20, nFrom, nFromCell, nTo, nToCell);
    }

    int Click(int nContainer, int nSlot)
    {
        stItemClickCtx ctx{nContainer, nSlot};
        // Callback 15 is registered per container, and its context carries both the container and
        // the slot clicked.
        return host.gameUI.InvokeCallback(15, nContainer, &ctx, nullptr);
    }

    int Submitted(int nSlot) { return host.itemLogic.Held(1, nSlot).GetProp(4); }
};

TEST_F(ZK7VIPFishSubmitTest, CommitSendsTheFilledCellsInCellOrder)
{
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    host.itemLogic.Hold(1, 7, kFish, 3);
    host.itemLogic.Hold(1, 9, kBigFish, 20);
    // Drops are refused with 0 until the window is open.
    EXPECT_EQ(Drag(1, 7, 1703, 0), 0);  // the window is closed
    EXPECT_EQ(host.Event(3100, 9, 0, 122), 0);
    OpenWindow();
    EXPECT_TRUE(pVip->IsFishSubmitOpen());
    EXPECT_EQ(Fired(479), std::vector<std::string>{"1"});

    // Cell 2 is filled before cell 0, yet the commit lists slot 7 (cell 0) first. Values: 20 × 100
    // = 2000, then plus 3 × 10 gives 2030.
    EXPECT_EQ(Drag(1, 9, 1703, 2), 1);
    EXPECT_EQ(Drag(1, 7, 1703, 0), 1);
    EXPECT_EQ(Fired(480), (std::vector<std::string>{"0, 2000", "0, 2030"}));
    EXPECT_EQ(Submitted(7), 3);
    EXPECT_EQ(Submitted(9), 20);
    host.recorder.Clear();
    host.CallLua("lua_Fish_Commit");
    // Message 15 carries 35, then the entry count 02. Each entry ends with its bag slot and count:
    // 07 03 and 09 14 (20 = 0x14).
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 35 02 01 ff 07 03 01 ff 09 14"});
    EXPECT_EQ(Fired(479), std::vector<std::string>{"0"});
    host.CallLua("lua_Fish_Commit");  // the commit keeps the cells
    EXPECT_EQ(host.recorder.sent.size(), 2u);
}

TEST_F(ZK7VIPFishSubmitTest, CountsAboveTwoHundredFiftyFiveGoOutAsTheirLowByte)
{
    // Slot 300 and count 300 (0x12c) both go out as the single byte 2c.
    host.itemLogic.Hold(1, 300, kFish, 300);
    OpenWindow();
    Click(1, 300);
    host.CallLua("lua_Fish_Commit");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 35 01 01 ff 2c 2c"});
}

TEST_F(ZK7VIPFishSubmitTest, CommitWithoutFishSendsNothing)
{
    OpenWindow();
    host.CallLua("lua_Fish_Commit");
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TipTexts(), std::vector<std::string>{kNothingIn});
}

TEST_F(ZK7VIPFishSubmitTest, TheThirtyFirstFishIsRefused)
{
    // Thirty-one one-fish slots are held; the thirty cells take slots 0 to 29, totalling 30 × 10 =
    // 300.
    for (int nSlot = 0; nSlot <= 30; ++nSlot)
        host.itemLogic.Hold(1, nSlot, kFish, 1);
    OpenWindow();
    for (int nSlot = 0; nSlot < 30; ++nSlot)
        EXPECT_EQ(Click(1, nSlot), 1);
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(Fired(480).back(), "0, 300");
    Click(1, 30);
    EXPECT_EQ(TipTexts(), std::vector<std::string>{kWindowFull});
    EXPECT_EQ(Submitted(30), 0);
}

TEST_F(ZK7VIPFishSubmitTest, ADropOutsideTheCellsChangesNothing)
{
    host.itemLogic.Hold(1, 7, kFish, 3);
    OpenWindow();
    host.recorder.Clear();
    // Cells 30, -2 and 1000 are outside cells 0 to 29. The drop still returns 1, but nothing is
    // marked, no UI event fires and the commit sends nothing.
    for (int nCell : {30, -2, 1000}) {
        SCOPED_TRACE(nCell);
        EXPECT_EQ(Drag(1, 7, 1703, nCell), 1);
    }
    EXPECT_EQ(Submitted(7), 0);
    EXPECT_TRUE(host.recorder.ui.empty());
    host.CallLua("lua_Fish_Commit");
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(ZK7VIPFishSubmitTest, OnlyExperienceFishNotYetHandedInAreTaken)
{
    // The four held items are refused in order: a template with column 100, kind 3, item flag 1,
    // and prop 4 already set. They give two not-bought tips, string 20158 and the already-in tip.
    // Empty slot 5 gives no tip.
    host.itemLogic.SetTemplate(9200, 100);
    host.itemLogic.Hold(1, 1, 9200, 1);
    host.itemLogic.Hold(1, 2, kFish, 1).nKind = 3;
    host.itemLogic.Hold(1, 3, kFish, 1).nItemFlag = 1;
    host.itemLogic.Hold(1, 4, kFish, 1).props[4] = 1;
    OpenWindow();
    for (int nSlot : {1, 2, 3, 4, 5})  // slot 5 is empty
        Click(1, nSlot);
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{kNotBought, kNotBought, "20158", kAlreadyIn}));
    host.CallLua("lua_Fish_Commit");
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(ZK7VIPFishSubmitTest, AnItemWithoutTemplateDataIsTakenButWorthNothing)
{
    // Item 9300 has no template, so it adds 0 to the total but is still sent with its count of 4.
    host.itemLogic.Hold(1, 6, 9300, 4);  // a type without a template
    host.itemLogic.Hold(1, 7, kFish, 3);
    OpenWindow();
    Click(1, 6);
    EXPECT_EQ(Fired(480), std::vector<std::string>{"0, 0"});
    Click(1, 7);
    EXPECT_EQ(Fired(480).back(), "0, 30");
    host.CallLua("lua_Fish_Commit");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 35 02 01 ff 06 04 01 ff 07 03"});
}

TEST_F(ZK7VIPFishSubmitTest, AFishTheCellCannotShowIsNotTaken)
{
    // An item the cell cannot show is not marked. The object made for it is released exactly once,
    // and the commit has nothing to send.
    host.itemLogic.SetTemplate(9102, 256, 2);
    host.itemLogic.iconlessItems[9102] = true;
    host.itemLogic.Hold(1, 7, 9102, 3);
    OpenWindow();
    Click(1, 7);
    EXPECT_EQ(Submitted(7), 0);
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    host.CallLua("lua_Fish_Commit");
    EXPECT_TRUE(host.recorder.sent.empty());  // no entry without its bag slot
}

TEST_F(ZK7VIPFishSubmitTest, AHugeValueStaysTheLargestInt)
{
    // 100000000 × 100 is beyond the int range, so the total is held at 2147483647.
    host.itemLogic.Hold(1, 7, kBigFish, 100000000);
    OpenWindow();
    Click(1, 7);
    EXPECT_EQ(Fired(480).back(), "0, 2147483647");
}

TEST_F(ZK7VIPFishSubmitTest, CellsAreReplacedEmptiedAndClearedWithTheirBagItemsUnmarked)
{
    host.itemLogic.Hold(1, 7, kFish, 3);
    host.itemLogic.Hold(1, 8, kBigFish, 2);
    OpenWindow();
    // Dropping slot 8 onto cell 4, which holds slot 7, unmarks 7 and marks 8. The total becomes 2
    // × 100 = 200.
    Drag(1, 7, 1703, 4);
    Drag(1, 8, 1703, 4);  // onto the filled cell
    EXPECT_EQ(Submitted(7), 0);
    EXPECT_EQ(Submitted(8), 2);
    EXPECT_EQ(Fired(480).back(), "0, 200");
    EXPECT_EQ(host.Draw(1703, 4), 1);
    EXPECT_EQ(host.Tip(1703, 4), "item 9101");

    // Moving between cells is refused with 0. Dragging a cell back to the bag returns 1 and
    // unmarks the item.
    EXPECT_EQ(Drag(1703, 4, 1703, 5), 0);
    EXPECT_EQ(Drag(1703, 4, 1, 0), 1);
    EXPECT_EQ(Submitted(8), 0);
    EXPECT_EQ(Fired(480).back(), "0, 0");

    // A click on a bag item puts it into the first free cell, cell 0, and clicking that cell takes
    // it out again. The clear afterwards unmarks everything, and each object made for a cell ends
    // up released exactly once.
    Click(1, 7);
    EXPECT_EQ(Click(1703, 0), 1);
    EXPECT_EQ(Submitted(7), 0);
    Click(1, 7);
    Click(1, 8);
    host.CallLua("lua_Fish_ClearCommitItem");
    EXPECT_EQ(Submitted(7), 0);
    EXPECT_EQ(Submitted(8), 0);
    EXPECT_EQ(Fired(480).back(), "0, 0");
    for (const SimItemObject& object : host.itemLogic.objects)
        EXPECT_EQ(object.nReleases, 1) << object.nItemId;
}

TEST_F(ZK7VIPFishSubmitTest, ClosingTheWindowUnmarksEveryFishPutIn)
{
    host.itemLogic.Hold(1, 7, kFish, 3);
    OpenWindow();
    Click(1, 7);
    // Closing the window unmarks what was put in. Clicks afterwards return 0 until it is reopened.
    host.CallLua("lua_FishSubmit_CloseUI");
    EXPECT_FALSE(CZK7VIP::GetSingletonPtr()->IsFishSubmitOpen());
    EXPECT_EQ(Submitted(7), 0);
    EXPECT_EQ(Fired(480).back(), "0, 0");
    EXPECT_EQ(Click(1, 7), 0);
    EXPECT_EQ(Submitted(7), 0);
}

TEST_F(ZK7VIPFishSubmitTest, TheValueFollowsThePlayersLevel)
{
    host.itemLogic.Hold(1, 7, kFish, 3);
    OpenWindow();
    Click(1, 7);
    // Attribute 103 is the player's level. Event 2600/1132 recomputes the total: the level-29 row
    // gives 3 × 1000 = 3000, and level 31 has no row, so the total is 0.
    host.actorMgr.mainActor.attrs[103] = 29;
    EXPECT_EQ(host.Event(2600, 1132), 0);
    EXPECT_EQ(Fired(480).back(), "0, 3000");
    host.actorMgr.mainActor.attrs[103] = 31;  // no row
    host.Event(2600, 1132);
    EXPECT_EQ(Fired(480).back(), "0, 0");
}

}  // namespace
