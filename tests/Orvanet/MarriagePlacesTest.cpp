/*
 * Tests of wedding places: opening a place for gold, the parade, the auction of wedding days with
 * its bids, dates from day offsets and entering booked weddings. PlaceData builds the server's
 * place payload of five days of three slots each; type-1 replies carry it, and the core turns it
 * into script tables read back through LuaTableFields. Day numbers are written relative to kToday,
 * the day holding the fixture's server time. MarriageWeddingsTest adds, in its SetUp, a day list
 * of booked weddings that its tests read and enter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "MarriageFixture.h"
#include "Orvanet/LuaResults.h"

namespace {

// 15540 * 86400 = 1342656000 s, the start of the UTC day that holds the fixture's server time
// 1342665015.
constexpr int kToday = 15539;  // day numbers: the date of (D + 1) * 86400 s
constexpr uint64_t kBobGid = 0x0000000700000007ull;
constexpr uint64_t kEveGid = 0x0000000800000008ull;
constexpr const char* kAuction = "UI.gameui.dlgMarragePlaceAuction";
constexpr const char* kGetin = "UI.gameui.dlgMarragePlaceGetin";

// Field order matches the brace lists in the tests: names, GIDs, the bid money, place id, booking
// flag and start time.
struct Slot
{
    std::string strFirst;
    std::string strSecond;
    uint64_t uFirstGid = 0;
    uint64_t uSecondGid = 0;
    int nMoney = 0;
    int nPlaceId = 0;
    uint64_t uBooking = 0;
    int nStart = 0;
};

struct Day
{
    int nNumber = 0;
    std::vector<Slot> slots;
};

// A place-data payload: the day count, then five days of three slots.
std::vector<uint8_t> PlaceData(const std::vector<Day>& days, int nCount = -1)
{
    BodyBytes body;
    body.U8(nCount >= 0 ? nCount : static_cast<int>(days.size()));
    for (size_t d = 0; d < 5; ++d) {
        const Day day = d < days.size() ? days[d] : Day();
        body.I32(day.nNumber).U8(0).U8(static_cast<int>(day.slots.size()));
        for (size_t s = 0; s < 3; ++s) {
            const Slot slot = s < day.slots.size() ? day.slots[s] : Slot();
            body.Text(slot.strFirst, 32).Text(slot.strSecond, 32).U64(slot.uFirstGid).U64(slot.uSecondGid);
            body.I32(slot.nMoney).Zeros(5).I32(slot.nPlaceId).U64(slot.uBooking).Zeros(5).I32(slot.nStart).Zeros(21);
        }
    }
    return body.bytes;
}

class MarriagePlacesTest : public MarriageTest
{
protected:
    // Sets UI variable 209 of the dialog's window, which decides below whether refreshes and
    // replies are acted on.
    void ShowDialog(const char* szPath, bool bShown)
    {
        stUIVar var;
        var.nVarId = 209;
        var.dValue = bShown ? 1.0 : 0.0;
        host.gameUI.Window(szPath).vars[209] = var;
    }
    // A record reply with this partner GID, the precondition for the parade and bidding.
    void PartnerIs(uint64_t uGid)
    {
        MarriageRecord record;
        record.uPartnerGid = uGid;
        ReceiveRecord(record);
    }
    bool CallBool(const char* szName, std::initializer_list<LuaArg> args)
    {
        return host.CallLua(szName, args).bValue;
    }
};

TEST_F(MarriagePlacesTest, OpeningAPlaceNeedsItsPriceInGold)
{
    host.itemLogic.uGold = 52000;
    // Place index 2 goes out as id 4006 (a6 0f, little-endian) and needs 52000 gold.
    EXPECT_TRUE(CallBool("lua_OpenMarryPlace", {2}));
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("07 a6 0f")});
    host.recorder.Clear();
    // Indexes 0 and 4 and a missing argument fail with neither tip nor request.
    EXPECT_FALSE(CallBool("lua_OpenMarryPlace", {0}));
    EXPECT_FALSE(CallBool("lua_OpenMarryPlace", {4}));
    EXPECT_FALSE(CallBool("lua_OpenMarryPlace", {}));
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
    host.itemLogic.uGold = 51999;
    // One gold short gives tip 20822 and no request.
    EXPECT_FALSE(CallBool("lua_OpenMarryPlace", {2}));
    EXPECT_EQ(TipIds(), std::vector<int>{20822});
    // The info table lists three places, the third costing 18800.
    EXPECT_EQ(LuaTableFields(host, "lua_GetOpenMarryPlaceInfo().vecWgtListData", {"nWgtListNum"}), "3 (4 keys)");
    EXPECT_EQ(LuaTableFields(host, "lua_GetOpenMarryPlaceInfo().vecWgtListData[3]", {"strImgPath", "nMoney"}),
              "Res/UIRes/123,18800");
}

TEST_F(MarriagePlacesTest, TheParadeSendsTheCarThePartnerAndTheChoiceWithItsSign)
{
    PartnerIs(kPartnerGid);
    HoldInBag(4, 900, 198);
    host.recorder.Clear();
    // Both requests carry bag slot 4 and the partner GID in little-endian order; the negative
    // choice adds the trailing ff.
    host.CallLua("lua_Wedding_Parade", {-3});
    host.CallLua("lua_Wedding_Parade", {4});
    EXPECT_EQ(SentLines(), (std::vector<std::string>{
                               MarryRequest("04 01 00 04 01 02 00 00 00 01 00 00 00 ff"),
                               MarryRequest("04 01 00 04 01 02 00 00 00 01"),
                           }));
}

TEST_F(MarriagePlacesTest, TheParadeIsOfferedOnlyToTheCoupleWithTheCar)
{
    PartnerIs(kPartnerGid);
    host.kept.teamLogic.bInTeam = true;
    // A team of exactly the couple, with an empty bag, so the option finds no car and shows 55128.
    host.kept.teamLogic.team.SetMemberGids({kOwnGid, kPartnerGid});
    host.kept.itemSystem.containers[1];
    host.recorder.Clear();
    host.Event(5900, 2, 9, 98);
    EXPECT_EQ(TipIds(), std::vector<int>{55128});  // no car

    HoldInBag(0, 900, 198);
    host.recorder.Clear();
    // With the car in slot 0 the same option fires UI event 505.
    host.Event(5900, 2, 9, 98);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"505 1"});

    // A third member, or a team of the player alone, gives 20855 each time and opens nothing.
    host.kept.teamLogic.team.SetMemberGids({kOwnGid, kPartnerGid, kBobGid});
    host.recorder.Clear();
    host.Event(5900, 2, 9, 98);
    host.kept.teamLogic.team.SetMemberGids({kOwnGid});
    host.Event(5900, 2, 9, 98);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(TipIds(), (std::vector<int>{20855, 20855}));
}

TEST_F(MarriagePlacesTest, TheAuctionRefreshCountsAcrossFrames)
{
    ShowDialog(kAuction, true);
    // Two frames of 2500 ms reach 5000 ms while the auction shows, sending one refresh.
    host.Frames(2, 2500);
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("01")});
    // 4999 ms do not reach another 5000; the next 1 ms would, but the dialog is hidden by then, so
    // no second refresh goes.
    host.Frames(1, 4999);
    ShowDialog(kAuction, false);
    host.Frames(1, 1);
    EXPECT_EQ(host.recorder.sent.size(), 1u);
}

TEST_F(MarriagePlacesTest, DatesAheadPassTheThirtyTwoBitEnd)
{
    // Offset 24856 gives day 15540 + 24856 = 40396, and 40396 * 86400 = 3490214400 s, above 2^31,
    // yet the date still comes out whole.
    EXPECT_EQ(LuaTableFields(host, "lua_GetDate(24856)", {"nYear", "nMon", "nDay"}), "2080,8,7");
    EXPECT_EQ(LuaTableFields(host, "lua_GetDate(2)", {"nYear", "nMon", "nDay"}), "2012,7,21");
    // Zero or two arguments give one nil value, not an empty result.
    for (const std::string strCall : {"lua_GetDate()", "lua_GetDate(2, 3)"}) {
        SCOPED_TRACE(strCall);
        EXPECT_EQ(host.EvalLua("select('#', " + strCall + ")").dNumber, 1);  // one value, nil
        EXPECT_EQ(host.EvalLua("type(" + strCall + ")").strText, "nil");
    }
}

TEST_F(MarriagePlacesTest, TheAuctionListsTwoDaysWithTheirBidsAndThePlayersLead)
{
    // NPC option 95 opens the auction; with the dialog shown, the reply below is taken in.
    host.Event(5900, 2, 9, 95);
    ShowDialog(kAuction, true);
    host.recorder.Clear();
    // Day 0 is skipped; the player leads kToday + 2 with 500 over Bob's 300, so status 1 with that
    // day's date.
    Reply(1, PlaceData({
                 {0, {{"Ghost", "", kOwnGid, 0, 1, 0, 0, 0}}},  // no day: skipped
                 {kToday + 2, {{"Bob", "", kBobGid, 0, 300, 0, 0, 0}, {"Alice", "", kOwnGid, 0, 500, 0, 0, 0}}},
             }));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"501 "});
    EXPECT_EQ(LuaTableFields(host, "lua_GetEngageData()", {"nSucceedStatus", "nYear", "nMon", "nDay"}),
              "1,2012,7,21 (5 keys)");
    EXPECT_EQ(LuaTableFields(host, "lua_GetEngageData().vecWgtListData[1]",
                             {"nMarryYear", "nMarryMonth", "nMarryDay", "nStartMarryTime", "nEndMarryTime",
                              "nEndEngageTime"}),
              "2012,7,21,1400,2400,2400 (7 keys)");
    EXPECT_EQ(LuaTableFields(host, "lua_GetEngageData().vecWgtListData[1].vecBidData[2]",
                             {"strBidderName", "nBidMonney"}),
              "Alice,500");
    // Two bids on the first listed day, none on the second.
    EXPECT_EQ(host.EvalLua("lua_GetEngageData().vecWgtListData[1].vecBidData.nBidNum").dNumber, 2);
    EXPECT_EQ(host.EvalLua("lua_GetEngageData().vecWgtListData[2].vecBidData.nBidNum").dNumber, 0);
    EXPECT_EQ(host.EvalLua("lua_GetEngageData().vecWgtListData.nWgtListNum").dNumber, 2);

    // a booked wedding tomorrow after the lead: the later record wins
    Reply(1, PlaceData({
                 {kToday + 2, {{"Alice", "", kOwnGid, 0, 500, 0, 0, 0}}},
                 {kToday + 1, {{"Alice", "", kOwnGid, 0, 0, 4007, 1, 0}}},
             }));
    // The booked place 4007 on kToday + 1 comes after the lead in the payload, giving status 2 and
    // that earlier date.
    EXPECT_EQ(LuaTableFields(host, "lua_GetEngageData()", {"nSucceedStatus", "nYear", "nMon", "nDay"}),
              "2,2012,7,20 (5 keys)");
}

TEST_F(MarriagePlacesTest, PlaceDataWhileTheAuctionIsClosedChangesNothing)
{
    host.Event(5900, 2, 9, 95);
    host.recorder.Clear();
    // Without the auction shown the reply fires nothing and leaves status 0 with an empty list.
    Reply(1, PlaceData({{kToday + 2, {{"Alice", "", kOwnGid, 0, 500, 0, 0, 0}}}}));
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(LuaTableFields(host, "lua_GetEngageData()", {"nSucceedStatus"}), "0 (5 keys)");
    EXPECT_EQ(host.EvalLua("lua_GetEngageData().vecWgtListData.nWgtListNum").dNumber, 0);
}

TEST_F(MarriagePlacesTest, BiddingNeedsTheSilverNotesAndAPartner)
{
    // Without a partner no bid is allowed.
    EXPECT_FALSE(CallBool("lua_CheckCanBid", {}));
    PartnerIs(kPartnerGid);
    EXPECT_TRUE(CallBool("lua_CheckCanBid", {}));
    host.recorder.Clear();
    host.itemLogic.uSilverNotes = 300;
    // 300 silver notes cover a bid of exactly 300; 301 gives tip 20854, and three arguments fail
    // with no tip.
    EXPECT_TRUE(CallBool("lua_EngageBid", {2012, 7, 21, 300}));
    EXPECT_FALSE(CallBool("lua_EngageBid", {2012, 7, 21, 301}));
    EXPECT_FALSE(CallBool("lua_EngageBid", {2012, 7, 21}));
    // local midnight of 2012-07-21 at UTC+8 is 1342800000
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("02 80 80 09 50 2c 01")});
    EXPECT_EQ(TipIds(), std::vector<int>{20854});
}

class MarriageWeddingsTest : public MarriagePlacesTest
{
protected:
    void SetUp() override
    {
        MarriagePlacesTest::SetUp();
        // Option 97 opens the place list before the reply: today has the player's booked wedding
        // at 4006, an unbooked slot and a booked one at 9999 starting 5400 s later; the single
        // slot lies on another day.
        host.Event(5900, 2, 9, 97);
        // 12:00 local, two hours long
        Reply(1, PlaceData({
                     {kToday + 1, {{"Zed", "Ann", 1, 2, 0, 4005, 1, 1342670400}}},
                     {kToday,
                      {{"Bob", "Alice", kBobGid, kOwnGid, 0, 4006, 1, 1342670400},
                       {"Not", "Booked", 3, 4, 0, 4006, 0, 1342670400},
                       {"Eve", "Dan", kEveGid, 9, 0, 9999, 1, 1342670400 + 5400}}},
                 }));
    }

    // An invitation in the bag slot to the wedding of the couple GID.
    void HoldInvitation(int nSlot, uint64_t uCoupleGid)
    {
        // Template 777 of function code 128, byte 572 set to 58; the item data holds 0x21 at 8,
        // 0x22 at 14 and the couple's GID little-endian at 43 to 50.
        host.itemLogic.SetTemplate(777, 128);
        host.itemLogic.templates[777][572] = 58;
        SimItemObject& item = host.itemLogic.containers[1].Hold(nSlot, 777, &host.itemLogic.templates[777]);
        item.data.assign(64, 0);
        item.data[8] = 0x21;
        item.data[14] = 0x22;
        for (int i = 0; i < 8; ++i)
            item.data[43 + i] = static_cast<uint8_t>(uCoupleGid >> (8 * i));
    }
};

TEST_F(MarriageWeddingsTest, TodaysBookedWeddingsAreListed)
{
    // Only today's booked slots are listed, two of them; the unbooked slot and the other day's are
    // left out.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"300 10,1", "502 "}));
    EXPECT_EQ(LuaTableFields(host, "lua_GetMarriagePlaceInfo().vecCurDayMarriagePlaceData", {"nNum"}), "2 (3 keys)");
    EXPECT_EQ(LuaTableFields(host, "lua_GetMarriagePlaceInfo().vecCurDayMarriagePlaceData[1]",
                             {"nYear", "nMonth", "nDay", "nStartTime", "nEndTime", "strName1", "strName2",
                              "strPlaceName"}),
              "2012,7,19,1200,1400,Bob,Alice,普罗浪漫花海");
    // The second wedding runs 1330 to 1530; place 9999 has no name, so the field is empty.
    EXPECT_EQ(LuaTableFields(host, "lua_GetMarriagePlaceInfo().vecCurDayMarriagePlaceData[2]",
                             {"nStartTime", "nEndTime", "strPlaceName"}),
              "1330,1530, (8 keys)");

    ShowDialog(kGetin, true);
    host.recorder.Clear();
    // With the get-in dialog shown even an empty payload fires 502 again.
    Reply(1, PlaceData({}));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"502 "});
}

TEST_F(MarriageWeddingsTest, TheCoupleEntersItsOwnWeddingAndGuestsNeedTheirInvitation)
{
    host.recorder.Clear();
    // Index 0 is the player's own wedding at 4006, entered with no invitation.
    EXPECT_TRUE(CallBool("lua_EnterPlace", {0}));
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("08 01 00 00 00 00 a6 0f")});

    host.recorder.Clear();
    // Index 1 is Eve's wedding, which needs an invitation bearing kEveGid; none at all and Bob's
    // both give 20879.
    EXPECT_FALSE(CallBool("lua_EnterPlace", {1}));  // no invitation at all
    HoldInvitation(0, kBobGid);
    EXPECT_FALSE(CallBool("lua_EnterPlace", {1}));  // another couple's
    EXPECT_EQ(TipIds(), (std::vector<int>{20879, 20879}));
    EXPECT_TRUE(host.recorder.sent.empty());
    HoldInvitation(3, kEveGid);
    EXPECT_TRUE(CallBool("lua_EnterPlace", {1}));
    // The invitation in slot 3 matches, and its bytes 0x21 and 0x22 end the request.
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("08 00 01 ff 21 22")});
    // Only two weddings are listed, so 2 and -1 fail.
    EXPECT_FALSE(CallBool("lua_EnterPlace", {2}));
    EXPECT_FALSE(CallBool("lua_EnterPlace", {-1}));
}

TEST_F(MarriagePlacesTest, TheCurrentPlaceGivesItsPrice)
{
    EXPECT_EQ(host.CallLua("lua_Marriage_GetCurGold").dNumber, 0);
    // Map 40060012 prices 52000; map 10001 and no map give 0.
    host.EnterMap(40060012);
    EXPECT_EQ(host.CallLua("lua_Marriage_GetCurGold").dNumber, 52000);
    host.EnterMap(10001);
    EXPECT_EQ(host.CallLua("lua_Marriage_GetCurGold").dNumber, 0);
}

TEST_F(MarriagePlacesTest, ARequeryReplyAsksForThePlacesAgain)
{
    // A type-2 reply with no payload sends the place query 01 again.
    Reply(2, {});
    EXPECT_EQ(SentLines(), std::vector<std::string>{MarryRequest("01")});
}

}  // namespace
