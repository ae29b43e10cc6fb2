/*
 * Tests the first-day lucky strip of the Orvanet module through a simulated host. Start puts a
 * prize table record, a ticket template and a held ticket in bag container 1, then loads the
 * module and clears the recorder, so that only each test's own actions are recorded. Tests drive
 * the strip with Lua calls, frame ticks, a prize message and draw or tip requests on widget 1671.
 * They read its state, speed, offset, prize index and ticket slot back through the module
 * singleton.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"

namespace {

// The kind is written into the ticket template at offset 616, and the use request and the open
// check are expected to carry it.
constexpr int kTicketSlot = 7;
constexpr int kTicketType = 880001;
constexpr int kTicketKind = 4321;

// Writes the value little-endian, lowest byte first, so 0x01020304 becomes 04 03 02 01; the vector
// must already hold nAt + 4 bytes.
void PutI32(std::vector<uint8_t>& bytes, size_t nAt, int32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        bytes[nAt + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(nValue) >> (8 * i));
}

// Prize id i lands at offset 5 + 5 * i, so {501, 0, 502, 503} fills offsets 5, 10, 15 and 20; the
// rest of the 165 bytes stay zero.
std::vector<uint8_t> PrizeRecord(const std::vector<int>& ids)
{
    std::vector<uint8_t> record(165, 0);
    PutI32(record, 0, 700607);
    for (size_t i = 0; i < ids.size(); ++i)
        PutI32(record, 5 + 5 * i, ids[i]);
    return record;
}

// Byte 2 is set to 5 and bytes 3..6 carry the prize id.
std::vector<uint8_t> PrizeMessage(int nPrizeId)
{
    std::vector<uint8_t> body(7, 0);
    body[2] = 5;
    PutI32(body, 3, nPrizeId);
    return body;
}

class FirstDayLuckyTest : public HostTest
{
protected:
    // Prize ids 501, 502 and 503, with a gap in the table's entries.
    void SetUp() override { Start({501, 0, 502, 503}); }

    // An empty list adds no prize table at all, which the fixture without prizes relies on. The
    // module is loaded only after the ticket and type 502's info values 12 and 34 are in place.
    void Start(const std::vector<int>& prizeIds)
    {
        if (!prizeIds.empty())
            host.resourceMgr.AddTable(78, 165).AddRecord(PrizeRecord(prizeIds));
        host.itemLogic.SetTemplate(kTicketType, 0);
        std::vector<uint8_t>& ticket = host.itemLogic.templates[kTicketType];
        PutI32(ticket, 0, kTicketType);
        PutI32(ticket, 616, kTicketKind);
        SimItemObject& item = host.itemLogic.Hold(1, kTicketSlot, kTicketType, 1);
        host.kept.itemSystem.containers[1].slots[kTicketSlot] = &item;
        host.itemLogic.typeInfo[502] = {12, 34};
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }

    CFirstDayLucky& Lucky() { return COrvanet::GetSingletonPtr()->GetFirstDayLucky(); }
    SimItemContainer& Bag() { return host.kept.itemSystem.containers[1]; }
    // Picking the ticket's slot through event 4300 must report 1; this locks the slot.
    void PickTicket() { EXPECT_EQ(host.Event(4300, 9, kTicketSlot), 1); }
    void StartStrip() { host.CallLua("lua_FirstDayPrizeShow", {1}); }
    // Returns the message handler's result.
    int Prize(int nId) { return host.Message(117, PrizeMessage(nId)); }
    // The prize objects made at the first draw, in prize-id order.
    SimItemObject& PrizeObject(size_t nIndex) { return host.itemLogic.objects.at(nIndex); }
    // A plain icon is drawn with seven zeros after its cell.
    static constexpr std::array<int, 7> kPlainIcon{};
};

// At 100 per frame the state stays 1 through frame 19 and turns 2 on frame 20, with both speed and
// offset at 200.
TEST_F(FirstDayLuckyTest, StripReachesFullSpeedOnTheTwentiethFrame)
{
    StartStrip();
    EXPECT_TRUE(host.gameUI.AlwaysUpdate());
    host.Frames(19, 100);
    EXPECT_EQ(Lucky().GetState(), 1);
    host.Frames(1, 100);
    EXPECT_EQ(Lucky().GetState(), 2);
    EXPECT_EQ(Lucky().GetSpeed(), 200u);
    EXPECT_EQ(Lucky().GetOffset(), 200u);
}

// A prize that arrives at frame 5 waits. Through frame 20 the state is 2 and nothing reaches the
// UI; one frame later the state is 3. Index 1 is 502's place once the zero entry is skipped, and
// message 511 carries type 502's values 12 and 34.
TEST_F(FirstDayLuckyTest, PrizeDuringAccelerationWaitsForFullSpeed)
{
    StartStrip();
    host.Frames(5, 100);
    EXPECT_EQ(Prize(502), 1);
    host.Frames(15, 100);
    EXPECT_EQ(Lucky().GetState(), 2);
    EXPECT_TRUE(host.recorder.ui.empty());
    host.Frames(1, 100);
    EXPECT_EQ(Lucky().GetState(), 3);
    EXPECT_EQ(Lucky().GetPrizeIndex(), 1);
    ASSERT_EQ(host.recorder.ui.size(), 1u);
    EXPECT_EQ(host.recorder.ui[0].nId, 511);
    EXPECT_NE(host.recorder.ui[0].strText.find("12"), std::string::npos);
    EXPECT_NE(host.recorder.ui[0].strText.find("34"), std::string::npos);
}

TEST_F(FirstDayLuckyTest, StoppedStripDrawsAndTipsThePrize)
{
    StartStrip();
    host.WidgetWindow(1671).rect = {100, 10, 34, 34};
    // The first draw makes the three prize objects, which the cases below index in prize-id order.
    EXPECT_EQ(host.Draw(1671, 0), 1);  // makes the prize objects
    // Unknown id 999 falls back to index 0 and tips as 501.
    const struct { int nPrizeId; size_t nIndex; } kCases[] = {{503, 2}, {999, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nPrizeId);
        StartStrip();
        Prize(c.nPrizeId);
        // Twenty frames reach full speed and one more stops the strip.
        host.Frames(21, 100);
        ASSERT_EQ(Lucky().GetState(), 3);
        PrizeObject(c.nIndex).drawnAtX.clear();
        host.Draw(1671, 0);
        EXPECT_EQ(PrizeObject(c.nIndex).drawnAtX, std::vector<int>{100});
        EXPECT_EQ(PrizeObject(c.nIndex).lastDrawArgs, kPlainIcon);
        EXPECT_EQ(host.Tip(1671, 0), "item " + std::to_string(c.nPrizeId == 999 ? 501 : c.nPrizeId));
    }
}

// With 34-pixel cells, position 200 is cell 5 (170) plus 30 pixels. Cell 5 % 3 picks object 2,
// drawn at 100 - 30 = 70. Cell 6 % 3 picks object 0, drawn at 70 + 34 = 104. Object 1 is not
// drawn.
TEST_F(FirstDayLuckyTest, StripDrawsTwoNeighboursShiftedWithinACell)
{
    host.WidgetWindow(1671).rect = {100, 10, 34, 34};
    StartStrip();
    host.Frames(20, 100);  // position 200: cell 5, 30 pixels in
    host.Draw(1671, 0);
    ASSERT_EQ(host.itemLogic.objects.size(), 3u);
    EXPECT_EQ(PrizeObject(2).drawnAtX, std::vector<int>{70});   // 5 % 3
    EXPECT_EQ(PrizeObject(0).drawnAtX, std::vector<int>{104});  // its right neighbour, wrapped
    EXPECT_TRUE(PrizeObject(1).drawnAtX.empty());
    EXPECT_EQ(PrizeObject(2).lastDrawArgs, kPlainIcon);
    EXPECT_EQ(PrizeObject(0).lastDrawArgs, kPlainIcon);
}

TEST_F(FirstDayLuckyTest, ReleaseGivesBackThePrizeObjects)
{
    host.Draw(1671, 0);
    host.ReleaseAll();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(PrizeObject(i).nReleases, 1);
}

// Argument 0 stops the strip: it unlocks the ticket slot, ends always-update and resets the state
// to 0 and the slot to -1. A call with two arguments is ignored.
TEST_F(FirstDayLuckyTest, StoppingReleasesTheTicket)
{
    PickTicket();
    EXPECT_TRUE(Bag().locked[kTicketSlot]);
    StartStrip();
    host.CallLua("lua_FirstDayPrizeShow", {0});
    EXPECT_FALSE(Bag().locked[kTicketSlot]);
    EXPECT_FALSE(host.gameUI.AlwaysUpdate());
    EXPECT_EQ(Lucky().GetState(), 0);
    EXPECT_EQ(Lucky().GetTicketSlot(), -1);
    host.CallLua("lua_FirstDayPrizeShow", {1, 2});  // not exactly one argument
    EXPECT_EQ(Lucky().GetState(), 0);
}

// In both cases a single use is sent with the ticket's kind, template, count 1 and slot. On
// success the slot unlocks and nothing fires; on refusal the slot stays locked and "510 1" fires.
TEST_F(FirstDayLuckyTest, DrawUsesTheTicketAndReopensOnARefusal)
{
    const struct { int nUseResult; bool bLocked; std::vector<std::string> fired; } kCases[] = {
        {1, false, {}},
        {0, true, {"510 1"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nUseResult);
        host.recorder.Clear();
        host.itemLogic.typeUses.clear();
        host.itemLogic.nUseResult = c.nUseResult;
        PickTicket();
        host.CallLua("lua_LuckyDraw");
        ASSERT_EQ(host.itemLogic.typeUses.size(), 1u);
        const auto& use = host.itemLogic.typeUses[0];
        EXPECT_EQ(use.nKind, kTicketKind);
        EXPECT_EQ(use.nTemplateId, kTicketType);
        EXPECT_EQ(use.nCount, 1);
        EXPECT_EQ(use.nSlot, kTicketSlot);
        EXPECT_EQ(Bag().locked[kTicketSlot], c.bLocked);
        EXPECT_EQ(FiredLines(), c.fired);
    }
}

// While the main actor has state 18, no use is sent; tip 55161 is shown and "510 1" fires.
TEST_F(FirstDayLuckyTest, NoDrawInActorState18)
{
    PickTicket();
    host.actorMgr.mainActor.statusList.states.insert(18);
    host.CallLua("lua_LuckyDraw");
    EXPECT_TRUE(host.itemLogic.typeUses.empty());
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 55161);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"510 1"});
}

// A null record returns 0. A record whose int at offset 7 is zero does nothing, and one holding
// the ticket kind fires "510 1".
TEST_F(FirstDayLuckyTest, OpenCheckMatchesTheTicketKind)
{
    PickTicket();
    std::vector<uint8_t> record(11, 0);
    EXPECT_EQ(host.Event(2600, 1815, 0), 0);  // no record: nothing
    host.Event(2600, 1815, reinterpret_cast<intptr_t>(record.data()));
    EXPECT_TRUE(host.recorder.ui.empty());
    PutI32(record, 7, kTicketKind);
    host.Event(2600, 1815, reinterpret_cast<intptr_t>(record.data()));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"510 1"});
}

// With item 502 unknown, the strip still stops in state 3 on it and the draw reports 1, but the
// tip is empty.
TEST_F(FirstDayLuckyTest, EmptyPrizeEntryIsNeitherDrawnNorTipped)
{
    host.itemLogic.unknownItems[502] = true;
    host.Draw(1671, 0);
    StartStrip();
    Prize(502);
    host.Frames(21, 100);
    EXPECT_EQ(Lucky().GetState(), 3);
    EXPECT_EQ(host.Draw(1671, 0), 1);
    EXPECT_EQ(host.Tip(1671, 0), "");
}

class FirstDayLuckyWithoutPrizesTest : public FirstDayLuckyTest
{
protected:
    void SetUp() override { Start({}); }
};

// Without a prize table, stopping on a prize makes no objects and gives an empty tip.
TEST_F(FirstDayLuckyWithoutPrizesTest, PrizeResultDrawsAndTipsNothing)
{
    StartStrip();
    Prize(502);
    host.Frames(21, 100);
    EXPECT_EQ(Lucky().GetState(), 3);
    EXPECT_EQ(host.Draw(1671, 0), 1);
    EXPECT_TRUE(host.itemLogic.objects.empty());
    EXPECT_EQ(host.Tip(1671, 0), "");
}

}  // namespace
