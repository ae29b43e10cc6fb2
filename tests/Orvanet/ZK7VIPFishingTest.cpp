/*
 * Exercises fishing. The bag holds a rod (template 249) in slot 3 and bait (template 250) in slot
 * 5, and actor 77 is the main player. Using the rod through event 3300/5, or status 3327's event
 * 1817 on the player, opens the dialog (Fired 477) and reports the rod and bait (Fired 478). Event
 * 1818 casts again with bait or the rod, and lua_EndFish asks the server to stop and releases the
 * rod object. The frame clock sends elapsed-time updates while fishing runs.
 */
#include <gtest/gtest.h>

#include "GameLogic/Shared/UIContexts.h"
#include "ZK7VIPFixture.h"

namespace {

const std::string kNoBait = "\xb1\xb3\xb0\xfc\xc4\xda\xc3\xbb\xd3\xd0\xd3\xe3\xb6\xfc";

class ZK7VIPFishingTest : public ZK7VIPFixture
{
protected:
    static constexpr int kRod = 9001;
    static constexpr int kBait = 9002;
    static constexpr int kPlayer = 77;

    void SetUp() override
    {
        ZK7VIPFixture::SetUp();
        host.itemLogic.SetTemplate(kRod, 249);
        host.itemLogic.SetTemplate(kBait, 250);
        host.itemLogic.Hold(1, 3, kRod, 1);
        host.itemLogic.Hold(1, 5, kBait, 8);
        host.actorMgr.AddActor(kPlayer).bMainPlayer = true;
        LoadVip();
    }

    // The host's event for an item used from a bag slot.
    int UseItem(SimItemObject& item, int nSlot)
    {
        // The event receives raw addresses of the item and of m_use, whose second int is the bag
        // slot. m_use must therefore stay alive across the call.
        m_use[1] = nSlot;
        return host.Event(3300, 5, reinterpret_cast<intptr_t>(&item), reinterpret_cast<intptr_t>(m_use));
    }

    int FishingStatus(int nEventId, int nLevel = 1, int nActor = kPlayer)
    {
        // The status events pass the actor, status 3327 and the level. A level of 5 selects
        // automatic bait in the tests below.
        return host.Event(2600, nEventId, nActor, 3327, nLevel);
    }

    SimItemObject& RodObject()
    {
        // Only objects the item logic built from a template count; plain bag items are skipped.
        for (SimItemObject& object : host.itemLogic.objects)
            if (object.nItemId == kRod && object.bFromTemplate)
                return object;
        ADD_FAILURE() << "no rod object";
        return host.itemLogic.objects.front();
    }

