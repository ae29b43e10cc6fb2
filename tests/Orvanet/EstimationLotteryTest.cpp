#include <gtest/gtest.h>

#include "EstimationFixture.h"

namespace {

// The lottery box of an applied evaluation: cells, rolls, the wheel and the chests.
class EstimationLotteryTest : public EstimationTest
{
protected:
    int StartRoll(int nRow, int nCol)
    {
        return static_cast<int>(host.CallLua("lua_Estimation_StartRoll", {nRow, nCol}).dNumber);
    }
    void StopRoll(int nRow, int nCol) { host.CallLua("lua_Estimation_StopRoll", {nRow, nCol}); }
    // Time passes and the cell's clock follows, as the wheel drawing moves it.
    void Advance(int nRow, int nCol, int nMs)
    {
        host.Frames(1, nMs);
        Eval().AdvanceSlotClock(nRow, nCol, host.Tick());
    }
    // Message 43 type 10: the chest of a key with eight items (template id, GID).
    static std::vector<uint8_t> ChestBody(int nKey, const std::vector<std::pair<int, int64_t>>& items)
    {
        std::vector<uint8_t> data{static_cast<uint8_t>(nKey)};
        data.resize(1 + 8 * 257, 0);
        for (size_t i = 0; i < items.size(); ++i) {
            PutLE(data, 1 + i * 257, items[i].second, 8);
            data[1 + i * 257 + 8] = 0xEE;  // the server's slot byte is not ours
            PutLE(data, 1 + i * 257 + 10, items[i].first, 4);
        }
        return PWorldBody(10, data);
    }
    static std::vector<std::pair<int, int64_t>> EightItems()
    {
        std::vector<std::pair<int, int64_t>> items;
        for (int i = 0; i < 8; ++i)
            items.push_back({100 + i, 0x500000000 + i});
        return items;
    }
    static std::vector<uint8_t> WonBody(int nTemplateId, int64_t nGid)
    {
        std::vector<uint8_t> data(12, 0);
        PutLE(data, 0, nTemplateId, 4);
        PutLE(data, 4, nGid, 8);
        return PWorldBody(11, data);
    }
    std::vector<int> ChestTemplates(int nKey)
    {
        std::vector<int> ids;
        for (int i = 0; i < 8; ++i) {
            IItemObject* pItem = Eval().GetChest(nKey)->GetItem(i);
            ids.push_back(pItem ? pItem->GetTypeId() : -1);
        }
        return ids;
    }
};

TEST_F(EstimationLotteryTest, StartingARollSendsItsRowAndRefusesABusyCellOrTooLittleMoney)
{
    const struct { const char* szWhat; uint32_t uMoney; int nRow, nCol; int nResult; std::vector<std::string> sent; } kCases[] = {
        {"row 1", 0, 1, 2, 0, {"43 07 00 01"}},
        {"row 2 with the price", 15000, 2, 1, 0, {"43 07 01 01"}},
        {"row 2 below the price", 14999, 2, 2, -1, {}},
        {"a cell that shakes", 15000, 1, 2, -1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        host.itemLogic.uMoney = c.uMoney;
        EXPECT_EQ(StartRoll(c.nRow, c.nCol), c.nResult);
        EXPECT_EQ(SentLines(), c.sent);
    }
    ASSERT_EQ(host.recorder.tips.size(), 0u);  // cleared with the last case
    host.itemLogic.uMoney = 14999;
    StartRoll(2, 3);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 21391);
    EXPECT_EQ(Eval().GetSlotState(2, 2), 1);  // a refused roll leaves the cell idle

    host.Event(5400, 4, 6, 1);  // the last roll's cell (2, 1) spins
    EXPECT_EQ(Eval().GetSlotState(2, 1), 4);
    EXPECT_EQ(StartRoll(2, 1), -1);
}

TEST_F(EstimationLotteryTest, ARowOneSpinSendsItsStopOnceAndEndsWithOneReport)
{
    ASSERT_EQ(StartRoll(1, 1), 0);
    StopRoll(1, 1);
    host.recorder.Clear();
    Advance(1, 1, 1799);
    EXPECT_EQ(Eval().GetSlotState(1, 1), 4);
    EXPECT_TRUE(host.recorder.sent.empty());
    Advance(1, 1, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Eval().GetSlotState(1, 1), 4);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"43 07 00 02"});
    Advance(1, 1, 1200);
    EXPECT_EQ(Eval().GetSlotState(1, 1), 4);
    Advance(1, 1, 1);
    EXPECT_EQ(Eval().GetSlotState(1, 1), 1);  // the call that ends the spin
    EXPECT_TRUE(Fired(202).empty());
    EXPECT_EQ(Eval().GetSlotState(1, 1), 5);
    EXPECT_EQ(Eval().GetSlotState(1, 1), 5);
    EXPECT_EQ(Fired(202), std::vector<std::string>{"1,1"});
    EXPECT_EQ(SentLines().size(), 1u);
}

