/*
 * Exercises activity proxies, shown in three slots that lua_GetActStuntData reads back. Table 98
 * holds three activities. Reply type 1 drives the state with subtypes 4 (the list of running
 * proxies), 1 (started), 2 (ended) and 3 (sped up). Lua calls start, stop, speed up, name and
 * repeat slots; they send message 162 and report to the UI as Fired(482). A speed-up costs
 * ((seconds left - 1860) / 60 + 1) × 150 silver notes. For example, 3600 seconds left gives 30 ×
 * 150 = 4500.
 */
#include <gtest/gtest.h>

#include <climits>
#include "ZK7VIPFixture.h"
#include "WideText.h"

namespace {

class ZK7VIPProxyTest : public ZK7VIPFixture
{
protected:
    struct Proxy { int nId; int nEndTime; int nDoubleXP = 0; };

    // Activities Alpha (101, level 10, double experience), Beta (102, level 20)
    // and Gamma (103, level 50, double experience); the player has level 30.
    void AddActivities()
    {
        // Each row is 38 bytes: the id as an i16 at 0, the name from 2, the minimum level as an
        // i16 at 35, and the double-experience flag at 37. At level 30 only Alpha and Beta are
        // offered.
        const struct { int nId; const char* szName; int nMinLevel; uint8_t bDoubleXP; } kRows[] = {
            {101, "Alpha", 10, 1}, {102, "Beta", 20, 0}, {103, "Gamma", 50, 1}};
        SimDataTable& table = host.resourceMgr.AddTable(98, 38);
        for (const auto& row : kRows) {
            uint8_t* pRecord = table.AddRecord();
            PutI16(pRecord, 0, row.nId);
            std::memcpy(pRecord + 2, row.szName, std::strlen(row.szName));
            PutI16(pRecord, 35, row.nMinLevel);
            pRecord[37] = row.bDoubleXP;
        }
    }

    void ProxyList(std::initializer_list<Proxy> proxies, int nCount = -1)
    {
        // Subtype 4 is followed by a count byte; nCount can promise more entries than are carried.
        // Each entry is the id as an i16, the end time as an int, and the double flag byte.
        std::vector<uint8_t> payload = {4, uint8_t(nCount < 0 ? proxies.size() : size_t(nCount))};
        for (const Proxy& proxy : proxies)
            payload = Bytes({payload, {uint8_t(proxy.nId), uint8_t(proxy.nId >> 8)}, Int(proxy.nEndTime),
                             {uint8_t(proxy.nDoubleXP)}});
        VipReply(1, payload);
    }

    void ProxyReply(int nSubType, int nActId, int nResult = 0, uint8_t uExtra = 0)
    {
        // The payload is the subtype, the activity id as two little-endian bytes, then one extra
        // byte. The result goes in the reply header.
        VipReply(1, {uint8_t(nSubType), uint8_t(nActId), uint8_t(nActId >> 8), uExtra}, nResult);
    }

    LuaValue Slot(int nSlot, const char* szField)
    {
        return host.EvalLua("lua_GetActStuntData().StartedAct[" + std::to_string(nSlot) + "]." + szField);
    }

    // Answers a box recorded earlier, as the player would.
    static void Answer(const ShownConfirm& box, unsigned char cAnswer = 1)
    {
        // This calls the box's recorded callback with its owner and stored values, as the remind
        // box would on an answer.
        box.pfnAnswer(box.pOwner, cAnswer, box.nStringId, box.nValue[0], box.nValue[1], box.nValue[2], box.nValue[3]);
    }

