/*
 * Covers the tree and marker side of the module. Status message 29 for the player in block 1 sets
 * or clears the current tree row, adds or removes a status marker and sends a panel row. Replies
 * on message 15 show tips by string id and deliver a reward value that is held until a tree is
 * carried. Notice message 155 is stored for lua_GetScriptReport and, for type 3, shown as panel
 * rows; the stored notice is reset when the player enters another map. Each test reads back the
 * recorded tips, panel texts and marker lists after the step it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "PBufFixture.h"

namespace {

class PBufTreeTest : public PBufFixture
{
};

TEST_F(PBufTreeTest, TreeOfRow11AddsTheMarkerAndShowsItsValue)
{
    CPBufActivities& module = Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    // Status 3304 at level 3 selects tree kind 11 and adds marker 45; the handler returns 0.
    EXPECT_EQ(StatusMsg(3304, 3), 0);
    EXPECT_EQ(statuses.added, std::vector<int>{45});
    EXPECT_EQ(module.GetTreeKind(), 11);
    EXPECT_EQ(TipIds(), std::vector<int>{55158});  // no value stored yet
    // The row's last field is the kept reward value, 0 here because no reward has arrived.
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"16, 1, 11, 0"});

    // Level 0 clears the row: the marker is removed, a closing row is sent and the kind returns to
    // -1.
    StatusMsg(3304, 0);
    EXPECT_EQ(statuses.removed, std::vector<int>{45});
    EXPECT_EQ(Panel(), std::vector<std::string>{"16, 0, 11, 0"});
    EXPECT_EQ(module.GetTreeKind(), -1);
}

TEST_F(PBufTreeTest, TreeMessagesOfOthersOrOfOtherBlocksAreIgnored)
{
    CPBufActivities& module = Load();
    host.actorMgr.AddActor(77);
    // Messages naming another actor or actor 0 are ignored, as is a message for block 3 even
    // though it returns 1.
    EXPECT_EQ(StatusMsg(3304, 3, 77), 0);
    EXPECT_EQ(StatusMsg(3304, 3, 0), 0);
    EXPECT_EQ(StatusMsg(3304, 3, kPlayerId, 3), 1);
    EXPECT_EQ(StatusMsg(3182, 5), 0);  // a level no row has
    EXPECT_EQ(module.GetTreeKind(), -1);
    EXPECT_TRUE(host.actorMgr.mainActor.statusList.added.empty());
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufTreeTest, SoldierStatusUsesItsOwnMarkerAndIsNotCounted)
{
    CPBufActivities& module = Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    // Status 3181 uses marker 44 and panel kind 0, and does not raise the tree count.
    StatusMsg(3181, 4);
    EXPECT_EQ(statuses.added, std::vector<int>{44});
    EXPECT_EQ(module.GetTreeCount(), 0);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"0, 1, 1, 0"});
    // With this plain row current, an experience event sends a kind-1 row carrying the 70 gained.
    host.Event(2600, 1144, 70);  // experience while a plain row is current
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"1, 70, 0, 1"});
    StatusMsg(3181, 0);
    EXPECT_EQ(statuses.removed, std::vector<int>{44});
    EXPECT_EQ(Panel(), std::vector<std::string>{"0, 0, 1, 0"});
    EXPECT_EQ(module.GetTreeKind(), -1);
}

TEST_F(PBufTreeTest, TreeRepliesShowTheirTips)
{
    Load();
    // The GID is set so that the reply below can find this actor and put its name in the tip.
    host.actorMgr.AddActor(5).nGid = 0x100000002LL;
    host.actorMgr.actors[5]->strName = "Friend";
    // code 3 and value 0: the plain failure and the one for that code
    EXPECT_EQ(host.Message(15, {0x2d, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}), 1);
    EXPECT_EQ(TipIds(), (std::vector<int>{55151, 20426}));
    host.recorder.Clear();
    host.Message(15, {0x2d, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00});
    EXPECT_EQ(TipIds(), std::vector<int>{55151});
    host.recorder.Clear();
    // Sub-kind 2 carries a GID at byte 2; the tip 55152 names the matching actor.
    EXPECT_EQ(host.Message(15, BodyBuilder(10).U8(0, 45).U8(1, 2).I64(2, 0x100000002LL).Bytes()), 1);
    ASSERT_EQ(TipIds(), std::vector<int>{55152});
    EXPECT_NE(host.recorder.tips[0].strText.find("Friend"), std::string::npos);
    // A first byte other than 45 is not a tree reply and returns 0.
    EXPECT_EQ(host.Message(15, {0x2e, 0x00}), 0);
}

TEST_F(PBufTreeTest, TreeRewardIsKeptUntilTheTreeIsCarried)
{
    Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    // Reward reply: sub-kind 1, byte 2 set to 3, and the value 120 as an I32 at byte 3.
    const std::vector<uint8_t> kReward = BodyBuilder(7).U8(0, 45).U8(1, 1).U8(2, 3).I32(3, 120).Bytes();
    EXPECT_EQ(host.Message(15, kReward), 1);  // no tree yet: the value is kept
    EXPECT_TRUE(Panel().empty());
    statuses.statuses[3304];
    // When the tree appears, the kept 120 goes into its row and tip 55150 is shown.
    StatusMsg(3304, 3);
    EXPECT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 55150);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"16, 1, 11, 120"});

    // With the tree already carried, the same reward shows a kind-17 row at once.
    host.Message(15, kReward);
    EXPECT_EQ(TipIds(), std::vector<int>{55150});
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"17, 120, 0, 11"});

    // The carried tree can be asked about.
    host.recorder.Clear();
    // While a tree is carried, 66100 is accepted and sends a message-15 request.
    EXPECT_EQ(host.Event(2600, 1301, 66100), 1);
    EXPECT_EQ(Sent(3), std::vector<std::string>{"15 07 e8 0c"});
}

TEST_F(PBufTreeTest, LeavingTheActivityMapClearsTheTreePanel)
{
    Load();
    StatusMsg(3304, 2);
    host.recorder.Clear();
    // Message 2708 returns 0 and clears both the kind-0 and kind-16 rows for tree kind 10, which
    // level 2 selected.
    EXPECT_EQ(host.Message(2708, {1}), 0);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"0, 0, 10, 0", "16, 0, 10, 0"}));
}

TEST_F(PBufTreeTest, ScriptReportNoticeShowsItsValuesAndIsStored)
{
    Load();
    host.actorMgr.nCurMapId = 280005;
    // Map 280005 is in group 28. The header's second field 3 marks a notice; unlike the tally
    // notice, this one is stored as well as shown.
    EXPECT_EQ(Notice(3, {1, 2, -5, 4}, {7}), 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"-1, 3, 28, 1", "12, 0, 0, 0, 0, 0", "5, 1, 2, 0, 7, 4"}));
    EXPECT_EQ(Field("lua_GetScriptReport()", "nType"), 3);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nCount1"), 4);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_2"), -5);
    // Only four entries were sent for list1, so the fifth reads 0.
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_4"), 0);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_0"), 7);

    // A missing value is traced for the server's sake.
    host.recorder.Clear();
    // A zero first entry in list1 writes a trace line; rfind with position 0 tests that the line
    // starts with the given prefix.
    Notice(3, {0, 2, 3, 4}, {7});
    ASSERT_FALSE(host.recorder.lines.empty());
    bool bTraced = false;
    for (const std::string& strLine : host.recorder.lines)
        bTraced |= strLine.rfind("trace 3 GameLogic/Orvanet/CPBufActivities:818 ", 0) == 0;
    EXPECT_TRUE(bTraced);

    // Entering another map resets the stored notice to zeros.
    host.EnterMap(10);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nType"), 0);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_0"), 0);
}

TEST_F(PBufTreeTest, OtherNoticesAreOnlyStored)
{
    Load();
    // Type 9 returns 0 and shows only the header.
    EXPECT_EQ(Notice(9, {1, 2, 3, 4, 5}, {8, 9}), 0);
    EXPECT_EQ(Panel(), std::vector<std::string>{"-1, 3, 0, 1"});
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_4"), 5);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_1"), 9);
    // The notice holds two list2 entries, so the third reads 0.
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_2"), 0);  // the notice holds two

    // A notice cut short: what did not come reads as zeros, not as the last notice.
    EXPECT_EQ(host.Message(155, {9, 5, 8}), 0);
    // Body {9, 5, 8}: type 9, list1 count 5, and a single byte 8 of the first entry. Everything
    // after it reads zero, including list2's count.
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_0"), 8);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_1"), 0);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nCount2"), 0);
}

}  // namespace
