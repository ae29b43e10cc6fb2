/*
 * Checks how the Orvanet core draws the chaos battlefield widgets: the map (1922) with its markers
 * and hover tip, the live score rows (1923) and a result row (1920). Each test enters the battle
 * map and gives it a 1000 × 500 map in a 200 × 100 cell at (10, 20). It feeds battle information
 * through Reply and reads back the simulated host's image draws and texts. One pixel is five map
 * units both across and down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/UIContexts.h"
#include "tests/Orvanet/ChaosBattleFixture.h"

namespace {

constexpr const char* kBattlefieldTip = "\xbb\xec\xe3\xe7\xd5\xbd\xb3\xa1\x20";  // "混沌战场 "

class ChaosBattleDrawingTest : public ChaosBattleTest
{
protected:
    void SetUp() override
    {
        ChaosBattleTest::SetUp();
        EnterBattlefield();
        host.kept.gameMap.info = {0, 1000, 500};
        host.WidgetWindow(1922).rect = {10, 20, 200, 100};
    }
    // The host's kind-31 call for the map, with its result.
    int AskMapTip(std::string& strText)
    {
        // Calls the widget callback directly with a tip context, so the result code is visible as
        // well as the text; the buffer starts empty, so an untouched tip reads as an empty string.
        auto pTip = std::make_unique<stSlotTipCtx>();
        pTip->nWidgetId = 1922;
        pTip->szTip[0] = '\0';
        const int nResult = host.gameUI.InvokeCallback(31, 1922, pTip.get(), &host.WidgetWindow(1922));
        strText = pTip->szTip;
        return nResult;
    }
    std::vector<std::pair<int, int>> MapDraws()
    {
        host.images.draws.clear();
        host.Draw(1922, 0);
        std::vector<std::pair<int, int>> draws;
        for (const ImageDraw& draw : host.images.draws)
            draws.push_back({draw.nX, draw.nY});
        return draws;
    }
};

TEST_F(ChaosBattleDrawingTest, TheMapTipNamesTheFirstMarkerWithinReachOrShowsThePosition)
{
    std::string strText;
    EXPECT_EQ(AskMapTip(strText), 0);  // the map was never drawn
    EXPECT_EQ(strText, "");

    host.Draw(1922, 0);
    host.SetCursor(60, 70);  // map point (250, 250)
    // With no markers yet, the tip falls back to the position text.
    EXPECT_EQ(host.Tip(1922, 0), std::string(kBattlefieldTip) + "2,2");

    // Distances from (250, 250) are 101 for Far, about 71 for Near and 0 for Nearer. Near is
    // listed before Nearer and is within reach, so it is named even though Nearer is closer; Far
    // is out of reach.
    Reply(7, BattleInfo().Position("Far", 351, 250).Position("Near", 300, 200).Position("Nearer", 250, 250).payload);
    EXPECT_EQ(host.Tip(1922, 0), "Near");

    // (279 − 20) × 5 = 1295 lies past the map's height of 500, yet it is still shown as a
    // position.
    host.SetCursor(60, 279);  // map point (250, 1295)
    EXPECT_EQ(host.Tip(1922, 0), std::string(kBattlefieldTip) + "2,12");
}

TEST_F(ChaosBattleDrawingTest, OnlyTheMapHasATipAndOnlyWithItsInformationAndTheInputModule)
{
    host.Draw(1922, 0);
    // Only widget 1922 gives a tip.
    EXPECT_EQ(host.Tip(1923, 0), "");
    // Without map information the callback returns 0; with it, 1.
    host.kept.gameMap.bHasInfo = false;
    std::string strText;
    EXPECT_EQ(AskMapTip(strText), 0);
    host.kept.gameMap.bHasInfo = true;
    EXPECT_EQ(AskMapTip(strText), 1);
}

TEST_F(ChaosBattleDrawingTest, MarkersArePlacedByTheMapSizeCentredAndThePlayersOwnIsLeftOut)
{
    // red soldiers' image is 10 x 6
    const std::string strLongName(40, 'p');
    host.actorMgr.mainActor.strName = strLongName;
    Reply(7, BattleInfo().Position("Corner", 1000, 500).Position("Mid", 500, 250).Position(strLongName, 1, 1).payload);
    // Corner: 10 + 200 − 5 = 205 and 20 + 100 − 3 = 117; Mid: 10 + 100 − 5 = 105 and 20 + 50 − 3 =
    // 67. The entry named as the player is not drawn, though its name is written into a 32-byte
    // field.
    EXPECT_EQ(MapDraws(), (std::vector<std::pair<int, int>>{{205, 117}, {105, 67}}));

    // A map without a size places nothing.
    for (stMapInfo info : {stMapInfo{0, 0, 500}, stMapInfo{0, 1000, -5}}) {
        host.kept.gameMap.info = info;
        EXPECT_TRUE(MapDraws().empty());
    }
    // Without map information nothing is drawn either.
    host.kept.gameMap.bHasInfo = false;
    EXPECT_TRUE(MapDraws().empty());
}

// 570 of 1000 map units over 200 pixels is 114 pixels exactly.
TEST_F(ChaosBattleDrawingTest, AMarkerThatFallsOnAWholePixelIsPlacedOnIt)
{
    Reply(7, BattleInfo().Position("Soldier", 570, 250).payload);
    // Half the image size, 5 by 3, is subtracted so the image is centred on the point.
    EXPECT_EQ(MapDraws(), (std::vector<std::pair<int, int>>{{10 + 114 - 5, 20 + 50 - 3}}));
}

TEST_F(ChaosBattleDrawingTest, LiveRowsShowRedOnTheLeftAndTheLongerListsRowsAlone)
{
    BattleInfo info;
    // Three own rows and five enemy rows, so rows 3 and 4 have only an enemy entry.
    info.OwnRow("O1", 9).OwnRow("O2", 8).OwnRow("O3", 7);
    info.EnemyRow("E1", 5).EnemyRow("E2", 4).EnemyRow("E3", 3).EnemyRow("E4", 2).EnemyRow("E5", 1);
    Reply(7, info.payload);
    host.WidgetWindow(1923).rect = {100, 50, 500, 22};
    // Row 0 shows both lists, with the red player's own list on the left.
    EXPECT_EQ(LiveRow(0), (std::vector<std::string>{"icon fresh", "O1", "9", "icon fresh", "E1", "5"}));
    host.images.draws.clear();
    host.display.texts.clear();
    // Row 3 has only E4, drawn in the right half, which starts 245 pixels in.
    host.Draw(1923, 3);
    ASSERT_EQ(host.display.texts.size(), 2u);
    EXPECT_EQ(host.display.texts[0].strText, "E4");
    EXPECT_EQ(host.display.texts[0].nX, 100 + 245 + 64);
    EXPECT_EQ(host.display.texts[0].nWidth, 92);
    EXPECT_EQ(host.display.texts[1].nX, 100 + 245 + 155);
    EXPECT_EQ(host.display.texts[1].nWidth, 78);
    ASSERT_EQ(host.images.draws.size(), 1u);
    // The icon is centred in a 61-pixel slot and across the 22-pixel height.
    EXPECT_EQ(host.images.draws[0].nX, 100 + 245 + (61 - 20) / 2);
    EXPECT_EQ(host.images.draws[0].nY, 50 + (22 - 10) / 2);
    EXPECT_EQ(LiveRow(4), (std::vector<std::string>{"icon fresh", "E5", "1"}));
    // Past the end of the longer list, nothing is drawn.
    EXPECT_TRUE(LiveRow(5).empty());

    // A blue player's own rows are the right column.
    host.actorMgr.mainActor.attrs[109] = 2;
    host.EnterMap(kBattleMap);
    Reply(7, info.payload);
    host.display.texts.clear();
    host.Draw(1923, 0);
    ASSERT_EQ(host.display.texts.size(), 4u);
    EXPECT_EQ(host.display.texts[0].strText, "O1");
    EXPECT_EQ(host.display.texts[0].nX, 100 + 245 + 64);
    EXPECT_EQ(host.display.texts[0].nWidth, 91);
    EXPECT_EQ(host.display.texts[2].strText, "E1");
    EXPECT_EQ(host.display.texts[2].nX, 100 + 64);
}

TEST_F(ChaosBattleDrawingTest, ResultRowsPlaceIconNameAndScore)
{
    ResultBlock red;
    // 65535, the largest 16-bit score, is shown whole.
    red.rows = {{"R", 65535}};
    Reply(9, ResultPayload(red, ResultBlock()));
    host.WidgetWindow(1920).rect = {10, 20, 230, 22};
    host.display.texts.clear();
    host.images.draws.clear();
    host.Draw(1920, 0);
    ASSERT_EQ(host.images.draws.size(), 1u);
    // The icon is centred in a 50-pixel slot: 10 + 15 = 25 across and 20 + 6 = 26 down.
    EXPECT_EQ(host.images.draws[0].nX, 10 + (50 - 20) / 2);
    EXPECT_EQ(host.images.draws[0].nY, 20 + (22 - 10) / 2);
    ASSERT_EQ(host.display.texts.size(), 2u);
    EXPECT_EQ(host.display.texts[0].nX, 57);
    EXPECT_EQ(host.display.texts[0].nWidth, 90);
    EXPECT_EQ(host.display.texts[1].strText, "65535");
    EXPECT_EQ(host.display.texts[1].nX, 144);
    EXPECT_EQ(host.display.texts[1].nHeight, 22);
}

}  // namespace