    // The speed-up box of slot 0, opened while it may be sped up.
    ShownConfirm OpenSpeedUpBox()
    {
        host.recorder.Clear();
        host.CallLua("lua_ActStuntSpeedUp", {0});
        EXPECT_EQ(host.recorder.confirms.size(), 1u);
        // An empty box is returned when none was recorded, so the test goes on after the failed
        // expectation.
        return host.recorder.confirms.empty() ? ShownConfirm() : host.recorder.confirms[0];
    }
};

TEST_F(ZK7VIPProxyTest, SpeedUpCostsOneFiftyAMinuteUntilTheLastHalfHour)
{
    AddActivities();
    LoadVip();
    const int nEnd = kNow + 3600;
    ProxyList({{101, nEnd}});
    const ShownConfirm box = OpenSpeedUpBox();
    EXPECT_EQ(box.nStringId, 55336);
    EXPECT_EQ(box.nValue[0], 0);
    // These two are tip texts compared as raw bytes.
    const std::string kTooLate = "\xd4\xda\xbb\xee\xb6\xaf\xbd\xe1\xca\xf8\xc7\xb0" "30\xb7\xd6\xd6\xd3\xbc\xb0\xd2\xd4\xc4\xda\xa3\xac"
                                 "\xce\xde\xb7\xa8\xbc\xd3\xcb\xd9\xbb\xee\xb6\xaf";
    const std::string kNoSilver = "\xd2\xf8\xc6\xb1\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xbc\xd3\xcb\xd9\xbb\xee\xb6\xaf";
    // Each case answers the same box with a different amount of time left and a different amount
    // of silver. For example, 1830 seconds left gives (-30 / 60 + 1) × 150 = 150. From 1800
    // seconds left the speed-up is refused outright.
    const struct { int nLeft; uint32_t uSilver; const char* szTip; } kCases[] = {
        {3600, 4500, nullptr},  // (1740 / 60 + 1) x 150
        {3600, 4499, kNoSilver.c_str()},
        {1860, 150, nullptr},
        {1830, 150, nullptr},   // -30 / 60 is 0
        {1800, 100000, kTooLate.c_str()},
        {1740, 100000, kTooLate.c_str()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLeft);
        host.recorder.Clear();
        host.SetServerTime(nEnd - c.nLeft);
        host.itemLogic.uSilverNotes = c.uSilver;
        Answer(box);
        if (c.szTip == nullptr) {
            // The speed-up is sent as 03, then the low byte of 101 (0x65).
            EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 03 65"});
            EXPECT_TRUE(host.recorder.tips.empty());
        } else {
            EXPECT_TRUE(host.recorder.sent.empty());
            EXPECT_EQ(TipTexts(), std::vector<std::string>{c.szTip});
        }
    }
    host.recorder.Clear();
    Answer(box, 0);
    EXPECT_TRUE(host.recorder.sent.empty());
    // With 1859 seconds left, no box opens, although a box opened earlier is still honoured down
    // to 1801.
    host.SetServerTime(nEnd - 1859);
    host.CallLua("lua_ActStuntSpeedUp", {0});
    EXPECT_TRUE(host.recorder.confirms.empty());
}

TEST_F(ZK7VIPProxyTest, TheUpdateShowsTimeLeftAndPriceAndEndsTheSpeedUp)
{
    AddActivities();
    LoadVip();
    const int nEnd = kNow + 3600;
    ProxyList({{101, nEnd}});
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"1, 0, '00:59:59', 4500"});
    host.SetServerTime(nEnd - 1859);
    host.recorder.Clear();
    host.Frames(1, 1000);
    // At 1859 seconds left the update ends the speed-up (event 10 for slot 0) and clears bCanAcce.
    // The price then follows the formula: (-1 / 60 + 1) × 150 = 150.
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"10, 0, 0", "1, 0, '00:59:59', 150"}));
    EXPECT_FALSE(Slot(0, "bCanAcce").bValue);
    host.SetServerTime(nEnd - 1000);
    host.recorder.Clear();
    host.Frames(1, 1000);
    // At 1000 seconds left the formula gives (-860 / 60 + 1) × 150 = -1950, which is shown as 0.
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"1, 0, '00:30:58', 0"});  // a negative price shows 0
}

TEST_F(ZK7VIPProxyTest, FarEndTimesKeepTheirTimeAndPrice)
{
    AddActivities();
    host.SetServerTime(1000);
    LoadVip();
    ProxyList({{101, INT_MAX}});
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"1, 0, '596:31:22', 2147483647"});
    // The price is ((INT_MAX - 1000 - 1860) / 60 + 1) × 150 = 5,368,702,050. The UI shows it
    // capped at INT_MAX, and even UINT_MAX notes cannot pay it.
    host.itemLogic.uSilverNotes = UINT_MAX;  // the price, 5,368,702,050, is more
    const ShownConfirm box = OpenSpeedUpBox();
    Answer(box);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(host.recorder.tips.size(), 1u);
}

