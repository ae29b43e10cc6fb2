/*
 * Tests the visual side of titles: the character, popup and level-up effects raised when a gained
 * title lifts the title level, and where the popup is placed as draws happen. It also covers how
 * title pictures are cached and freed, how digit strips draw numbers, and which draws open
 * profiling scopes. Each test adds records through TitleHostTest, loads the module, and drives
 * message 108 along with draw or frame calls on the simulated host. It then reads what the host
 * recorded in its effect manager, actor attaches, object factory and image draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Velmark/Profiler.h"
#include "Velmark/TitleFixture.h"

namespace {

const char kCharacterEffect[] = "TX60_31070.eff";
const char kPopupEffect[] = "TX60_31071.eff";
const char kLevelUpEffect[] = "TX60_31072.eff";
const char kDigits[] = "Res/UIRes/AchieveUI/Title/title_num.gsa";
const char kDigits2[] = "Res/UIRes/AchieveUI/Title/title_num2.gsa";

class TitleEffectsTest : public TitleHostTest
{
protected:
    // Counts every creation of one effect file, including effects removed later.
    int CreatedCount(const char* szFile) const
    {
        return static_cast<int>(std::count(host.effectMgr.created.begin(), host.effectMgr.created.end(), szFile));
    }
    // The last effect of that file shown on the screen.
    const SimEffectMgr::Shown* ShownFile(const char* szFile) const
    {
        // Later entries overwrite earlier ones, so a file shown twice yields its newest showing.
        const SimEffectMgr::Shown* pFound = nullptr;
        for (const auto& shown : host.effectMgr.shown)
            if (shown.strFile == szFile)
                pFound = &shown;
        return pFound;
    }
    std::vector<int> PictureResources() const
    {
        std::vector<int> ids;
        for (const auto& picture : host.objFactory.pictures)
            ids.push_back(picture.nResourceId);
        return ids;
    }
};

TEST_F(TitleEffectsTest, TheFirstTitleRaisingTheLevelShowsThePopupAndTheLevelUpEffectsOnce)
{
    AddTitle({.nId = 7, .nCategory = 2, .nPoints = 25, .szName = "Seven", .attrs = {{{5, 10}, {0, 0}, {0, 0}}}, .szSecond = "Two"});
    // Levels 3 to 5 each add to type 6, while level 6 only supplies the next threshold.
    AddLevel(3, 0, {{{6, 30}, {0, 0}, {0, 0}}});
    AddLevel(4, 0, {{{6, 40}, {0, 0}, {0, 0}}});
    AddLevel(5, 0, {{{6, 50}, {0, 0}, {0, 0}}});
    AddLevel(6, 1200);
    Load();
    // The list sets level 3, so level 3's 30 is already summed before the gain.
    FullList(0, {}, 3);
    host.recorder.Clear();

    // Jumping from 3 to 5 adds level 5's 50 but not level 4's 40, giving 30 + 50 = 80.
    Gain(7, 100, 5);
    EXPECT_EQ(Tab().LevelAttr().Sum(6), 80);  // level 3 and only level 5 added
    EXPECT_EQ(Tab().GetLevel(), 5);
    // Catalogue count 0 now holds level 6's threshold of 1200.
    EXPECT_EQ(Tab().Catalogue().GetCount(0), 1200);
    EXPECT_EQ(CreatedCount(kCharacterEffect), 1);
    ASSERT_EQ(host.actorAttach.attaches.size(), 1u);
    EXPECT_EQ(host.actorAttach.attaches[0].strFile, kCharacterEffect);
    EXPECT_EQ(host.actorAttach.attaches[0].nAttachPoint, 12);
    EXPECT_EQ(host.actorMgr.mainActor.model.queries, (std::vector<std::array<int, 4>>{{3, 0, 1, 0}}));
    ASSERT_NE(ShownFile(kLevelUpEffect), nullptr);
    // The level-up effect stands at 512, 250 on the screen.
    EXPECT_EQ(ShownFile(kLevelUpEffect)->nX, 512);
    EXPECT_EQ(ShownFile(kLevelUpEffect)->nY, 250);

    const std::vector<int> ids = UIIds();
    const auto it245 = std::find(ids.begin(), ids.end(), 245);
    ASSERT_NE(it245, ids.end());
    // UI event 243 is fired after 245.
    EXPECT_NE(std::find(it245, ids.end(), 243), ids.end());
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 108);
    // The one 108 message sent starts with the little-endian ints 2 and 7, and 7 is the title just
    // gained.
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 8), "02 00 00 00 07 00 00 00");

    EXPECT_EQ(ShownFile(kPopupEffect), nullptr);  // placed by the popup widget's first draw
    // The first draw shows the popup at the current width; the second draw, after the width drops
    // to 800, moves it.
    host.Draw(1225, 0);
    host.screen.nWidth = 800;
    host.Draw(1225, 0);
    ASSERT_NE(ShownFile(kPopupEffect), nullptr);
    // Only two effects are shown in all, the level-up and one popup, so the second draw moved the
    // popup rather than showing it again.
    EXPECT_EQ(host.effectMgr.shown.size(), 2u);
    // At width 800 x is 415, while the next test sees 527 at the default width, so x comes from
    // the screen size at each draw.
    EXPECT_EQ(ShownFile(kPopupEffect)->nX, 415);  // it follows the screen
    EXPECT_EQ(ShownFile(kPopupEffect)->nY, 513);
    // Event 246 carries the name, the popup attribute text, the second text and the points.
    EXPECT_EQ(Fired(246), std::vector<std::string>{"'Seven','生命+10 ','Two',25"});

    // Marking the effect finished lets the next frame remove it.
    host.effectMgr.effects.back().bFinished = true;  // the level-up effect was made last
    host.Frames(1, 16);
    EXPECT_TRUE(ShownFile(kLevelUpEffect)->bRemoved);

    AddTitle({.nId = 8, .nCategory = 2});
    // Title 8 arrives at the level already held, so no new character effect is created and the
    // type-6 sum stays 80.
    Gain(8, 200, 5);  // the level stays: no level-up effects
    EXPECT_EQ(CreatedCount(kCharacterEffect), 1);
    EXPECT_EQ(Tab().LevelAttr().Sum(6), 80);
}

TEST_F(TitleEffectsTest, ThePopupIsPlacedOnTheFirstDrawOfEachNewTitle)
{
    AddTitle({.nId = 7, .nCategory = 2});
    AddTitle({.nId = 8, .nCategory = 2});
    Load();
    Gain(7, 100, 0);
    host.Draw(1225, 0);
    // Allowing a new popup lets the second gain replace the first.
    host.CallLua("lua_Title_AllowNewTitlePopup");
    Gain(8, 200, 0);  // the first popup is removed; the new one waits for its draw
    // The second gain removes the first popup and sets the stored handle to -1 until a draw places
    // the new one.
    EXPECT_TRUE(host.effectMgr.ShownAs(1)->bRemoved);
    EXPECT_EQ(Tab().Display().GetNewTitleEffectHandle(), -1);
    host.Draw(1225, 0);
    ASSERT_EQ(host.effectMgr.OnScreen().size(), 1u);
    // Only the new popup is on screen, at 527, 513 for the default width.
    EXPECT_EQ(host.effectMgr.OnScreen()[0].nX, 527);
    EXPECT_EQ(host.effectMgr.OnScreen()[0].nY, 513);
    EXPECT_EQ(Fired(246).size(), 2u);
}

// The script hears of each gained title once, whether or not its popup effect
// plays; a refused play is tried again, and only a playing effect is moved.
TEST_F(TitleEffectsTest, APopupWhoseEffectWillNotPlayIsAnnouncedOnceAndNeverMoved)
{
    AddTitle({.nId = 7, .nCategory = 2, .szName = "Seven"});
    AddTitle({.nId = 8, .nCategory = 2, .szName = "Eight"});
    Load();
    std::vector<std::string> moves;
    host.recorder.drawSink = [&](const std::string& strLine) {
        if (strLine.starts_with("draw MoveEffect "))
            moves.push_back(strLine);
    };
    // Marking the popup file unplayable makes each play attempt fail.
    host.effectMgr.unplayable.insert(kPopupEffect);
    Gain(7, 100, 0);
    for (int i = 0; i < 4; ++i)
        host.Draw(1225, 0);
    // Four refused draws still announce the title only once, and nothing is moved.
    EXPECT_EQ(Fired(246).size(), 1u);
    EXPECT_TRUE(moves.empty());

    host.effectMgr.unplayable.clear();
    host.Draw(1225, 0);  // plays now, and is placed
    EXPECT_EQ(Fired(246).size(), 1u);
    // Once the file plays, one draw plays it and moves it once, without a second announcement.
    EXPECT_EQ(moves, std::vector<std::string>{"draw MoveEffect 1 527,513"});

    host.CallLua("lua_Title_AllowNewTitlePopup");
    host.effectMgr.unplayable.insert(kPopupEffect);
    Gain(8, 200, 0);
    // A refused popup for the second title is still announced, so event 246 holds one entry per
    // title in gain order, and the move count stays at one.
    host.Draw(1225, 0);
    host.Draw(1225, 0);
    host.recorder.drawSink = nullptr;
    const std::vector<std::string> fired = Fired(246);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_TRUE(fired[0].starts_with("'Seven',"));
    EXPECT_TRUE(fired[1].starts_with("'Eight',"));
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(TitleEffectsTest, WithoutAModelObjectOnlyTheCharacterEffectIsSkipped)
{
    // A main actor without a model drops the attach but keeps the level-up effect.
    host.actorMgr.mainActor.bHasModel = false;
    AddTitle({.nId = 7, .nCategory = 2});
    AddLevel(1, 0);
    Load();
    Gain(7, 100, 1);
    EXPECT_TRUE(host.actorAttach.attaches.empty());
    EXPECT_NE(ShownFile(kLevelUpEffect), nullptr);
}

TEST_F(TitleEffectsTest, WithoutTheScreenOrTheMainActorTheEffectsAreSkipped)
{
    // With the Screen module hidden, no effect is shown or created, yet the level still becomes 1.
    host.manager.HideHostModule("Screen");
    AddTitle({.nId = 7, .nCategory = 2});
    AddLevel(1, 0);
    Load();
    Gain(7, 100, 1);
    host.Draw(1225, 0);
    EXPECT_TRUE(host.effectMgr.shown.empty());
    EXPECT_EQ(CreatedCount(kCharacterEffect), 0);
    EXPECT_EQ(Tab().GetLevel(), 1);
}

TEST_F(TitleEffectsTest, TitlePicturesAreSharedByPictureIdAndFreedAtRelease)
{
    // Titles 7 and 3 share picture 31, and title 9's picture id is 0x10044.
    AddTitle({.nId = 7, .nCategory = 2, .nPicture = 31});
    AddTitle({.nId = 3, .nCategory = 2, .nPicture = 31});
    AddTitle({.nId = 5, .nCategory = 2, .nPicture = 77});
    AddTitle({.nId = 9, .nCategory = 3, .nPicture = 0x10044});
    IModule* pModule = Load();
    FullList(7, {{3, 100}, {7, 50}});
    host.CallLua("lua_Title_SelectCategory", {2});
    // Title 9 is the newest, so the popup cell shows it even though category 2 is selected.
    Gain(9, 300, 0);  // the newest title stands in another category

    host.objFactory.bCanCreate = false;
    host.Draw(1221, 0);
    // A failed creation is not remembered, so the next draw tries again.
    EXPECT_TRUE(host.objFactory.pictures.empty());  // not cached: the next draw tries again
    host.objFactory.bCanCreate = true;
    // Resources are 0xCA0000 plus a number: 31 for the picture cells 0 and 1 share, 25000 for the
    // cell of unowned title 5, and 0x44 for picture 0x10044 in the popup cell -1.
    for (int nCell : {0, 1, 2, -1})
        host.Draw(1221, nCell);
    // cells 0 and 1 are the owned 7 and 3; cell 2 (title 5, not owned) the default; -1 the popup's newest title
    EXPECT_EQ(PictureResources(), (std::vector<int>{0xCA0000 + 31, 0xCA0000 + 25000, 0xCA0000 + 0x44}));
    // The shared picture object draws both cell 0 and cell 1.
    EXPECT_EQ(host.objFactory.pictures[0].drawnCells, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.objFactory.pictures[2].drawnCells, std::vector<int>{-1});
    EXPECT_EQ(host.objFactory.pictures[0].drawArgs[0], (std::array<int, 3>{1, 0, -1}));
    // Four cells need only three TitlePicture objects, because titles 7 and 3 reuse one.
    EXPECT_EQ(host.objFactory.createdTypes, std::vector<std::string>(3, "TitlePicture"));

    host.Release(pModule);
    std::vector<int> destroyed = host.objFactory.destroyed;
    std::sort(destroyed.begin(), destroyed.end());
    // Release destroys all three pictures; they are sorted here because the order is not checked.
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

TEST_F(TitleEffectsTest, DigitStripsDrawCentredOnlyInABoxOfTwoSizes)
{
    // The main strip is 187 pixels wide in 11 frames, so each digit is 17 wide. The second strip
    // has 10 frames and therefore no slash frame.
    host.images.sizes[kDigits] = {187, 20};
    host.images.frameCounts[kDigits] = 11;
    host.images.frameCounts[kDigits2] = 10;  // no slash frame
    Load();
    CTitleTabDisplay& display = Tab().Display();
    // Before LoadDigitImages runs, nothing is drawn.
    display.DrawNumber(100, 30, 10, 5, "12/30", 5, 0, false, 0);  // no strips yet
    EXPECT_TRUE(host.images.draws.empty());
    display.LoadDigitImages();
    display.LoadDigitImages();
    // A second load adds no images.
    EXPECT_EQ(host.images.Images().size(), 2u);

    // In a 100 by 30 box, five 17-wide digits of a 20-high strip start at x = 10 + (100 - 85) / 2
    // = 17 and y = 5 + (30 - 20) / 2 = 10. If either box size is 0, drawing starts at the given
    // 10, 5. The slash draws frame 10.
    const struct { int nBoxWidth, nBoxHeight, nStrip; const char* szText; std::vector<std::array<int, 3>> draws; } kCases[] = {
        {100, 30, 0, "12/30", {{17, 10, 1}, {34, 10, 2}, {51, 10, 10}, {68, 10, 3}, {85, 10, 0}}},
        {100, 0, 0, "12/30", {{10, 5, 1}, {27, 5, 2}, {44, 5, 10}, {61, 5, 3}, {78, 5, 0}}},
        {0, 30, 0, "1x2", {{10, 5, 1}, {27, 5, 2}}},          // a character outside the map does not advance
        {0, 0, 1, "4/5", {{10, 5, 4}, {27, 5, 5}}},           // a frame beyond the strip neither
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        host.images.draws.clear();
        display.DrawNumber(c.nBoxWidth, c.nBoxHeight, 10, 5, c.szText, static_cast<int>(strlen(c.szText)), c.nStrip, false, 0);
        std::vector<std::array<int, 3>> draws;
        for (const ImageDraw& draw : host.images.draws)
            draws.push_back({draw.nX, draw.nY, draw.nFrame});
        EXPECT_EQ(draws, c.draws);
    }

    host.images.draws.clear();
    // Strip 1 with a tint draws from the second image, blended in the given colour.
    display.DrawNumber(0, 0, 0, 0, "7", 1, 1, true, 0xFF00FF00);
    ASSERT_EQ(host.images.draws.size(), 1u);
    EXPECT_EQ(host.images.draws[0].strPath, kDigits2);
    EXPECT_TRUE(host.images.draws[0].bTinted);
    EXPECT_TRUE(host.images.draws[0].bBlending);
    EXPECT_EQ(host.images.draws[0].uColor, 0xFF00FF00u);
    // Blending is set for that draw only, and the image is left without it.
    EXPECT_FALSE(static_cast<SimImage&>(*host.images.Images()[1]).bBlending);
}

// Reads profile.log and keeps each line from after its first space.
std::vector<std::string> ProfileLines()
{
    std::vector<std::string> lines;
    std::ifstream file("profile.log");
    for (std::string strLine; std::getline(file, strLine);)
        lines.push_back(strLine.substr(strLine.find(' ') + 1));
    return lines;
}

TEST_F(TitleEffectsTest, DrawingOpensTheProfilingScopesOfTheTitleTabOnlyForItsWidgets)
{
    // Creating EnableProfile turns profiling on for the module loaded next.
    std::ofstream("EnableProfile") << "";
    Load();
    host.Draw(1221, 0);
    host.Draw(1225, 0);
    stCellDrawCtx cell{};
    cell.nWidgetId = 1502;
    // A direct call for widget 1502 and a call with no context both return 0 and open no scope.
    EXPECT_EQ(CVelmark::OnDrawItem(&cell, nullptr, 0, 0), 0);
    EXPECT_EQ(CVelmark::OnDrawItem(nullptr, nullptr, 0, 0), 0);
    // Draw 1221 opens the picture scope and draw 1225 the display scope, each nested inside the
    // tab's scope.
    EXPECT_EQ(ProfileLines(), (std::vector<std::string>{
        "Begin CVelmark::m_TitleTab.OnDrawItem", "Begin CTitle::OnDraw_TITLEPIC", "End CTitle::OnDraw_TITLEPIC",
        "End CVelmark::m_TitleTab.OnDrawItem",
        "Begin CVelmark::m_TitleTab.OnDrawItem", "Begin CTitleTabDisplay::OnDrawItem", "End CTitleTabDisplay::OnDrawItem",
        "End CVelmark::m_TitleTab.OnDrawItem"}));
}

}  // namespace
