/*
 * Checks the end-of-battle result (reply 9), its drawn fighter lists and victory effect, the point
 * award reached through message 41, and the notices of reply 15. The settlement body holds a
 * result int and two 1400-byte sides, each with room for 30 fighters of 44 bytes. The side whose
 * family id matches the own one is the own side; the player's row is placed first and the other
 * rows of each side follow by their third value, highest first. A won own side plays a centred
 * effect for a fixed time, and release gives the victory effect and the king icon back to the
 * host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "FamilyBattleFixture.h"
#include "tests/Orvanet/WheelEffects.h"

namespace {
using Bytes = std::vector<uint8_t>;

struct Fighter
{
    std::string strName;
    int nThird = 0;
};

struct Side
{
    int64_t nFamilyId = 0;
    std::string strName;
    bool bWon = false;
    std::string strKing;
    std::vector<Fighter> fighters;
};

// Fighter i of a side gets the values (i + 1, i + 2, third, i + 3).
void WriteSide(BodyBuilder& body, size_t nAt, const Side& side, int nSalt)
{
    // Bytes 40 and 41 take the salt and salt + 1, and the 32-bit value at 43 is salt * 100, so
    // side A gives 1, 2 and 100 and side B gives 2, 3 and 200.
    body.I64(nAt, side.nFamilyId).Text(nAt + 8, side.strName).U8(nAt + 40, static_cast<uint8_t>(nSalt));
    body.U8(nAt + 41, static_cast<uint8_t>(nSalt + 1)).U8(nAt + 42, side.bWon ? 1 : 0).I32(nAt + 43, nSalt * 100);
    body.Text(nAt + 47, side.strKing).U8(nAt + 79, static_cast<uint8_t>(side.fighters.size()));
    for (size_t i = 0; i < side.fighters.size(); ++i) {
        // Fighters follow the 80-byte side header at 44 bytes each; 1400 bytes leaves room for 30
        // of them.
        const size_t nRow = nAt + 80 + 44 * i;
        const int n = static_cast<int>(i);
        body.Text(nRow, side.fighters[i].strName).I16(nRow + 32, static_cast<int16_t>(n + 1));
        body.I16(nRow + 34, static_cast<int16_t>(n + 2)).I32(nRow + 36, side.fighters[i].nThird).I32(nRow + 40, n + 3);
    }
}

Bytes Settlement(int nResult, const Side& a, const Side& b)
{
    // 2804 is the four-byte result plus two sides of 1400 bytes, with A at 4 and B at 1404.
    BodyBuilder body(2804);
    body.I32(0, nResult);
    WriteSide(body, 4, a, 1);
    WriteSide(body, 1404, b, 2);
    return body.Bytes();
}

// The award block: count at 32904, rows of 146 bytes from 32905.
Bytes Award(const std::vector<std::pair<int, std::string>>& items, size_t nSize = 51864)
{
    BodyBuilder body(nSize);
    body.I32(3, 4004);
    // A body that ends before byte 32904 gets no count byte, so its count reads as zero.
    if (nSize > 32904)
        body.U8(32904, static_cast<uint8_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t nRow = 32905 + 146 * i;
        // Each row's name lies at offset 4, its item id at 36, and a value of 10 + i at 56, which
        // the award rows show.
        body.Text(nRow + 4, items[i].second).I32(nRow + 36, items[i].first).I32(nRow + 56, static_cast<int>(10 + i));
    }
    return body.Bytes();
}

Bytes Notice(const std::string& strName, int nId, int nCountA, int nCountB)
{
    // The name takes 32 bytes, followed by the link id and then the two 16-bit counts that choose
    // the notices.
    return BodyBuilder(40).Text(0, strName).I32(32, nId).I16(36, static_cast<int16_t>(nCountA)).I16(38, static_cast<int16_t>(nCountB)).Bytes();
}

class FamilyBattleSettlementTest : public FamilyBattleTest
{
protected:
    void SetUp() override
    {
        FamilyBattleTest::SetUp();
        host.actorMgr.mainActor.strName = "Me";
        // Family 77 is side B's id in OwnWinInB, which makes B the own side.
        host.kept.family.nFamilyId = 77;
        // Both fighter lists are drawn from left 100 and top 50.
        host.WidgetWindow(CFamilyBattle::kWidgetFightersA).rect = {100, 50, 300, 22};
        host.WidgetWindow(CFamilyBattle::kWidgetFightersB).rect = {100, 50, 300, 22};
    }
    // Side B is the own family's, with the player among its fighters.
    Bytes OwnWinInB() const
    {
        const Side a{55, "Rivals", false, "Kay", {{"Kay", 10}, {"Lou", 30}}};
        const Side b{77, "Ours", true, "Pia", {{"Pia", 5}, {"Me", 1}, {"Quin", 50}, {"Rex", 20}}};
        return Settlement(3, a, b);
    }
    // The names of a side's rows as drawn, a '*' after the row with the king icon.
    std::vector<std::string> DrawnNames(int nWidget)
    {
        std::vector<std::string> names;
        // Drawing stops at the first row that puts out no text, so the number of names equals the
        // number of rows.
        for (int nRow = 0; nRow < 6; ++nRow) {
            host.display.texts.clear();
            host.images.draws.clear();
            host.Draw(nWidget, nRow);
            if (host.display.texts.empty())
                break;
            // The first text of a row is its name, and any image drawn with it is the king icon.
            names.push_back(host.display.texts[0].strText + (host.images.draws.empty() ? "" : "*"));
        }
        return names;
    }
    int VictoryEffects() const
    {
        int nCount = 0;
        for (const SimEffectMgr::Shown& shown : EffectsBesidesTheWheel(host.effectMgr))
            nCount += shown.strFile == "TX60_31097.eff" ? 1 : 0;
        return nCount;
    }
};
}  // namespace

TEST_F(FamilyBattleSettlementTest, TheOwnFighterHeadsTheOwnSideAndTheRestFollowByTheThirdValue)
{
    Reply(9, OwnWinInB());
    // Both side names and result 3 come first, followed by the sides' small bytes, their values
    // 100 and 200, and their won flags 0 and 1. Event 272 gives the fighter counts of A and B.
    EXPECT_EQ(Fired(273), std::vector<std::string>{"'Rivals', 'Ours', 3, 2, 3, 1, 2, 100, 200, 0, 1"});
    EXPECT_EQ(Fired(272), std::vector<std::string>{"2, 4"});
    // Side A is sorted by third value, Lou 30 above Kay 10; in B, Me comes first, then Quin 50,
    // Rex 20 and Pia 5.
    EXPECT_EQ(DrawnNames(CFamilyBattle::kWidgetFightersA), (std::vector<std::string>{"Lou", "Kay*"}));
    EXPECT_EQ(DrawnNames(CFamilyBattle::kWidgetFightersB), (std::vector<std::string>{"Me", "Quin", "Rex", "Pia*"}));
    EXPECT_EQ(host.effectMgr.funcs.back().nStarts, 1);
    EXPECT_EQ(VictoryEffects(), 1);
}

TEST_F(FamilyBattleSettlementTest, ARowIsDrawnInItsColumnsWithTheKingIconBesideIt)
{
    Reply(9, OwnWinInB());
    host.display.texts.clear();
    host.Draw(CFamilyBattle::kWidgetFightersB, 3);  // Pia, the king: fighter 0 of the body
    std::vector<std::string> drawn;
    for (const SimDisplay::Text& text : host.display.texts)
        drawn.push_back(std::to_string(text.nX) + " " + std::to_string(text.nWidth) + " " + text.strText);
    // Pia is fighter 0, so her values are 1, 2, 5 and 3, drawn in five columns of widths 75, 35,
    // 50, 70 and 60 starting at x 100.
    EXPECT_EQ(drawn, (std::vector<std::string>{"100 75 Pia", "175 35 1", "210 50 2", "260 70 5", "330 60 3"}));
    ASSERT_EQ(host.images.draws.size(), 1u);
    EXPECT_EQ(host.images.draws[0].strPath, "Res\\UIRes\\FamilyUI\\FamilyBattle\\Jiesuan_KingIcon.gsa");
    // The icon sits left of the row at (77, 55), measured against the row's left of 100 and top of
    // 50.
    EXPECT_EQ(host.images.draws[0].nX, 77);
    EXPECT_EQ(host.images.draws[0].nY, 55);
}

TEST_F(FamilyBattleSettlementTest, WithoutAFamilyTheSidesStayAsReceivedWithoutTheOwnRow)
{
    host.kept.family.nFamilyId = 0;
    // With no own family, no side counts as own: event 272 and the effect are skipped, and B keeps
    // its received order minus the player's row.
    Reply(9, OwnWinInB());
    EXPECT_EQ(Fired(273).size(), 1u);
    EXPECT_TRUE(Fired(272).empty());
    EXPECT_EQ(VictoryEffects(), 0);
    EXPECT_EQ(DrawnNames(CFamilyBattle::kWidgetFightersB), (std::vector<std::string>{"Pia*", "Quin", "Rex"}));
}

TEST_F(FamilyBattleSettlementTest, APlayerOnNeitherSideHeadsSideBAsAnEmptyRow)
{
    host.actorMgr.mainActor.strName = "Stranger";
    Reply(9, OwnWinInB());
    // When neither side holds the player's name, B starts with an empty row, and all four
    // fighters, Me included, follow by third value.
    EXPECT_EQ(DrawnNames(CFamilyBattle::kWidgetFightersB), (std::vector<std::string>{"", "Quin", "Rex", "Pia*", "Me"}));
}

TEST_F(FamilyBattleSettlementTest, TheVictoryEffectPlaysTenSecondsInTheMiddleOfTheScreen)
{
    Reply(9, OwnWinInB());
    host.display.uScreenWidth = 1280;
    host.display.uScreenHeight = 720;
    // The draw returns 1 and places the effect at half the screen's width and height, 640 and 360.
    EXPECT_EQ(host.Draw(CFamilyBattle::kWidgetVictoryEffect, 0), 1);
    const std::vector<SimEffectMgr::Shown> shown = EffectsBesidesTheWheel(host.effectMgr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].nX, 640);
    EXPECT_EQ(shown[0].nY, 360);
    host.Frames(1, 6000);
    // After 6000 and then 4000 more, 10000 in all, the effect still plays; one more unit ends it.
    host.Frames(1, 4000);
    EXPECT_EQ(VictoryEffects(), 1);
    host.Frames(1, 1);
    EXPECT_EQ(VictoryEffects(), 0);
}

TEST_F(FamilyBattleSettlementTest, ALossOrAnotherFamilysWinPlaysNoEffect)
{
    const Side a{55, "Rivals", true, "", {{"Me", 1}}};
    const Side b{77, "Ours", false, "", {}};
    // Side A won, but B is the own family's side, so no effect plays even though Me fights on A.
    Reply(9, Settlement(0, a, b));
    EXPECT_EQ(VictoryEffects(), 0);
    EXPECT_EQ(Fired(273), std::vector<std::string>{"'Rivals', 'Ours', 0, 2, 3, 1, 2, 100, 200, 1, 0"});
}

// The host must not play an effect object given back: a new victory takes
// the playing one off the screen first, also when its own effect has no
// playing face and so never plays.
TEST_F(FamilyBattleSettlementTest, ANewVictoryTakesTheOldEffectOffTheScreenBeforeGivingItBack)
{
    Reply(9, OwnWinInB());
    Reply(9, OwnWinInB());
    EXPECT_EQ(VictoryEffects(), 1);
    // This effect file has no playing face, so the third victory's effect never shows.
    host.effectMgr.faceless.insert("TX60_31097.eff");
    Reply(9, OwnWinInB());
    EXPECT_EQ(VictoryEffects(), 0);
    host.Release(m_pCore);

    int nVictories = 0;
    for (size_t i = 0; i < host.effectMgr.effects.size(); ++i) {
        const SimEffect& effect = host.effectMgr.effects[i];
        if (effect.strFile != "TX60_31097.eff")
            continue;
        SCOPED_TRACE(++nVictories);
        EXPECT_TRUE(effect.bReleased);
        EXPECT_TRUE(effect.releasedWhilePlaying.empty());
    }
    // All three victory effects were given back, and none of them while still playing.
    EXPECT_EQ(nVictories, 3);
}

TEST_F(FamilyBattleSettlementTest, ReleaseTakesTheEffectOffEvenWithoutAnAwardContainerAndGivesItsObjectsBack)
{
    Reply(9, OwnWinInB());
    host.Draw(CFamilyBattle::kWidgetFightersB, 3);
    const char* szKingIcon = "Res\\UIRes\\FamilyUI\\FamilyBattle\\Jiesuan_KingIcon.gsa";
    // The draw above loaded the king icon once.
    EXPECT_EQ(host.images.LiveCount(szKingIcon), 1);
    host.Release(m_pCore);
    EXPECT_EQ(VictoryEffects(), 0);
    EXPECT_TRUE(host.effectMgr.effects.back().bReleased);
    EXPECT_EQ(host.images.LiveCount(szKingIcon), 0);
}

TEST_F(FamilyBattleSettlementTest, TheAwardIsTakenOnlyWhenAskedForAndItsItemsArePlacedOnce)
{
    SimItemContainer& container = host.kept.itemSystem.containers[23];
    host.kept.family.SetSelfValue(8);
    const Bytes award = Award({{5001, "Sword"}, {5002, "Shield"}});
    // Message 41 yields 0 until lua_ShowPointAward has asked, and after that only when its first
    // parameter is 1.
    EXPECT_EQ(host.Message(41, award, 1), 0);  // no query yet
    EXPECT_TRUE(host.recorder.ui.empty());

    Lua("lua_ShowPointAward");
    EXPECT_EQ(host.Message(41, award, 0), 0);  // no first parameter
    EXPECT_EQ(host.Message(41, award, 1), 1);
    // Event 282 carries the item count 2 and the own value 8; each 283 row gives its index, name
    // and the value 10 + i.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"282 2, 8", "283 0, 'Sword', 10", "283 1, 'Shield', 11"}));
    ASSERT_EQ(container.puts.size(), 2u);
    EXPECT_EQ(container.puts[1].nSlot, 1);
    EXPECT_EQ(container.puts[1].nCount, 1);
    // Item i goes to slot i of container 23, with a count of one.
    EXPECT_EQ(static_cast<SimItemObject*>(container.puts[1].pItem)->nItemId, 5002);

    host.recorder.Clear();
    Lua("lua_ShowPointAward");
    // A second ask shows the count again but neither rows nor items, so each item is placed only
    // once.
    host.Message(41, award, 1);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"282 2, 8"});
    EXPECT_EQ(container.puts.size(), 2u);
}

TEST_F(FamilyBattleSettlementTest, AShortAwardBodyIsReadAsZeros)
{
    Lua("lua_ShowPointAward");
    // Seven bytes hold neither the count nor any rows, so both shown values read 0.
    EXPECT_EQ(host.Message(41, Award({}, 7), 1), 1);
    EXPECT_EQ(Fired(282), std::vector<std::string>{"0, 0"});
}

TEST_F(FamilyBattleSettlementTest, NoticesComeOnEveryFifthAndTenthWithTheirLink)
{
    const struct { int nCountA, nCountB; std::vector<int> tips; } kCases[] = {
        {10, 5, {54151, 54152}},
        {20, 7, {54152}},
        {3, 0, {54151}},
        {11, 12, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nCountA << "," << c.nCountB);
        host.recorder.Clear();
        Reply(15, Notice("Kay", 1234, c.nCountA, c.nCountB));
        EXPECT_EQ(TipIds(), c.tips);
    }
    host.recorder.Clear();
    Reply(15, Notice(std::string(32, 'N'), 1234, 10, 5));
    ASSERT_EQ(host.recorder.tips.size(), 2u);
    const ShownTip& tip = host.recorder.tips[0];
    // The tip links with kind 6 to id 1234 under the full 32-byte name; the first tip's text holds
    // the second count, 5, and the second tip's text holds the first count, 10.
    EXPECT_TRUE(tip.bLink);
    EXPECT_EQ(tip.nLinkKind, 6);
    EXPECT_EQ(tip.nLinkId, 1234);
    EXPECT_EQ(tip.strLinkName, std::string(32, 'N'));
    EXPECT_NE(tip.strText.find('5'), std::string::npos);
    EXPECT_NE(host.recorder.tips[1].strText.find("10"), std::string::npos);
}