TEST_F(ZK7VIPProxyTest, ReadingTheSlotsMovesRunningProxiesIntoTheUsableOnes)
{
    AddVipTable();
    AddLevelRecord(3129, 1);  // one usable slot
    AddActivities();
    LoadVip();
    SetVipLevelTwo();
    // Record 3129 allows one slot at VIP level 2. Once 101 ends, Gamma and Beta are left running
    // in slots 0 and 1, and slot 2 is idle.
    ProxyList({{101, kNow + 100}, {102, kNow + 200}, {103, kNow + 300}});
    ProxyReply(2, 101);  // slot 0 ends
    EXPECT_EQ(Slot(0, "szActName").strText, "Gamma");
    EXPECT_TRUE(Slot(0, "bDoing").bValue);
    EXPECT_EQ(Slot(1, "szActName").strText, "Beta");
    EXPECT_TRUE(Slot(1, "bDoing").bValue);
    EXPECT_FALSE(Slot(2, "bDoing").bValue);
    EXPECT_EQ(host.EvalLua("lua_GetActStuntData().nSubNumb").dNumber, 2);
    // the activities of the player's level, in table order
    EXPECT_EQ(host.EvalLua("lua_GetActStuntData().nAct").dNumber, 2);
    EXPECT_EQ(host.EvalLua("lua_GetActStuntData().Act[0]").strText, "Alpha");
    EXPECT_EQ(host.EvalLua("lua_GetActStuntData().Act[1]").strText, "Beta");
}

TEST_F(ZK7VIPProxyTest, StartingAskedForDoubleExperienceOnlyWhereAllowed)
{
    AddActivities();
    LoadVip();
    // Beta has no double-experience flag, so asking for it gives a tip and sends nothing.
    host.CallLua("lua_ActStuntStart", {1, "Beta", true});
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TipTexts(), std::vector<std::string>{"\xb1\xbe\xbb\xee\xb6\xaf\xb2\xbb\xc4\xdc\xca\xb9\xd3\xc3\xcb\xab\xb1\xb6\xbe\xad\xd1\xe9"});
    host.CallLua("lua_ActStuntStart", {1, "Alpha", true});
    host.CallLua("lua_ActStuntStart", {3, "Alpha", true});  // no such slot
    host.CallLua("lua_ActStuntStart", {0});                 // no name
    // Only the Alpha start in slot 1 goes out: 01, id 65 00, then the double flag 01. Slot 3 and a
    // missing name send nothing.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 01 65 00 01"});
    EXPECT_EQ(Slot(1, "szActName").strText, "Alpha");
    EXPECT_FALSE(Slot(1, "bDoing").bValue);

    host.recorder.Clear();
    // A refused start (result 9) only redraws the slots. A successful one marks slot 1 running
    // with double experience, and each reply fires "2".
    ProxyReply(1, 101, 9, 1);  // refused: the slots are only redrawn
    EXPECT_FALSE(Slot(1, "bDoing").bValue);
    ProxyReply(1, 101, 0, 1);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"2", "2"}));
    EXPECT_TRUE(Slot(1, "bDoing").bValue);
    EXPECT_TRUE(Slot(1, "bDoubleXP").bValue);
    EXPECT_FALSE(Slot(0, "bDoing").bValue);
}

TEST_F(ZK7VIPProxyTest, AnEndedProxyStartsAgainWhenRepeated)
{
    AddActivities();
    LoadVip();
    ProxyList({{101, kNow + 100, 1}, {102, kNow + 100}});
    // Slot 7 does not exist, so only slot 0 repeats. When 101 ends it is started again without the
    // double flag, and the slot resets until the start reply.
    host.CallLua("lua_SetStuntRepeat", {0, 1});
    host.CallLua("lua_SetStuntRepeat", {7, 1});
    host.recorder.Clear();
    ProxyReply(2, 101);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 01 65"});
    EXPECT_FALSE(Slot(0, "bDoing").bValue);
    EXPECT_FALSE(Slot(0, "bDoubleXP").bValue);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"2"});

    host.recorder.Clear();
    ProxyReply(2, 102);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_FALSE(Slot(1, "bDoing").bValue);
    // Without repeat, the ended 102 sends nothing and its slot resets, keeping only the name.
    EXPECT_EQ(Slot(1, "szActName").strText, "Beta");  // a reset keeps the name
}