// A cell that is rolled again without a reset stops and reports again.
TEST_F(EstimationLotteryTest, ACellRolledAgainStopsAndReportsAgain)
{
    for (int nRoll = 0; nRoll < 2; ++nRoll) {
        SCOPED_TRACE(nRoll);
        host.recorder.Clear();
        ASSERT_EQ(StartRoll(1, 3), 0);
        StopRoll(1, 3);
        Advance(1, 3, 1800);
        Eval().GetSlotState(1, 3);
        Advance(1, 3, 1300);
        Eval().GetSlotState(1, 3);
        Eval().GetSlotState(1, 3);
        EXPECT_EQ(SentLines(), (std::vector<std::string>{"43 07 00 01", "43 07 00 02"}));
        EXPECT_EQ(Fired(202), std::vector<std::string>{"1,3"});
    }
}

// The paid row's stop goes at once through the second sender, which reads
// the body from the buffer; the host's event then spins the cell.
TEST_F(EstimationLotteryTest, ARowTwoStopGoesToTheSecondSender)
{
    host.itemLogic.uMoney = 20000;
    ASSERT_EQ(StartRoll(2, 3), 0);
    host.recorder.Clear();
    StopRoll(2, 3);
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nKind, 6);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 43);
    EXPECT_TRUE(host.recorder.sent[0].body.empty());
    const unsigned char* pBuffer = host.loginMgr.GetSendBuffer();
    EXPECT_EQ(std::vector<uint8_t>(pBuffer, pBuffer + 4), (std::vector<uint8_t>{7, 1, 2, 0}));
    EXPECT_EQ(Eval().GetSlotState(2, 3), 2);

    host.Event(5400, 4, 6, 0);  // not the evaluation screen's
    EXPECT_EQ(Eval().GetSlotState(2, 3), 2);
    EXPECT_EQ(host.Event(5400, 4, 6, 1), 1);
    EXPECT_EQ(Fired(400), std::vector<std::string>{""});
    EXPECT_EQ(Eval().GetSlotState(2, 3), 4);
    host.recorder.Clear();
    Advance(2, 3, 1800);
    Eval().GetSlotState(2, 3);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"43 07 01 02"});
    EXPECT_EQ(host.recorder.sent[0].nKind, -1);
}

TEST_F(EstimationLotteryTest, TheWheelComesToRestBeforeTheSpinEnds)
{
    bool bVisible = false;
    float fAngle = -1;
    int nTrail = -1;
    ASSERT_EQ(StartRoll(1, 1), 0);
    StopRoll(1, 1);
    const struct { int nAdvance; float fAngle; int nTrail; } kSteps[] = {
        {100, 0.1f, 0}, {200, 0.3f, 0}, {200, 0.55f, 0}, {400, 0.85f, 4}, {500, 1.3f, 4},
        {500, 1.55f, 0},  // 1900: the first slowing step runs on
    };
    for (const auto& step : kSteps) {
        Advance(1, 1, step.nAdvance);
        SCOPED_TRACE(Eval().GetSlotElapsed(1, 1));
        Eval().GetWheelAngle(1, 1, bVisible, fAngle, nTrail);
        EXPECT_TRUE(bVisible);
        EXPECT_NEAR(fAngle, step.fAngle, 1e-5);
        EXPECT_EQ(nTrail, step.nTrail);
    }
    for (int nAt : {2100, 2300, 2500, 2700, 2900}) {
        Advance(1, 1, nAt - Eval().GetSlotElapsed(1, 1));
        Eval().GetWheelAngle(1, 1, bVisible, fAngle, nTrail);
    }
    EXPECT_EQ(fAngle, 0.0f);

    // From rest with cleared steps the first slowing step cancels itself
    // exactly; steps left from the last spin would turn the wheel back.
    Eval().ResetSlots();
    ASSERT_EQ(StartRoll(1, 2), 0);
    StopRoll(1, 2);
    Advance(1, 2, 2100);
    Eval().GetWheelAngle(1, 2, bVisible, fAngle, nTrail);
    EXPECT_NEAR(fAngle, 0.0f, 1e-6);

    Advance(1, 2, 1000);  // past the spin nothing is written out
    fAngle = 7.0f;
    Eval().GetWheelAngle(1, 2, bVisible, fAngle, nTrail);
    EXPECT_EQ(fAngle, 7.0f);
}

TEST_F(EstimationLotteryTest, AChestMakesItsItemsAndTurnsToTheWonOne)
{
    ASSERT_EQ(StartRoll(1, 2), 0);
    host.Message(43, ChestBody(0, EightItems()));
    stRewardChest* pChest = Eval().GetChest(0);
    ASSERT_NE(pChest, nullptr);
    EXPECT_EQ(pChest->GetRow(), 1);
    EXPECT_EQ(pChest->GetCol(), 2);
    EXPECT_EQ(ChestTemplates(0), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));
    const SimItemObject& fourth = host.itemLogic.objects[3];
    EXPECT_EQ(fourth.nGid, 0x500000003);
    EXPECT_EQ(fourth.nContainer, 12);
    EXPECT_EQ(fourth.nSlot, 3);

    host.Message(43, WonBody(103, 0x500000003));
    EXPECT_EQ(ChestTemplates(0), (std::vector<int>{103, 104, 105, 106, 107, 100, 101, 102}));
    EXPECT_EQ(pChest->GetWonIndex(), 3);
    EXPECT_EQ(Eval().GetFreeRollUsed(), 1);

    // An item none of the records holds: the won index stays 0, the order too.
    host.Message(43, WonBody(103, 0x500000004));
    EXPECT_EQ(pChest->GetWonIndex(), 0);
    EXPECT_EQ(ChestTemplates(0), (std::vector<int>{103, 104, 105, 106, 107, 100, 101, 102}));

    // A new chest for the key gives the old one's objects back.
    host.Message(43, ChestBody(0, EightItems()));
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[8].nReleases, 0);
}

