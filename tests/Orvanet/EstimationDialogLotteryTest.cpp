/*
 * Tests the lottery box of an applied evaluation in the Orvanet core: the countdown line drawn by
 * control 59 and the prize wheels drawn by dialog 1038. Open sends an evaluation over message 43
 * and runs one 5000 ms frame. SendChest fills a wheel's row with eight items through message-43
 * type 10, and SendWonItem names the won prize through type 11. Wheel state and clock are set
 * directly on the evaluation object. PaintWheels then collects the cells drawn with the row-1 cell
 * image, while the file and text draws recorded beside them show icons and stack counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "EstimationFixture.h"
#include "GameLogic/Orvanet/EstimationDialog.h"

namespace {

const std::string kRow1Cell = "res/uires/PWorld/Estimation/WheelLight.gsa";   // image 30
const std::string kCountBack = "res/uires/PWorld/Estimation/LotteryCell.gsa";  // image 3
const char* const kLotteryWindow = "UI.gameui.pworldestimation.lotterybox";

// The lottery box of an applied evaluation: its countdown (control 59) and wheels (dialog 1038).
class EstimationDialogLotteryTest : public EstimationTest
{
protected:
    CEstimationDialog& Dialog() { return *Eval().GetDialog(); }

    void Open(bool bLayoutFlag = false)
    {
        std::vector<uint8_t> body = EvaluationBody(1, 2, 0);
        // Byte 36 of the evaluation body carries the layout flag.
        body[36] = bLayoutFlag ? 1 : 0;
        host.Message(43, body);
        host.Frames(1, 5000);
        // Clearing the recorder here makes Fired counts start fresh at each Open.
        host.recorder.Clear();
    }
    // The texts control 59 drew at one paint.
    std::vector<SimDisplay::Text> PaintCountdown()
    {
        host.display.texts.clear();
        EXPECT_EQ(host.Paint(59), 0);
        return host.display.texts;
    }
    // Message 43 type 10: a chest of eight items, template 100 + i, id 0x900 + i, stack count i + 1.
    void SendChest(int nRow)
    {
        // The roll is started for the row before its chest arrives.
        host.CallLua("lua_Estimation_StartRoll", {nRow, 1});
        // The first byte is the zero-based row. Each of the eight items is a 257-byte block with
        // its 8-byte id at 0, its 4-byte template at 10 and its count byte at 14.
        std::vector<uint8_t> data{static_cast<uint8_t>(nRow - 1)};
        data.resize(1 + 8 * 257, 0);
        for (int i = 0; i < 8; ++i) {
            PutLE(data, 1 + i * 257, 0x900 + i, 8);
            PutLE(data, 1 + i * 257 + 10, 100 + i, 4);
            data[1 + i * 257 + 14] = static_cast<uint8_t>(i + 1);
        }
        host.Message(43, PWorldBody(10, data));
    }
    void SendWonItem(int nTemplateId, int64_t nGid)
    {
        // Four bytes of template id come first, then the 8-byte id of the won item.
        std::vector<uint8_t> data(12, 0);
        PutLE(data, 0, nTemplateId, 4);
        PutLE(data, 4, nGid, 8);
        host.Message(43, PWorldBody(11, data));
    }
    SimItemObject& ObjectOf(int nItemId)
    {
        for (SimItemObject& item : host.itemLogic.objects)
            if (item.nItemId == nItemId)
                return item;
        // A missing item ends the test with an exception instead of returning a reference to
        // nothing.
        throw std::out_of_range("no item object");
    }
    // The wheel cells one paint of dialog 1038 drew, as (x, y).
    std::vector<std::pair<int, int>> PaintWheels()
    {
        // All three draw lists are cleared, so the caller sees only this paint.
        host.images.draws.clear();
        host.display.fileDraws.clear();
        host.display.texts.clear();
        EXPECT_EQ(host.Draw(1038, 0), 1);
        std::vector<std::pair<int, int>> cells;
        // Only the row-1 cell image counts as a wheel cell; icons and count backgrounds are
        // recorded elsewhere or under other paths.
        for (const ImageDraw& draw : host.images.draws)
            if (draw.strPath == kRow1Cell)
                cells.emplace_back(draw.nX, draw.nY);
        return cells;
    }
};

TEST_F(EstimationDialogLotteryTest, TheCountdownLineCountsDownFiveMinutesFromTheEvaluation)
{
    // The window's left and top, 100 and 10, place the line at 146,568.
    host.WidgetWindow(59).rect = {100, 10, 0, 0};
    Open();
    // Remaining time is truncated to whole seconds. After 179,500 ms, 120.5 s are left and show as
    // 2 minutes 0 seconds; after 240,500 ms, the 59.5 s left show as 59 seconds.
    const struct { int nMs; const char* szLine; } kSteps[] = {
        {0, "剩余免费抽奖2次，5分0秒之后将关闭抽奖框！"},
        {179500, "剩余免费抽奖2次，2分0秒之后将关闭抽奖框！"},
        {61000, "剩余免费抽奖2次，59秒之后将关闭抽奖框！"},  // 240,500 ms
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.nMs);
        host.Frames(1, step.nMs);
        const std::vector<SimDisplay::Text> texts = PaintCountdown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].strText, step.szLine);
        EXPECT_EQ(std::vector<int>({texts[0].nX, texts[0].nY, texts[0].nWidth, texts[0].nHeight, texts[0].nFontSize,
                                    texts[0].nAlign}),
                  std::vector<int>({146, 568, 450, 20, 12, 0}));
        EXPECT_EQ(texts[0].uColor, 0xFFFFFFFFu);
    }

    // Display operation 71 with 1 comes right before the text, which is drawn as any other.
    std::vector<std::string> shown;
    // The sink receives every draw call of one paint in order.
    host.recorder.drawSink = [&](const std::string& strLine) { shown.push_back(strLine); };
    PaintCountdown();
    host.recorder.drawSink = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "draw DisplayOp 71 1",
                         "draw DrawText \"剩余免费抽奖2次，59秒之后将关闭抽奖框！\" 146,568 450 20 12 0 0xffffffff 0",
                     }));

    // With the evaluation mode's layout only the time shows.
    Open(true);
    host.Frames(1, 240500);
    ASSERT_EQ(PaintCountdown().size(), 1u);
    EXPECT_EQ(host.display.texts[0].strText, "59秒之后将关闭抽奖框！");
}

TEST_F(EstimationDialogLotteryTest, TheBoxClosesOnceOnTheFirstPaintAfterTheTimeIsUp)
{
    Open();
    PaintCountdown();
    host.Frames(1, 299500);
    // Once the time is up, the paint draws nothing and fires event 217.
    EXPECT_TRUE(PaintCountdown().empty());
    EXPECT_EQ(Fired(217).size(), 1u);
    // Later paints, even 100,000 ms on, do not fire it again.
    PaintCountdown();
    host.Frames(1, 100000);
    PaintCountdown();
    EXPECT_EQ(Fired(217).size(), 1u);

    // A restart opens the box again and its countdown may close it again.
    Open();
    PaintCountdown();
    host.Frames(1, 300000);
    PaintCountdown();
    EXPECT_EQ(Fired(217).size(), 1u);
}

TEST_F(EstimationDialogLotteryTest, FreeRollsLeftAreCountedAsAByte)
{
    Open();
    std::vector<uint8_t> state(12, 0);
    // Used 3 against allowed 2 gives −1, which as an unsigned byte shows as 255.
    state[4] = 3;  // used
    state[5] = 2;  // allowed
    host.Message(43, PWorldBody(13, state));
    const std::vector<SimDisplay::Text> texts = PaintCountdown();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].strText, "剩余免费抽奖255次，5分0秒之后将关闭抽奖框！");
}

TEST_F(EstimationDialogLotteryTest, SlotCellsAndGroupAnchorsFollowTheLayout)
{
    EXPECT_EQ(CEstimationDialog::GetSlotCell(1, 1).c, 33);
    EXPECT_EQ(CEstimationDialog::GetSlotCell(2, 3).nId, 5);
    EXPECT_EQ(CEstimationDialog::GetSlotCell(2, 3).f, 313);
    // An id with no lottery cell returns an entry with b −1 for 7 and nId 0 for 6.
    EXPECT_EQ(CEstimationDialog::FindLotteryCell(7).b, -1);
    EXPECT_EQ(CEstimationDialog::FindLotteryCell(6).nId, 0);  // no cell has id 6

    // Without the layout flag, every row anchors at the given base 10,20. With the flag, rows 1
    // and 2 use fixed points, and row 3 leaves the outputs untouched at −1,−1.
    const struct { bool bFlag; int nRow; std::pair<int, int> anchor; } kCases[] = {
        {false, 1, {10, 20}}, {false, 2, {10, 20}}, {true, 1, {55, 276}}, {true, 2, {291, 18}}, {true, 3, {-1, -1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nRow);
        Dialog().SetLayoutFlag(c.bFlag);
        std::pair<int, int> anchor{-1, -1};
        Dialog().GetGroupAnchor(c.nRow, 10, 20, anchor.first, anchor.second);
        EXPECT_EQ(anchor, c.anchor);
    }
}

TEST_F(EstimationDialogLotteryTest, AWaitingWheelShowsEightCellsAroundItsRing)
{
    host.gameUI.Window(kLotteryWindow).rect = {0, 0, 480, 640};
    Open();
    Eval().SetSlotState(1, 1, 3);
    // The ring has centre 150,175 and radius 79. The top cell is 150,96, and a diagonal cell is
    // 150 − 56, 175 − 56 = 94,119, since 79 × 0.707 ≈ 56. Cells run from the top through the left
    // side and round.
    EXPECT_EQ(PaintWheels(), (std::vector<std::pair<int, int>>{
                                 {150, 96}, {94, 119}, {71, 175}, {94, 230}, {150, 254}, {205, 230}, {229, 175}, {205, 119}}));
    const auto* pCell = static_cast<SimImage*>(Eval().GetImage(30));
    // The draw uses centre x 20, while the image object is back at 0 afterwards.
    EXPECT_EQ(host.images.draws[0].nCenterX, 20);
    EXPECT_EQ(pCell->nCenterX, 0);

    Dialog().SetLayoutFlag(true);  // the ring centre moves to (195, 431)
    const std::vector<std::pair<int, int>> cells = PaintWheels();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], std::make_pair(195, 352));
    EXPECT_EQ(cells[2], std::make_pair(116, 431));
    // With radius 79: 431 − 79 = 352, 195 − 79 = 116 and 431 + 79 = 510.
    EXPECT_EQ(cells[4], std::make_pair(195, 510));
}

TEST_F(EstimationDialogLotteryTest, ThePrizesOfAWaitingWheelShowTheirIconsAndStackCounts)
{
    Open();
    SendChest(1);
    Eval().SetSlotState(1, 1, 3);
    ObjectOf(101).nPictureWidth = 24;  // centred in its 32 x 32 cell
    host.display.operation91Paths.insert("icon/102.gsa");
    PaintWheels();
    ASSERT_EQ(host.display.fileDraws.size(), 8u);
    const SimDisplay::FileDraw& first = host.display.fileDraws[0];
    EXPECT_EQ(first.strPath, "icon/100.gsa");
    // Icons sit 4 pixels inside their cell: 150 + 4 and 96 + 4.
    EXPECT_EQ(std::make_pair(first.nX, first.nY), std::make_pair(154, 100));
    EXPECT_EQ(std::make_tuple(first.fCenterX, first.fCenterY, first.fRotation), std::make_tuple(20.0f, 20.0f, 0.0f));
    EXPECT_EQ(first.uColor, 0xFFFFFFFFu);
    // The 24-wide picture gets (32 − 24) / 2 = 4 more pixels across.
    EXPECT_EQ(std::make_pair(host.display.fileDraws[1].nX, host.display.fileDraws[1].nY), std::make_pair(94 + 4 + 4, 123));
    EXPECT_EQ(ObjectOf(102).operation12, std::vector<float>{-1.0f});
    EXPECT_EQ(host.display.fRotation, 0.0f);

    // Item 0 is a single item: no count; item 1 a stack of 2.
    ASSERT_EQ(host.display.texts.size(), 7u);
    const SimDisplay::Text& count = host.display.texts[0];
    EXPECT_EQ(count.strText, "2");
    // The count sits at 94 + 4 and 119 + 4 = 123, in a 20 × 20 box.
    EXPECT_EQ(std::vector<int>({count.nX, count.nY, count.nWidth, count.nHeight, count.nFontSize, count.nAlign}),
              std::vector<int>({94 + 4, 123, 20, 20, 12, 1}));
    int nBackgrounds = 0;
    for (const ImageDraw& draw : host.images.draws) {
        if (draw.strPath == kCountBack && ++nBackgrounds == 1) {
            EXPECT_EQ(std::make_pair(draw.nX, draw.nY), std::make_pair(94 + 4 + 2, 122));
        }
    }
    // There are seven count backgrounds, one per counted item; the first lies 6 right of and 3
    // below the cell corner 94,119.
    EXPECT_EQ(nBackgrounds, 7);
}

// The won item's object comes first; its count must come with it.
TEST_F(EstimationDialogLotteryTest, CountsStayWithTheirItemsAfterTheWonItemArrives)
{
    Open();
    SendChest(1);
    // Item 102, the third of the chest with a count of 3, becomes the first drawn.
    SendWonItem(102, 0x902);
    Eval().SetSlotState(1, 1, 3);
    PaintWheels();
    ASSERT_GE(host.display.fileDraws.size(), 1u);
    EXPECT_EQ(host.display.fileDraws[0].strPath, "icon/102.gsa");
    ASSERT_FALSE(host.display.texts.empty());
    EXPECT_EQ(host.display.texts[0].strText, "3");
    // Its count moves with it to the top cell, at 150,100.
    EXPECT_EQ(std::make_pair(host.display.texts[0].nX, host.display.texts[0].nY), std::make_pair(150, 100));
}

TEST_F(EstimationDialogLotteryTest, AStoppedWheelShowsTheWonPrizeAtTheTopOfItsRing)
{
    const struct { int64_t nWonGid; const char* szIcon; } kCases[] = {
        {0x905, "icon/105.gsa"},
        {-1, "icon/105.gsa"},  // any id of the won template
        {0x906, nullptr},      // no item of that template and id
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nWonGid);
        Open();
        SendChest(1);
        SendWonItem(105, c.nWonGid);
        Eval().SetSlotState(1, 1, 5);
        Eval().AdvanceSlotClock(1, 1, host.Tick() + 3001);  // the spin is over
        // Once the spin is over, only the top cell is drawn.
        EXPECT_EQ(PaintWheels(), (std::vector<std::pair<int, int>>{{150, 96}}));
        if (c.szIcon == nullptr) {
            EXPECT_TRUE(host.display.fileDraws.empty());
            continue;
        }
        ASSERT_EQ(host.display.fileDraws.size(), 1u);
        EXPECT_EQ(host.display.fileDraws[0].strPath, c.szIcon);
        ASSERT_EQ(host.display.texts.size(), 1u);
        // Template 105 is the sixth item of the chest, so its stack count is 6.
        EXPECT_EQ(host.display.texts[0].strText, "6");
    }
}

// 1000 ms into the spin the wheel turns 0.3 degrees a frame with four trailing copies.
TEST_F(EstimationDialogLotteryTest, ASpinningWheelTurnsItsPrizesWithFadingTrails)
{
    Open();
    SendChest(1);
    Eval().SetSlotState(1, 1, 4);
    // Starting the clock 1000 ms back puts the spin at the 0.3-degree turn.
    Eval().RestartSlotClock(1, 1, host.Tick() - 1000);
    const std::vector<std::pair<int, int>> cells = PaintWheels();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], std::make_pair(149, 96));  // turned 0.3 degrees
    // Each of the eight prizes is drawn five times: once, plus four trails.
    ASSERT_EQ(host.display.fileDraws.size(), 8u * 5);
    const uint32_t kAlphas[] = {255, 192, 128, 64, 0};
    for (int m = 0; m <= 4; ++m) {
        SCOPED_TRACE(m);
        const SimDisplay::FileDraw& draw = host.display.fileDraws[m];
        EXPECT_EQ(draw.uColor >> 24, kAlphas[m]);
        // The main draw has rotation 0, and trail m sits at 0.3 − m × 0.0025.
        EXPECT_FLOAT_EQ(draw.fRotation, m == 0 ? 0.0f : 0.3f - m * 0.01f / 4);
    }

    Eval().SetSlotState(1, 1, 2);  // a shaking cell draws no wheel
    EXPECT_TRUE(PaintWheels().empty());
}

TEST_F(EstimationDialogLotteryTest, NoWheelsWithoutTheRowImages)
{
    // Releasing everything and loading again with LotteryRow1 missing builds a core without the
    // row images.
    host.ReleaseAll();
    host.images.missing.insert("res/uires/PWorld/Estimation/LotteryRow1.gsa");
    LoadAndInit(&CreateOrvanet, "Orvanet");
    Eval().SetSlotState(1, 1, 3);
    Eval().SetSlotState(2, 1, 3);
    EXPECT_TRUE(PaintWheels().empty());
    // No image of any kind is drawn.
    EXPECT_TRUE(host.images.draws.empty());
}

}  // namespace
