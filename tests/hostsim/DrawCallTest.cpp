/*
 * Checks the draw lines the simulated host prints for display, image, item, figure, title and
 * effect calls. LinesShownBy runs each draw three times: with no sink, with a sink on a quiet
 * host, and with a sink on a normal host. It returns only the last run's lines, so each test
 * checks both when lines appear and what they hold. Image state (scale, centre, rotation, blend,
 * grey) and display state (rotation, centre) are appended to a line in a fixed order, and masks
 * print as lines of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "HostTest.h"
#include "IEffectMgr.h"
#include "IObjectFactory.h"
#include "hostsim/ScenarioApi.h"

namespace {

class DrawCallTest : public HostTest
{
protected:
    // The lines the draw shows when asked: none without a draw sink or while
    // the host is quiet, so each draw is made three times.
    std::vector<std::string> LinesShownBy(const std::function<void()>& draw)
    {
        std::vector<std::string> shown;
        // First run: there is no sink, so nothing this draw makes can reach shown.
        host.recorder.drawSink = nullptr;
        draw();
        host.recorder.drawSink = [&](const std::string& strLine) { shown.push_back(strLine); };
        // Second run: a sink is set but the host is quiet, so shown must stay empty, as checked
        // just below.
        host.recorder.quiet = true;
        draw();
        EXPECT_TRUE(shown.empty());
        // Third run: only these lines are returned. A draw's side effects therefore happen three
        // times per call, and the mask test relies on each run being balanced.
        host.recorder.quiet = false;
        draw();
        // Cleared again because the lambda holds shown by reference, and shown ends when this
        // function returns.
        host.recorder.drawSink = nullptr;
        return shown;
    }

    // Each call makes a new image in its default state. Making it adds an image line to the
    // transcript, which the first test checks at its end.
    IImage* Brick() { return host.images.Create(&host.display, "ui/brick.gsa"); }
};

// A draw line names the call, then the image's path or the text, the
// position and the other arguments as the call takes them; a quiet host and a
// host not asked for them make none.
TEST_F(DrawCallTest, EveryDrawingCallGivesADrawLineWithItsArgumentsInCallOrderWhenAsked)
{
    // Made before the cases, so its image line is the only line the transcript gets.
    IImage* pImage = Brick();
    ASSERT_NE(pImage, nullptr);
    const struct
    {
        std::function<void()> draw;
        const char* szLine;
    } kCases[] = {
        {[&] { pImage->Draw(65, -50, 2); }, "draw Draw ui/brick.gsa 65,-50 2"},
        {[&] { pImage->DrawTinted(1, 2, 0x80ff0000, 3); }, "draw DrawTinted ui/brick.gsa 1,2 0x80ff0000 3"},
        {[&] { pImage->DrawEx(4, 5, 6, 7, 0xff00ff00); }, "draw DrawEx ui/brick.gsa 4,5 6 7 0xff00ff00"},
        {[&] { host.display.DrawText(10, 20, 170, 14, "Lv 3 ok", 12, 1, 0xffffffff, 4); },
         "draw DrawText \"Lv 3 ok\" 10,20 170 14 12 1 0xffffffff 4"},
        {[&] { host.display.FillRect(3, 4, 30, 40, 0x0000000a); }, "draw FillRect 3,4 30 40 0x0000000a"},
        {[&] { host.display.DrawLine(1, 2, 300, 400, 0xff123456); }, "draw DrawLine 1,2 300,400 0xff123456"},
        {[&] { host.display.DrawImageFile("fx/star.gsa", 7, 8, 9, 0xffffff00, 2); },
         "draw DrawImageFile fx/star.gsa 7,8 9 0xffffff00 2"},
        {[&] { host.display.Operation71(1); }, "draw DisplayOp 71 1"},
    };
    // Each case must give exactly one line, with its numbers printed as passed: colours as eight
    // hex digits and positions as x,y.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(LinesShownBy(c.draw), std::vector<std::string>{c.szLine});
    }
    // the transcript itself holds no draw
    EXPECT_EQ(host.recorder.lines, std::vector<std::string>{"image ui/brick.gsa"});
}

// A scenario's picture is the host's own: no image line when it is made, but
// its draws are printed as the modules' images' are.
TEST_F(DrawCallTest, AHostsOwnPictureIsDrawnLikeTheModulesImages)
{
    // Registers the Lua host table so that the scenario call host.picture can run; GetPicture then
    // finds that picture by its id, 42.
    RegisterScenarioApi(host);
    ASSERT_TRUE(host.RunLua("host.picture(42, 'head42.gsa')"));
    IImage* pPicture = host.itemLogic.GetPicture(0, 42, false);
    ASSERT_NE(pPicture, nullptr);
    pPicture->SetScale(0.5f);
    // The scale set just above is appended as scale=0.5, the same way as on a module's image.
    EXPECT_EQ(LinesShownBy([&] { pPicture->Draw(3, 4, 0); }), std::vector<std::string>{"draw Draw head42.gsa 3,4 0 scale=0.5"});
    // Making the picture through the scenario left no line in the transcript at all.
    EXPECT_TRUE(host.recorder.lines.empty());
}

// Item views, figures, title pictures and effects print like the display's
// draws: the call, the object (an owner-drawn cell as its box), the arguments.
TEST_F(DrawCallTest, HostObjectsDrawsGiveALineWithTheObjectAndTheCallsArguments)
{
    // Item 7005 gives both the icon and, through its first template, the picture; the draws of
    // both name item 7005.
    IItemObject* pItem = host.itemLogic.CreateItemObject(7005);
    ASSERT_NE(pItem, nullptr);
    IItemIcon* pIcon = pItem->GetIcon();
    IItemPicture* pPicture = pItem->GetTemplate(0)->GetPicture();
    IAvatar* pFigure = host.manager.CreateObject("UIPicture");
    ITitlePicture* pTitle = FactoryObjectFace<ITitlePicture>(host.objFactory.Create("TitlePicture"));
    IEffect* pEffect = host.effectMgr.CreateEffect("TX60_31071.eff", 0, 1, 0, 0.0f, 100);
    ASSERT_TRUE(pIcon && pPicture && pFigure && pTitle && pEffect);
    // The cell prints as its rect, 10,20 36 40, in place of an object's position; a null cell
    // prints as null.
    stCellDrawCtx cell{};
    cell.rect = {10, 20, 36, 40};
    cell.nCellIndex = 3;
    const struct
    {
        std::function<void()> draw;
        const char* szLine;
    } kCases[] = {
        {[&] { pIcon->DrawIcon(&cell, 0, 5, 1583, 1, 0, 0, -2); }, "draw DrawIcon item 7005 10,20 36 40 0 5 1583 1 0 0 -2"},
        {[&] { pIcon->DrawIcon(nullptr, 0, 0, 0, 0, 0, 0, 0); }, "draw DrawIcon item 7005 null 0 0 0 0 0 0 0"},
        {[&] { pPicture->Operation12(-1.0f); }, "draw ItemPictureOp 12 item 7005 -1"},
        {[&] { pFigure->SetModel(0xCA0007); }, "draw SetModel figure 1 13238279"},
        {[&] { pFigure->SetPosition(200, -320); }, "draw SetPosition figure 1 200,-320"},
        {[&] { pFigure->DrawFrame(0, -1, 3, 2, 90.5f); }, "draw DrawFrame figure 1 0 -1 3 2 90.5"},
        {[&] { pFigure->ResetLook(); }, "draw ResetLook figure 1"},
        {[&] { pFigure->SetState(2); }, "draw SetState figure 1 2"},
        {[&] { pFigure->SetLook(1, -2); }, "draw SetLook figure 1 1 -2"},
        {[&] { pFigure->AddEquip(7001, 2, 1, -3); }, "draw AddEquip figure 1 7001 2 1 -3"},
        {[&] { pFigure->SetShowFlags(1, 0, 1); }, "draw SetShowFlags figure 1 1 0 1"},
        {[&] { pFigure->SetDirection(22.5f); }, "draw SetDirection figure 1 22.5"},
        {[&] { pTitle->SetResource(13238279); }, "draw SetResource title 1 13238279"},
        {[&] { pTitle->DrawCell(&cell, 1, 0, -1); }, "draw DrawCell title 1 10,20 36 40 1 0 -1"},
        {[&] { host.effectMgr.PlayEffect(pEffect, 527, 513, 0); }, "draw PlayEffect TX60_31071.eff 527,513 0"},
        {[&] { host.effectMgr.PlayEffect(nullptr, 0, 0, 1); }, "draw PlayEffect null 0,0 1"},
        {[&] { host.effectMgr.MoveEffect(2, 17, -3); }, "draw MoveEffect 2 17,-3"},
    };
    // Objects print by kind and number (item 7005, figure 1, title 1). SetModel's 0xCA0007 prints
    // in decimal: 202 × 65536 + 7 = 13238279.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(LinesShownBy(c.draw), std::vector<std::string>{c.szLine});
    }
    // a step of the figure's animation decides nothing it shows
    EXPECT_TRUE(LinesShownBy([&] { pFigure->Tick(16); }).empty());
}

// What the image was set to before a draw ends its line, in one order, each
// only where it is not the default (scale 1, centre 0,0, rotation 0, no
// blending, in colour); numbers to six significant digits.
TEST_F(DrawCallTest, AnImageDrawEndsWithTheStateThatDiffersFromTheDefault)
{
    // The combined case sets blend, rotation, centre and scale in that order, yet the line reads
    // scale, centre, rotation, blend, so the line's order is fixed and does not follow the call
    // order. 1 + 3 × 0.04f is not exactly 1.12 in float, but at six significant digits it prints
    // as 1.12.
    const struct
    {
        std::function<void(IImage&)> set;
        const char* szState;
    } kCases[] = {
        {[](IImage&) {}, ""},
        {[](IImage& image) { image.SetScale(0.8f); }, " scale=0.8"},
        {[](IImage& image) { image.SetScale(1.0f + 3 * 0.04f); }, " scale=1.12"},
        {[](IImage& image) { image.SetCenter(16, 16); }, " centre=16,16"},
        {[](IImage& image) { image.SetCenter(0, -8); }, " centre=0,-8"},
        {[](IImage& image) { image.SetRotation(180.0f); }, " rotation=180"},
        {[](IImage& image) { image.SetBlendMode(true); }, " blend"},
        {[](IImage& image) {
             image.SetBlendMode(true);
             image.SetRotation(180.0f);
             image.SetCenter(16, 16);
             image.SetScale(0.8f);
         },
         " scale=0.8 centre=16,16 rotation=180 blend"},
        // set back before the draw: the default again
        {[](IImage& image) {
             image.SetScale(0.6f);
             image.SetCenter(5, 5);
             image.SetBlendMode(true);
             image.SetScale(1.0f);
             image.SetCenter(0, 0);
             image.SetBlendMode(false);
         },
         ""},
    };
    // Each case gets its own image from Brick, so state set in one case cannot reach the next.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szState);
        IImage* pImage = Brick();
        c.set(*pImage);
        const std::string strState = c.szState;
        // All three image draws take the same state suffix.
        EXPECT_EQ(LinesShownBy([&] { pImage->Draw(65, -50, 2); }),
                  std::vector<std::string>{"draw Draw ui/brick.gsa 65,-50 2" + strState});
        EXPECT_EQ(LinesShownBy([&] { pImage->DrawTinted(1, 2, 0x80ff0000, 3); }),
                  std::vector<std::string>{"draw DrawTinted ui/brick.gsa 1,2 0x80ff0000 3" + strState});
        EXPECT_EQ(LinesShownBy([&] { pImage->DrawEx(4, 5, 6, 7, 0xff00ff00); }),
                  std::vector<std::string>{"draw DrawEx ui/brick.gsa 4,5 6 7 0xff00ff00" + strState});
    }
}

TEST_F(DrawCallTest, AGreyImagesDrawEndsWithGreyAfterItsOtherState)
{
    IImage* pGrey = host.images.CreateGray(&host.display, "Res\\UIRes\\BossPic\\12.gsa", 100);
    ASSERT_NE(pGrey, nullptr);
    EXPECT_EQ(LinesShownBy([&] { pGrey->Draw(682, 266, 0); }),
              std::vector<std::string>{"draw Draw Res\\UIRes\\BossPic\\12.gsa 682,266 0 grey"});
    // Scale and blend set after the first draw show on the next one, and still come before grey.
    pGrey->SetScale(0.5f);
    pGrey->SetBlendMode(true);
    EXPECT_EQ(LinesShownBy([&] { pGrey->DrawTinted(682, 266, 0x40ffffff, 0); }),
              std::vector<std::string>{"draw DrawTinted Res\\UIRes\\BossPic\\12.gsa 682,266 0x40ffffff 0 scale=0.5 blend grey"});
}

// The display's rotation and its centre turn only image files; operation 71,
// whose meaning is the host's, marks no draw after it.
TEST_F(DrawCallTest, TheDisplaysDrawsEndWithTheDisplayStateTheyTake)
{
    IDisplay& display = host.display;
    // One draw of each display call. Only DrawImageFile takes the display's rotation and centre,
    // so the text state stays empty in every case.
    const auto DrawAll = [&] {
        display.DrawImageFile("icon/103.gsa", 7, 8, 0, 0xffffffff, 0);
        display.DrawText(10, 20, 170, 14, "Lv 3", 12, 0, 0xffffffff, 4);
        display.FillRect(3, 4, 30, 40, 0x80808080);
        display.DrawLine(1, 2, 300, 400, 0xff123456);
    };
    const struct
    {
        std::function<void()> set;
        const char* szFileState;
        const char* szTextState;
    } kCases[] = {
        {[] {}, "", ""},
        {[&] { display.SetRotation(9.795f); }, " rotation=9.795", ""},
        {[&] { display.SetRotationCenter(20.0f, 20.5f); }, " centre=20,20.5", ""},
        {[&] {
             display.SetRotationCenter(20.0f, 20.0f);
             display.SetRotation(-90.0f);
         },
         " centre=20,20 rotation=-90", ""},
        {[&] { display.Operation71(1); }, "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szFileState + std::string("|") + c.szTextState);
        c.set();
        EXPECT_EQ(LinesShownBy(DrawAll), (std::vector<std::string>{
                                             std::string("draw DrawImageFile icon/103.gsa 7,8 0 0xffffffff 0") + c.szFileState,
                                             std::string("draw DrawText \"Lv 3\" 10,20 170 14 12 0 0xffffffff 4") + c.szTextState,
                                             "draw FillRect 3,4 30 40 0x80808080",
                                             "draw DrawLine 1,2 300,400 0xff123456",
                                         }));
        // All cases share one display, so its centre and rotation are set back to the defaults
        // here; without this, a case would print the previous case's state.
        display.SetRotationCenter(0.0f, 0.0f);
        display.SetRotation(0.0f);
    }
}

TEST_F(DrawCallTest, MasksPrintAsLinesOfTheirOwnAroundTheDrawsTheyClip)
{
    IImage* pImage = Brick();
    // The masks nest: two BeginMask calls come before two EndMask calls, with a draw inside the
    // outer mask.
    const std::vector<std::string> lines = LinesShownBy([&] {
        host.display.BeginMask(295, 530, 40, 8);
        pImage->Draw(295, 526, 0);
        host.display.BeginMask(300, 531, 10, 2);
        host.display.EndMask();
        host.display.EndMask();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "draw BeginMask 295,530 40 8",
                         "draw Draw ui/brick.gsa 295,526 0",
                         "draw BeginMask 300,531 10 2",
                         "draw EndMask",
                         "draw EndMask",
                     }));
    // This holds only because each of the three runs in LinesShownBy ends every mask it begins.
    EXPECT_EQ(host.display.nOpenMasks, 0);
}

}  // namespace