TEST_F(EstimationLotteryTest, AShortChestBodyFillsItsRecordsWithZeros)
{
    std::vector<uint8_t> body = ChestBody(5, EightItems());  // any key but 0 is key 1
    body.resize(4 + 3 * 257 + 4);                              // cut inside the fourth record
    host.Message(43, body);
    ASSERT_NE(Eval().GetChest(1), nullptr);
    EXPECT_EQ(ChestTemplates(1), (std::vector<int>{100, 101, 102, 0, 0, 0, 0, 0}));
    EXPECT_EQ(host.itemLogic.objects[3].nGid, 3);  // the four bytes that came
    EXPECT_EQ(host.itemLogic.objects[4].nGid, 0);
}

TEST_F(EstimationLotteryTest, OnlyFreeRollsOfANormalEvaluationCountAgainstTheLimit)
{
    host.Message(43, ChestBody(0, EightItems()));
    host.Message(43, ChestBody(1, EightItems()));
    host.Message(43, WonBody(100, 0x500000000));  // before any roll
    EXPECT_EQ(Eval().GetChest(0)->GetWonIndex(), 0);
    EXPECT_EQ(ChestTemplates(0).front(), 100);
    EXPECT_EQ(Eval().GetFreeRollUsed(), 0);

    host.itemLogic.uMoney = 15000;
    StartRoll(2, 1);
    host.Message(43, WonBody(102, 0x500000002));
    EXPECT_EQ(ChestTemplates(1).front(), 102);
    EXPECT_EQ(Eval().GetFreeRollUsed(), 0);

    StartRoll(1, 1);
    host.Message(43, WonBody(101, 0x500000001));
    EXPECT_EQ(Eval().GetFreeRollUsed(), 1);
    std::vector<uint8_t> state(12, 0);
    state[4] = 2;  // used
    state[5] = 2;  // allowed
    host.Message(43, PWorldBody(13, state));
    EXPECT_EQ(host.CallLua("lua_Estimation_FreeRollsUsedUp").dNumber, 1);
    std::vector<uint8_t> mode1 = EvaluationBody(1, 2, 0);
    mode1[3 + 33] = 1;
    host.Message(43, mode1);
    host.Frames(1, 5000);
    host.Message(43, WonBody(101, 0x500000001));
    EXPECT_EQ(Eval().GetFreeRollUsed(), 2);
    EXPECT_EQ(host.CallLua("lua_Estimation_FreeRollsUsedUp").dNumber, 0);
}

TEST_F(EstimationLotteryTest, ItemTipsCountTheCellsBackwardsFromTheFirstRecord)
{
    host.Message(43, ChestBody(0, EightItems()));
    stRewardChest& chest = *Eval().GetChest(0);
    const struct { int n; const char* szTip; } kCases[] = {
        {1, "item 100"}, {9, "item 100"}, {2, "item 107"}, {8, "item 101"}, {5, "item 104"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_STREQ(chest.GetItemTip(c.n), c.szTip);
    }
    host.Message(43, WonBody(106, 0x500000006));  // no roll: the chest keeps no won item
    EXPECT_STREQ(chest.GetItemTip(-1), "");
    StartRoll(1, 1);
    host.Message(43, WonBody(106, 0x500000006));
    EXPECT_STREQ(chest.GetItemTip(-1), "item 106");
    // The item object is handed its record before it describes itself.
    const std::vector<uint8_t>& data = host.itemLogic.objects[6].data;
    ASSERT_EQ(data.size(), 257u);
    EXPECT_EQ(data[8], 6);  // the slot byte is ours
    EXPECT_EQ(data[10], 106);

    host.itemLogic.objects[2].bHasIcon = false;
    EXPECT_STREQ(chest.GetItemTip(7), "");
}

TEST_F(EstimationLotteryTest, ResettingForgetsTheCellsAndGivesTheChestsBack)
{
    StartRoll(1, 1);
    host.Message(43, ChestBody(0, EightItems()));
    host.CallLua("lua_Estimation_ResetSlots");
    EXPECT_EQ(Eval().GetSlotState(1, 1), 1);
    EXPECT_EQ(Eval().GetChest(0), nullptr);
    for (const SimItemObject& item : host.itemLogic.objects)
        EXPECT_EQ(item.nReleases, 1);
}

}  // namespace