TEST_F(ZK7VIPProxyTest, StoppingAsksFirstAndEndsTheRepeat)
{
    AddActivities();
    LoadVip();
    ProxyList({{101, kNow + 100}, {102, kNow + 100}});
    host.CallLua("lua_SetStuntRepeat", {1, 1});
    host.CallLua("lua_SetStuntDoubleXP", {1, 1});
    EXPECT_TRUE(Slot(1, "bRepeatExe").bValue);
    host.recorder.Clear();
    host.CallLua("lua_ActStuntStop", {1});
    ASSERT_EQ(host.recorder.confirms.size(), 1u);
    EXPECT_EQ(host.recorder.confirms[0].nStringId, 55326);
    EXPECT_TRUE(host.recorder.sent.empty());
    // A yes to box 55326 sends the stop for 102 (0x66) and clears the repeat. The
    // double-experience choice stays set.
    host.remind.AnswerConfirm(0, 1);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 02 66"});
    EXPECT_FALSE(Slot(1, "bRepeatExe").bValue);
    EXPECT_TRUE(Slot(1, "bDoubleXP").bValue);
}

TEST_F(ZK7VIPProxyTest, ASpedUpProxyHasHalfAnHourLeft)
{
    AddActivities();
    LoadVip();
    ProxyList({{102, kNow + 7000}, {101, kNow + 7000}});
    ProxyReply(3, 101);
    // The sped-up 101 sits in slot 1, so event 10 reports slot 1. The next frame shows half an
    // hour left and a price of 0.
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"10, 1, 0"});
    EXPECT_FALSE(Slot(1, "bCanAcce").bValue);
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts()[1], "1, 1, '00:29:59', 0");
}

// A list that promises two entries but carries one leaves the free slots
// free: a proxy started there later counts down its two hours.
TEST_F(ZK7VIPProxyTest, AListFillsOnlyTheEntriesItCarries)
{
    AddActivities();
    LoadVip();
    ProxyList({{101, kNow + 3600}}, 2);
    host.CallLua("lua_ActStuntStart", {1, "Beta", false});
    ProxyReply(1, 102);
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_TRUE(host.recorder.sent.empty());
    // The free slot 1 counts down two hours, priced ((7200 - 1860) / 60 + 1) × 150 = 13500. No
    // poll is sent for it.
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"1, 0, '00:59:59', 4500", "1, 1, '01:59:59', 13500"}));
}

TEST_F(ZK7VIPProxyTest, ANameLongerThanItsSlotKeepsOnlyWholeCharacters)
{
    AddActivities();
    LoadVip();
    // Sixteen two-byte characters are 32 bytes. The slot keeps 15 whole characters rather than
    // splitting one.
    host.CallLua("lua_SetStuntName", {0, WideText(16)});  // 32 bytes
    EXPECT_EQ(Slot(0, "szActName").strText, WideText(15));
}

TEST_F(ZK7VIPProxyTest, AListFillsAtMostThreeSlotsAndFinishedProxiesArePolled)
{
    AddActivities();
    LoadVip();
    host.CallLua("lua_SetStuntName", {1, "Beta"});
    // Five entries are carried, but only three slots exist; 104 and 105 are dropped.
    ProxyList({{102, kNow + 100}, {101, kNow + 100}, {103, kNow + 100}, {104, kNow + 100}, {105, kNow + 100}}, 5);
    EXPECT_EQ(Slot(0, "szActName").strText, "Alpha");
    EXPECT_EQ(Slot(1, "szActName").strText, "Beta");
    EXPECT_EQ(Slot(2, "szActName").strText, "Gamma");

    // A proxy past its end time is polled with 08 and its id, once per second of frames, until its
    // end reply arrives.
    ProxyList({{101, kNow - 5}});  // ended: still running, nothing left
    host.recorder.Clear();
    host.Frames(5, 200);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 08 65"});
    host.Frames(5, 200);
    EXPECT_EQ(host.recorder.sent.size(), 2u);
    ProxyReply(2, 101);
    host.recorder.Clear();
    host.Frames(10, 200);
    EXPECT_TRUE(host.recorder.sent.empty());
}

}  // namespace
