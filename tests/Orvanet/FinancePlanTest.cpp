/*
 * Tests the finance plan of the Orvanet core through the FinancePlanTest fixture. Script time
 * bounds decide which pages open, and the bonus rate follows server time. Counter replies on
 * message 112 create plans and trigger rebate queries, while script calls send claims, purchases
 * and queries that the recorder captures. The draw callbacks for cells 1686 and 1687 and the
 * custom-buffer callback for controls 107 and 108 are checked through the simulated display and
 * effect manager. SetMarker creates or removes the marker file that opens every window and puts
 * the rate at its top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/SharedRecords.h"
#include "Orvanet/FinancePlanFixture.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// Builds nCount " 00" pairs that pad an expected SentHeads line with zero bytes.
std::string Zeros(int nCount)
{
    std::string strHex;
    for (int i = 0; i < nCount; ++i)
        strHex += " 00";
    return strHex;
}

double Rate(SimHost& host)
{
    // The rate comes back as the number result of the script call.
    return host.CallLua("lua_GetBounsRate").dNumber;
}

TEST_F(FinancePlanTest, TheRateRampsThroughMidDecemberAndIsFullFromTheTwentyFirst)
{
    // The expected rates are single-precision values widened to double, so 1.52 shows as
    // 1.5199999809265137. Both ends of the ramp give the base 1.4, and one second after 12-21
    // 00:00 the rate is 1.6.
    const struct { int64_t nNow; double dRate; } kCases[] = {
        {1355716800, 1.5199999809265137},     // 2012-12-17 12:00: 1.5 + 12 x 0.04 / 24
        {1355500800, 1.399999976158142},      // 2012-12-15 00:00: the ramp's start
        {1356019200 - 3600, 1.599583387374878},  // 2012-12-20 23:00
        {1356019200, 1.399999976158142},      // 2012-12-21 00:00:00: not strictly inside, past the ramp
        {1356019200 + 1, 1.600000023841858},  // one second later
        {kPeriod1, 1.399999976158142},        // before the ramp
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nNow);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(Rate(host), c.dRate);
    }
}

TEST_F(FinancePlanTest, PagesOpenStrictlyInsideTheirWindows)
{
    // Page 0 is open at kBuyPage but not in period 1. Pages 1 and 2 are open in period 1. Page 3
    // is shut at kAfterRebates and open a day later. Page 9 and any other number follow a window
    // 28 days long from 12-01 00:00, shut on both end seconds.
    const struct { int64_t nNow; int nPage; int nOpen; } kCases[] = {
        {kBuyPage, 0, 1},
        {kPeriod1, 0, 0},
        {kPeriod1, 1, 1},
        {kPeriod1, 2, 1},
        {kAfterRebates, 1, 0},
        {kAfterRebates + kDay, 3, 1},
        {kAfterRebates, 3, 0},
        {1354291200, 9, 0},       // 2012-12-01 00:00:00, the fixed window's start itself
        {1354291200 + 1, 9, 1},
        {1354291200 + 1, -1, 1},  // any other page
        {1354291200 + 28 * kDay - 1, 9, 1},
        {1354291200 + 28 * kDay, 9, 0},  // 2012-12-29 00:00:00
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nNow << " page " << c.nPage);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(" + std::to_string(c.nPage) + ")"), std::to_string(c.nOpen));
    }
    // With no argument, or with two, the call returns nothing.
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget()"), "");
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(1, 2)"), "");
}

// A window with an unset bound never opens, even when its other end is ahead.
class FinancePlanWithoutScriptTimes : public FinancePlanTest
{
protected:
    // A nil bound and a string bound cannot be read as integers.
    void PrepareHost() override { host.RunLua("gFPBuyPageStartTime = nil gFPGetBounsPageEndTime = 'soon'"); }
};

TEST_F(FinancePlanWithoutScriptTimes, LeavesTheirWindowsShut)
{
    host.SetServerTime(kBuyPage);
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(0)"), "0");
    host.SetServerTime(kPeriod1);
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(1)"), "0");
    // Page 2 still opens without the two bounds made unreadable here.
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(2)"), "1");
    // Each of the eleven bounds is asked for exactly once, in this order.
    EXPECT_EQ(host.gameUI.Script().globalIntAsks,
              (Lines{"gFPBuyPageStartTime", "gFPGetBounsPageStartTime", "gFPGetBounsPageEndTime",
                     "gFPCelebrityPageStartTime", "gFPCelebrityPageEndTime", "gFPPhase1StartTime", "gFPPhase2StartTime",
                     "gFPPhase3StartTime", "gFPPhase4StartTime", "gFPPhase5StartTime", "gFPPhase6StartTime"}));
}

TEST_F(FinancePlanTest, TheMarkerFileOpensEveryWindowWhileItIsThere)
{
    host.SetServerTime(kBeforeEverything);
    // The marker opens every page tried, even before all windows, and sets the rate to 1.6.
    SetMarker(true);
    for (int nPage : {0, 1, 2, 3, 7})
        EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(" + std::to_string(nPage) + ")"), "1") << nPage;
    EXPECT_EQ(Rate(host), 1.600000023841858);
    CounterReply({{3, 1}});
    // Position 0 then reports plan 3's first period as claimable.
    EXPECT_EQ(ItemInfo(0), "Plan3Ticket,1,30000,2012.12.10-2012.12.11,1");
    EXPECT_EQ(host.infoSystem.printedF.size(), 2u);  // the count and the entry; the query traces nothing
    EXPECT_EQ(host.infoSystem.printedF[0].rfind("本次收到存储计数器值1项(Time:", 0), 0u);
    // An entry trace is the id, a full-width comma, the value and a semicolon.
    EXPECT_EQ(host.infoSystem.printedF[1], "3，1;");

    SetMarker(false);
    // Removing the file takes effect on the next call, without a reload.
    EXPECT_EQ(LuaResults(host, "lua_CanShowFinancePlanWidget(1)"), "0");
    EXPECT_EQ(Rate(host), 1.399999976158142);
}

TEST_F(FinancePlanTest, RebateTracesNameThePlanAndEachPeriod)
{
    SetMarker(true);
    CounterReply({{3, 1}});
    Clear();
    CounterReply({{8, 5}});
    Lines traces;
    for (const std::string& strLine : host.infoSystem.printedF)
        traces.push_back(strLine);
    // The first line is dropped because it carries the reception time.
    traces.erase(traces.begin());  // the count line
    // Counter 8 with value 5 reports plan 3's seven periods; periods 1 and 3 show as 1, matching 5
    // = binary 101.
    EXPECT_EQ(traces, (Lines{"8，5;", "收到Plan3Type的返利信息，每期的领取情况为:", "1，1;", "2，0;", "3，1;", "4，0;",
                             "5，0;", "6，0;", "7，0;"}));
}

TEST_F(FinancePlanTest, NamesCutTo511BytesKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(300);
    host.itemLogic.itemNames[20747562] = strWide;
    host.itemLogic.itemTypeNames[20747562] = strWide;
    SetMarker(true);
    CounterReply({{3, 1}});
    // The item name keeps 510 bytes of the wide text, because the 511th would start a character.
    EXPECT_EQ(ItemInfo(0), strWide.substr(0, 510) + ",1,30000,2012.12.10-2012.12.11,1");
    CounterReply({{8, 5}});
    ASSERT_GE(host.infoSystem.printedF.size(), 5u);
    // The prefix 收到 takes four bytes here, so the type name keeps 506 bytes within the 511 limit.
    EXPECT_EQ(host.infoSystem.printedF[4], "收到" + strWide.substr(0, 506));  // its 511th byte would begin a character
}

TEST_F(FinancePlanTest, APurchaseCounterMakesThePlanAndAsksForItsRebates)
{
    CounterReply({{3, 1}});
    // The single query starts with category 19, kind 2 and activity 109 (6d 00), then count 1 and
    // counter 8. Event 547 fires with 2.
    EXPECT_EQ(SentHeads(10), (Lines{"112 13 02 6d 00 01 08 00 00 00 00"}));
    EXPECT_EQ(Fired(547), (Lines{"2"}));

    host.SetServerTime(kAfterRebates);
    Clear();
    CounterReply({{1, 1}});  // outside the window nobody is asked
    EXPECT_EQ(SentHeads(10), Lines{});
    host.SetServerTime(kPeriod1);
    Clear();
    CounterReply({{5, 7}, {1, 1}});  // the plans in plan order
    // Three counters are asked in one message with count 3, at five bytes each.
    EXPECT_EQ(SentHeads(20), (Lines{"112 13 02 6d 00 03 06 00 00 00 00 08 00 00 00 00 0a 00 00 00 00"}));
}

TEST_F(FinancePlanTest, RebateCountersMarkThePeriodsClaimed)
{
    CounterReply({{3, 1}});
    CounterReply({{8, 5}});
    const struct { int64_t nNow; const char* szInfo; } kCases[] = {
        {kPeriod1, "Plan3Ticket,1,30000,2012.12.10-2012.12.11,0"},
        {kPeriod2, "Plan3Ticket,2,3000.0000447035,2012.12.12-2012.12.13,1"},
        {kPeriod3, "Plan3Ticket,3,3000.0000447035,2012.12.14-2012.12.15,0"},
        {kPeriod3 + 2 * kDay, "Plan3Ticket,4,3000.0000447035,2012.12.16-2012.12.17,1"},
        {kPeriod1 + 12 * kDay, "Plan3Ticket,7,3000.0000447035,2012.12.22-2012.12.23,1"},
        {kAfterRebates, "nil"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nNow);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(ItemInfo(0), c.szInfo);
    }
    host.SetServerTime(kPeriod1);
    // Only one plan was made, so position 1 is nil and a call with no argument returns nothing.
    EXPECT_EQ(ItemInfo(1), "nil");
    EXPECT_EQ(LuaResults(host, "lua_GetBounsItemInfo()"), "");
}

TEST_F(FinancePlanTest, ARebateCounterAloneMakesAnEntryWithoutAnyRebateInfo)
{
    CounterReply({{7, 1}});
    // Counter 7 without a purchase fires event 547 with 0, and the entry it makes holds no rebate
    // info.
    EXPECT_EQ(Fired(547), (Lines{"0"}));
    EXPECT_EQ(ItemInfo(0), "nil");
    Clear();
    // Claiming that entry sends nothing.
    host.CallLua("lua_financePlanGetBouns", {0});
    EXPECT_EQ(SentHeads(5), Lines{});
}

TEST_F(FinancePlanTest, ThePageEventFollowsEveryReplyHandedOver)
{
    // Not bought: the purchase page in period 1, the rebates page after it.
    CounterReply({{0, 5}});
    host.SetServerTime(kPeriod2);
    // Three replies fire only two events, and neither 99 replaces the prestige of 5.
    CounterReply({{0, 99}}, 3);  // another kind is not the plan's
    CounterReply({{0, 99}}, 2, 110);  // another activity changes nothing, still answered
    EXPECT_EQ(Fired(547), (Lines{"0", "1"}));
    EXPECT_EQ(LuaResults(host, "lua_getPrestige()"), "5");

    // Bought, then the plans asked for anew: nothing in period 2, 0 in period 1.
    host.SetServerTime(kPeriod1);
    CounterReply({{2, 1}});
    host.CallLua("lua_RequesRewardStat");
    Clear();
    CounterReply({{0, 9}});
    host.SetServerTime(kPeriod2);
    CounterReply({{0, 9}});
    EXPECT_EQ(Fired(547), (Lines{"0"}));
}

TEST_F(FinancePlanTest, AShortReplyReadsOnlyTheEntriesItHolds)
{
    CounterReply({{0, 40}});
    BodyBuilder body;
    // The count says three, but the body ends after one full entry and the first byte of the
    // second. Only counter 3 = 1 is read, and the prestige of 40 stays.
    body.U8(0, 19).U8(3, 2).U16(4, 109).U8(6, 3).U8(7, 3).I32(8, 1).U8(12, 0);  // the second entry cut short
    host.Message(112, body.Bytes());
    EXPECT_EQ(LuaResults(host, "lua_getPrestige()"), "40");
    EXPECT_EQ(ItemInfo(0), "Plan3Ticket,1,30000,2012.12.10-2012.12.11,1");
}

TEST_F(FinancePlanTest, RewardStatAsksForThePrestigeAndThePlansAnew)
{
    CounterReply({{3, 1}});
    Clear();
    host.CallLua("lua_RequesRewardStat");
    // The first message asks for counter 0, with zero bytes after it up to the 30 shown. The
    // second asks for counters 1 to 5, each as an id followed by four zero bytes.
    EXPECT_EQ(SentHeads(30), (Lines{"112 13 02 6d 00 01 00 00 00 00 00" + Zeros(20),
                                    "112 13 02 6d 00 05 01 00 00 00 00 02 00 00 00 00 03 00 00 00 00 04 00 00 00 00 05 00 00 00 00"}));
    EXPECT_EQ(ItemInfo(0), "nil");  // the plans are gone until the server answers

    host.SetServerTime(kAfterRebates);
    Clear();
    host.CallLua("lua_RequesRewardStat");
    // Outside the rebate window the call sends neither query.
    EXPECT_EQ(SentHeads(5), Lines{});
}

TEST_F(FinancePlanTest, ClaimingARebateSendsItsCounterAndAsksAgain)
{
    CounterReply({{3, 1}});
    Clear();
    host.CallLua("lua_financePlanGetBouns", {0});
    // the claim writes only its five bytes over the query before it
    EXPECT_EQ(SentHeads(10), (Lines{"112 02 6d 00 01 08 08 00 00 00 00", "112 13 02 6d 00 01 08 00 00 00 00"}));

    Clear();
    for (const LuaArg& position : {LuaArg(1), LuaArg(-1)})
        host.CallLua("lua_financePlanGetBouns", {position});
    // Positions 1 and -1 hold no plan and send nothing.
    EXPECT_EQ(SentHeads(5), Lines{});
    // Called with no argument, the function returns nothing, which tostring shows as nil.
    EXPECT_EQ(LuaResults(host, "tostring(lua_financePlanGetBouns())"), "nil");
}

TEST_F(FinancePlanTest, BuyingATicketClearsTheBufferAndGoesThroughTheSecondSender)
{
    CounterReply({{3, 1}});  // leaves a query in the buffer
    Clear();
    host.CallLua("lua_BuyTicket", {2});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const SentMessage& sent = host.recorder.sent[0];
    // The purchase goes out as message 31 of kind 10, with the count 1 at offset 31.
    EXPECT_EQ(sent.nMsgId, 31);
    EXPECT_EQ(sent.nKind, 10);
    EXPECT_EQ(HexBytes(sent.body.data(), 19), "64 00 00 00 00 29 1f 64 2d 00 00 00 00 01 00 4b 6f d6 04");
    EXPECT_EQ(HexBytes(sent.body.data() + 31, 4), "01 00 00 00");
    // 32 × 3 - 1 is the length of 32 bytes in hex with single spaces, so the body ends right after
    // the count.
    EXPECT_EQ(sent.Hex().size(), 32u * 3 - 1);  // nothing after the count

    Clear();
    host.CallLua("lua_BuyTicket", {5});
    // Ticket 5 differs from ticket 2 only in the byte at offset 15.
    EXPECT_EQ(SentHeads(19), (Lines{"31 64 00 00 00 00 29 1f 64 2d 00 00 00 00 01 00 4e 6f d6 04"}));
    Clear();
    host.CallLua("lua_BuyTicket", {6});
    host.CallLua("lua_BuyTicket", {-1});
    // Ticket 6, -1 and a two-argument call send nothing, and the two-argument call returns
    // nothing.
    EXPECT_EQ(LuaResults(host, "tostring(lua_BuyTicket(1, 2))"), "nil");
    EXPECT_EQ(host.recorder.sent.size(), 0u);
}

TEST_F(FinancePlanTest, TheMainDialogShowsTheSixTicketsInContainer117)
{
    SimItemContainer& container = host.kept.itemSystem.containers[117];
    // The held item in slot 3 and the unknown type 20747561 show that the dialog clears the
    // container first and leaves the unknown ticket's slot empty.
    container.Hold(3, 1, nullptr);
    host.itemLogic.unknownItems[20747561] = true;
    host.CallLua("lua_OnShowMainDlg");
    EXPECT_EQ(container.nClears, 1);
    // The container is given six slots before the five puts, each with count 1.
    EXPECT_EQ(container.slotCounts, (std::vector<int>{6}));
    std::vector<std::pair<int, int>> puts;
    for (const SimItemContainer::Put& put : container.puts)
        puts.emplace_back(put.nSlot, put.pItem->GetTypeId());
    EXPECT_EQ(puts, (std::vector<std::pair<int, int>>{
                        {0, 20747564}, {1, 20747563}, {2, 20747562}, {4, 20747560}, {5, 21902555}}));
    for (const SimItemContainer::Put& put : container.puts)
        EXPECT_EQ(put.nCount, 1);
}

TEST_F(FinancePlanTest, TicketsTakeTheirSerialFromTheFirstTwoWordsOfTheirRecord)
{
    // Read as two little-endian 32-bit words, this record gives 1 and 0x0102 = 258.
    host.itemLogic.itemRecords[20747564] = {1, 0, 0, 0, 2, 1, 0, 0, 9};
    host.itemLogic.itemRecords[21902555] = std::vector<uint8_t>(300, 0xff);
    SimItemContainer& container = host.kept.itemSystem.containers[117];
    host.CallLua("lua_OnShowMainDlg");
    ASSERT_EQ(container.puts.size(), 6u);
    const struct { int nSlot; std::pair<int, int> serial; } kCases[] = {
        {0, {1, 258}},
        {1, {0, 0}},    // no record: a zeroed buffer
        {5, {-1, -1}},  // a long record is read only as far as the buffer goes
    };
    for (const auto& c : kCases) {
        auto* pItem = static_cast<SimItemObject*>(container.puts[c.nSlot].pItem);
        EXPECT_EQ(pItem->serials, (std::vector<std::pair<int, int>>{c.serial})) << c.nSlot;
    }
}

TEST_F(FinancePlanTest, TheRateTableShowsThePriceTheSixRebatesAndTheTotal)
{
    const struct { int64_t nNow; int nCell; Lines texts; } kCases[] = {
        {kPeriod1, 0, {"100000", "6666", "6666", "6666", "6666", "6666", "6666", "6000000"}},
        {1356019200 + 1, 0, {"100000", "10000", "10000", "10000", "10000", "10000", "10000", "4000000"}},
        {kPeriod1, 4, {"5000", "333", "333", "333", "333", "333", "333", "300000"}},
        {kPeriod1, 5, {"0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nNow << " cell " << c.nCell);
        host.SetServerTime(c.nNow);
        host.display.texts.clear();
        // Draw returns 1 for every cell tried, including cell 5, whose values are all zero.
        EXPECT_EQ(host.Draw(1686, c.nCell), 1);
        Lines texts;
        for (const SimDisplay::Text& text : host.display.texts)
            texts.push_back(text.strText);
        EXPECT_EQ(texts, c.texts);
    }
    ASSERT_EQ(host.display.texts.size(), 8u);
    const SimDisplay::Text& last = host.display.texts.back();
    // Eight rows, each 24 pixels below the last.
    EXPECT_EQ(last.nY - host.display.texts.front().nY, 7 * 24);
    EXPECT_EQ(std::vector<int>({last.nWidth, last.nHeight, last.nFontSize, last.nAlign}), std::vector<int>({86, 22, 12, 5}));
    EXPECT_EQ(last.uColor, 0xFFFFFFFFu);
}

TEST_F(FinancePlanTest, TheRewardRowsLineTheirTextsUp)
{
    // The columns are counted in bytes of the host's encoding (two a character here).
    const std::string strRow0 = "100000金" + std::string(3, ' ') + "100000金 10000金" + std::string(6, ' ') + "160000金子、400万银两";
    const std::string strRow5 = "205000金   打开可获得五种理财券、真爱之箭技能书" + std::string(14, ' ');
    const struct { int nRow; const char* szText; } kCases[] = {
        {0, strRow0.c_str()},
        {5, strRow5.c_str()},
        {6, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nRow);
        host.display.texts.clear();
        // Rows 6 and -1 draw no text.
        host.Draw(1687, c.nRow);
        if (c.szText == nullptr) {
            EXPECT_TRUE(host.display.texts.empty());
            continue;
        }
        ASSERT_EQ(host.display.texts.size(), 1u);
        EXPECT_EQ(host.display.texts[0].strText, c.szText);
        // Each drawn row is one text, 327 wide and aligned with 4.
        EXPECT_EQ(host.display.texts[0].nWidth, 327);
        EXPECT_EQ(host.display.texts[0].nAlign, 4);
    }
}

TEST_F(FinancePlanTest, TheRateMarkerMovesFromLeftOfTheCentreOntoIt)
{
    // 0.4 is (1.6 - 1.52) / (1.6 - 1.4).
    host.SetServerTime(1355716800);  // rate 1.52: 0.4 of the way from the centre
    SimWindow& window = host.WidgetWindow(108);
    // The centre is x 100 plus half of 201 = 200, and y 50 plus half of 31, truncated = 65.
    window.rect = {100, 50, 201, 31};
    stCustomBufferItem item{108};
    const size_t nBase = host.effectMgr.shown.size();  // effects other members play
    const auto shown = [&](size_t i) { return host.effectMgr.shown.at(nBase + i); };
    host.gameUI.InvokeCallback(22, 108, &item, &window);
    ASSERT_EQ(host.effectMgr.shown.size(), nBase + 1);
    EXPECT_EQ(shown(0).strFile, "TX61_31159.eff");
    EXPECT_EQ(shown(0).nX, 46);  // 200 - 153.6, truncated
    EXPECT_EQ(shown(0).nY, 65);

    host.SetServerTime(1356019200 + 1);
    host.gameUI.InvokeCallback(22, 108, &item, &window);
    EXPECT_EQ(host.effectMgr.shown.size(), nBase + 1);  // played once
    EXPECT_EQ(shown(0).nX, 200);

    host.SetServerTime(kPeriod1);  // 1.4: the marker stays where it was
    host.gameUI.InvokeCallback(22, 108, &item, &window);
    EXPECT_EQ(shown(0).nX, 200);

    stCustomBufferItem centre{107};
    // Control 107 plays the other marker, placed at the centre.
    host.gameUI.InvokeCallback(22, 107, &centre, &window);
    ASSERT_EQ(host.effectMgr.shown.size(), nBase + 2);
    EXPECT_EQ(shown(1).strFile, "TX60_31159.eff");
    EXPECT_EQ(std::make_pair(shown(1).nX, shown(1).nY), std::make_pair(200, 65));

    // Release also releases both marker effects.
    host.Release(COrvanet::GetSingletonPtr());
    for (const SimEffect& effect : host.effectMgr.effects) {
        const std::string strFile = host.effectMgr.FileOf(&effect);
        if (strFile == "TX60_31159.eff" || strFile == "TX61_31159.eff") {
            EXPECT_TRUE(effect.bReleased) << strFile;
        }
    }
}

// A marker effect that does not load, or that the host does not play, has no
// handle and is never moved.
TEST_F(FinancePlanTest, AMarkerThatDoesNotPlayIsNeverMoved)
{
    host.SetServerTime(1355716800);  // rate 1.52: both markers draw
    SimWindow& window = host.WidgetWindow(108);
    window.rect = {100, 50, 201, 31};
    for (std::set<std::string>* pFiles : {&host.effectMgr.missing, &host.effectMgr.unplayable}) {
        SCOPED_TRACE(pFiles == &host.effectMgr.missing ? "missing" : "unplayable");
        *pFiles = {"TX60_31159.eff", "TX61_31159.eff"};
        for (int nControl : {107, 108, 107, 108}) {
            stCustomBufferItem item{nControl};
            host.gameUI.InvokeCallback(22, nControl, &item, &window);
        }
        // No play and no move is ever aimed at an effect that failed to play.
        EXPECT_EQ(host.effectMgr.nPlaysOfNothing, 0);
        EXPECT_TRUE(host.effectMgr.movesOfNothing.empty());
        pFiles->clear();
    }
}

// No marker outlives the plan: each leaves the screen before its object goes
// back to the host.
TEST_F(FinancePlanTest, ReleaseTakesBothMarkersOffTheScreenBeforeGivingThemBack)
{
    host.SetServerTime(1355716800);
    SimWindow& window = host.WidgetWindow(108);
    window.rect = {100, 50, 201, 31};
    for (int nControl : {107, 108}) {
        stCustomBufferItem item{nControl};
        host.gameUI.InvokeCallback(22, nControl, &item, &window);
    }
    const auto markers = [&] {
        std::vector<std::string> files;
        for (const SimEffectMgr::Shown& shown : host.effectMgr.OnScreen())
            if (shown.strFile == "TX60_31159.eff" || shown.strFile == "TX61_31159.eff")
                files.push_back(shown.strFile);
        return files;
    };
    ASSERT_EQ(markers(), (std::vector<std::string>{"TX60_31159.eff", "TX61_31159.eff"}));

    host.Release(COrvanet::GetSingletonPtr());
    // After release neither marker is on screen.
    EXPECT_TRUE(markers().empty());
    int nReleased = 0;
    for (const SimEffect& effect : host.effectMgr.effects) {
        if (effect.strFile != "TX60_31159.eff" && effect.strFile != "TX61_31159.eff")
            continue;
        SCOPED_TRACE(effect.strFile);
        EXPECT_TRUE(effect.bReleased);
        // Neither effect was released while still playing, and exactly two marker effects exist.
        EXPECT_TRUE(effect.releasedWhilePlaying.empty());
        ++nReleased;
    }
    EXPECT_EQ(nReleased, 2);
}

TEST_F(FinancePlanTest, TheBonusRateOfTheOtherPageIsAlwaysOne)
{
    EXPECT_EQ(LuaResults(host, "lua_GetFinancePlanBounsRate()"), "1");
    // With no counter reply the prestige reads 0.
    EXPECT_EQ(LuaResults(host, "lua_getPrestige()"), "0");
}

}  // namespace