    int m_use[2] = {};
};

TEST_F(ZK7VIPFishingTest, UsingTheRodOpensTheDialogWithTheBaitCount)
{
    // Using the bait is taken with 1 but opens nothing. Using the rod opens the dialog, reports
    // bait count 8, and binds the rod object to bag 1 slot 3.
    EXPECT_EQ(UseItem(host.itemLogic.Held(1, 5), 5), 1);  // bait: taken, nothing else
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(UseItem(host.itemLogic.Held(1, 3), 3), 1);
    EXPECT_EQ(Fired(477), std::vector<std::string>{"1"});
    EXPECT_EQ(Fired(478), (std::vector<std::string>{"1, 8", "3, 1"}));
    EXPECT_EQ(RodObject().binds, (std::vector<std::pair<int, int>>{{1, 3}}));

    host.recorder.Clear();
    // Each of these is refused with 0: the rod while it is out, template 12, bait of kind 2, and
    // the event without its slot record.
    EXPECT_EQ(UseItem(host.itemLogic.Held(1, 3), 3), 0);  // the rod is already out
    host.itemLogic.SetTemplate(9003, 12);
    EXPECT_EQ(UseItem(host.itemLogic.Hold(1, 6, 9003, 1), 6), 0);
    SimItemObject& other = host.itemLogic.Hold(1, 8, kBait, 1);
    other.nKind = 2;
    EXPECT_EQ(UseItem(other, 8), 0);
    EXPECT_EQ(host.Event(3300, 5, reinterpret_cast<intptr_t>(&host.itemLogic.Held(1, 5))), 0);  // no slot record
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(ZK7VIPFishingTest, TheStatusReplacesARodObjectMadeBefore)
{
    UseItem(host.itemLogic.Held(1, 3), 3);
    // The status builds a second rod object and releases the one made by the item use. lua_EndFish
    // later releases the second object.
    FishingStatus(1817);
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    host.CallLua("lua_EndFish");
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
}

TEST_F(ZK7VIPFishingTest, EndingAsksTheServerAndDropsTheRod)
{
    // With no rod out, ending sends nothing.
    host.CallLua("lua_EndFish");
    EXPECT_TRUE(host.recorder.sent.empty());
    UseItem(host.itemLogic.Held(1, 3), 3);
    host.CallLua("lua_EndFish");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 07 ff 0c"});
    EXPECT_EQ(RodObject().nReleases, 1);
    // Event 3500/103 after the end neither sends again nor releases the rod a second time.
    host.Event(3500, 103);
    EXPECT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(RodObject().nReleases, 1);
}

TEST_F(ZK7VIPFishingTest, TheStatusOpensTheDialogOnceAndStartsTheClock)
{
    // Actor 78 is not the main player, so the status is ignored with 0.
    EXPECT_EQ(FishingStatus(1817, 1, 78), 0);  // not the player
    EXPECT_EQ(FishingStatus(1817, 5), 1);
    EXPECT_EQ(Fired(477), std::vector<std::string>{"1"});
    EXPECT_EQ(Fired(478), (std::vector<std::string>{"4, 1", "2, 0"}));
    EXPECT_EQ(RodObject().binds, (std::vector<std::pair<int, int>>{{1, 3}}));

    host.CallLua("lua_ShowFishDlg", {true});
    host.recorder.Clear();
    EXPECT_EQ(FishingStatus(1816), 1);
    EXPECT_EQ(Fired(478), std::vector<std::string>{"2, 0"});
    EXPECT_TRUE(Fired(477).empty());

    // The clock counts whole seconds. After 1000 ms it reports 00:00:01; the three 400 ms frames
    // reach 2200 ms and report only 00:00:02.
    host.Frames(1, 1000);
    host.Frames(3, 400);
    EXPECT_EQ(Fired(478), (std::vector<std::string>{"2, 0", "0, '00:00:01'", "0, '00:00:02'"}));
}

TEST_F(ZK7VIPFishingTest, ACatchCastsAgainWithBaitOrTheRod)
{
    // Level 5 means automatic bait, so a catch casts with the bait in slot 5.
    FishingStatus(1817, 5);  // automatic bait
    host.CallLua("lua_ShowFishDlg", {true});
    EXPECT_EQ(FishingStatus(1818), 1);
    EXPECT_EQ(host.itemLogic.used, (std::vector<std::pair<int, int>>{{1, 5}}));

    // With no bait left, the catch casts with the rod in slot 3 and reports bait count 0.
    host.itemLogic.held[1].erase(5);  // no bait left
    host.recorder.Clear();
    FishingStatus(1818);
    EXPECT_EQ(Fired(478), std::vector<std::string>{"4, 0"});
    EXPECT_EQ(host.itemLogic.used.back(), std::make_pair(1, 3));

    // After lua_EndFish a catch closes the dialog, and the clock reports no more time.
    host.CallLua("lua_EndFish");  // no more casting
    host.recorder.Clear();
    FishingStatus(1818);
    EXPECT_EQ(Fired(477), std::vector<std::string>{"0"});
    host.Frames(3, 1000);
    EXPECT_TRUE(Fired(478).empty());
}

TEST_F(ZK7VIPFishingTest, StartingWithAutomaticBaitNeedsBait)
{
    FishingStatus(1817);  // finds the rod
    // Automatic start with bait uses slot 5. Without bait it shows the no-bait tip and uses
    // nothing. A false argument uses the rod in slot 3, and the number 1 uses nothing.
    host.CallLua("lua_StartFish", {true});
    host.itemLogic.held[1].erase(5);
    host.CallLua("lua_StartFish", {true});
    host.CallLua("lua_StartFish", {false});
    host.RunLua("lua_StartFish(1)");
    EXPECT_EQ(host.itemLogic.used, (std::vector<std::pair<int, int>>{{1, 5}, {1, 3}}));
    EXPECT_EQ(TipTexts(), std::vector<std::string>{kNoBait});
}

TEST_F(ZK7VIPFishingTest, BagChangesUpdateTheBaitCountWhileTheDialogIsShown)
{
    // Bag changes (event 3300/12) are ignored until the dialog is shown. After that they report
    // the bait count again, and "1, 0" once the bait is gone.
    host.Event(3300, 12);
    EXPECT_TRUE(host.recorder.ui.empty());
    host.CallLua("lua_ShowFishDlg", {true});
    host.Event(3300, 12);
    EXPECT_EQ(Fired(478), (std::vector<std::string>{"1, 8", "3, 1"}));
    FishingStatus(1817);
    host.recorder.Clear();
    host.itemLogic.held[1].erase(5);
    host.Event(3300, 12);
    EXPECT_EQ(Fired(478), std::vector<std::string>{"1, 0"});
}

}  // namespace
