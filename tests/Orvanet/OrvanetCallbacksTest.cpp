/*
 * Checks the module's UI callbacks against a simulated host: drawing the icon slot and its count
 * badge, tooltips, the item icon cache, answers to message boxes and number inputs, and callback
 * registration. SetUp gives the three badge images a 16 x 12 size, then loads and initialises the
 * module, clears the recorder and places the slot's window at (10, 20) with a 40 x 40 size.
 * SetSlot writes the slot's properties before each draw or tip. The tests then read back what the
 * host recorded: image draws, texts, item objects, sent lines and callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/UIContexts.h"
#include "HostTest.h"

namespace {

constexpr int kIconSlot = 1586;

class OrvanetCallbacksTest : public HostTest
{
protected:
    void SetUp() override
    {
        // The sizes are set before the module loads, so the badge placement checked below is
        // computed from 16 x 12.
        for (const char* szBadge : {"res/uires/PWorld/BadgeOneDigit.gsa", "res/uires/PWorld/BadgeTwoDigits.gsa",
                                    "res/uires/PWorld/BadgeMoreDigits.gsa"})
            host.images.sizes[szBadge] = {16, 12};
        LoadAndInit(&CreateOrvanet, "Orvanet");
        // Records made while loading are dropped, so each test sees only what it triggers itself.
        host.recorder.Clear();
        SimWindow& window = host.WidgetWindow(kIconSlot);
        window.rect = {10, 20, 40, 40};
    }
    // The icon slot's window properties: item id, count and badge flag.
    void SetSlot(double dItemId, double dCount, double dBadge)
    {
        SimWindow& window = host.WidgetWindow(kIconSlot);
        // Each entry repeats its key as the stUIVar's first field; the values are doubles, the
        // script's number type.
        window.vars[304] = stUIVar{304, 0, dItemId, ""};
        window.vars[303] = stUIVar{303, 0, dCount, ""};
        window.vars[302] = stUIVar{302, 0, dBadge, ""};
    }
};

TEST_F(OrvanetCallbacksTest, TheCountBadgeSitsInTheCellCornerOnTheImageForItsDigits)
{
    // -3 has two characters yet takes the image for three or more digits, so a negative count
    // falls to the last image.
    const struct { int nCount; const char* szImage; const char* szText; } kCases[] = {
        {5, "res/uires/PWorld/BadgeOneDigit.gsa", "5"},
        {42, "res/uires/PWorld/BadgeTwoDigits.gsa", "42"},
        {100, "res/uires/PWorld/BadgeMoreDigits.gsa", "100"},
        {-3, "res/uires/PWorld/BadgeMoreDigits.gsa", "-3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCount);
        // Cleared for each case, so index 0 is this case's draw.
        host.images.draws.clear();
        host.display.texts.clear();
        SetSlot(77, c.nCount, 0);
        // 1 means the widget is handled; a widget the module does not own returns 0, as 4444 does
        // further down.
        EXPECT_EQ(host.Draw(kIconSlot, 0), 1);
        ASSERT_EQ(host.images.draws.size(), 1u);
        EXPECT_EQ(host.images.draws[0].strPath, c.szImage);
        // 16 x 12 badge, 2 pixels inside the bottom-right corner of (10, 20, 40, 40)
        EXPECT_EQ(host.images.draws[0].nX, 32);
        // Traced: x = 10 + 40 - 2 - 16 = 32 and y = 20 + 40 - 2 - 12 = 46.
        EXPECT_EQ(host.images.draws[0].nY, 46);
        ASSERT_EQ(host.display.texts.size(), 1u);
        EXPECT_EQ(host.display.texts[0].strText, c.szText);
        EXPECT_EQ(host.display.texts[0].uColor, 0xFFFFFFFFu);
    }
}

TEST_F(OrvanetCallbacksTest, TheIconSlotDrawsABadgeOnlyForACountOrTheFlag)
{
    // Item id 0 counts as no item: no item object is fetched, although a count and the flag are
    // set.
    SetSlot(0, 5, 1);
    host.Draw(kIconSlot, 0);
    EXPECT_TRUE(host.itemLogic.objects.empty());

    // A real item with count 0 and no flag draws its icon once and no badge image.
    SetSlot(77, 0, 0);
    host.Draw(kIconSlot, 0);
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);
    EXPECT_TRUE(host.images.draws.empty());

    // The flag alone forces a badge, which then shows the count 0.
    SetSlot(77, 0, 1);
    host.Draw(kIconSlot, 0);
    EXPECT_EQ(host.display.texts.at(0).strText, "0");

    host.images.draws.clear();
    // The cached object is reused; once it reports no icon, no badge is drawn even with count 9
    // and the flag.
    host.itemLogic.objects[0].bHasIcon = false;
    SetSlot(77, 9, 1);
    host.Draw(kIconSlot, 0);
    EXPECT_TRUE(host.images.draws.empty());
}

// The properties are the script's numbers: beyond the int range they stop at
// its ends, and NaN counts as no item.
TEST_F(OrvanetCallbacksTest, IconSlotPropertiesOutsideTheIntRangeAreClamped)
{
    // 1e12 clamps to 2147483647, and -1e12 clamps to -2147483648.
    SetSlot(1e12, -1e12, 0);
    EXPECT_EQ(host.Draw(kIconSlot, 0), 1);
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 2147483647);
    ASSERT_EQ(host.display.texts.size(), 1u);
    EXPECT_EQ(host.display.texts[0].strText, "-2147483648");

    // NaN as the item id gives an empty tip and creates no second item object.
    SetSlot(std::nan(""), 3, 1);
    host.Draw(kIconSlot, 0);
    EXPECT_EQ(host.Tip(kIconSlot, 0), "");
    EXPECT_EQ(host.itemLogic.objects.size(), 1u);
}

TEST_F(OrvanetCallbacksTest, TheIconCacheHoldsTwoHundredItemsAndKeepsAskedOnesAlive)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    // Items 1 to 200 fill the cache, and 201 gets nullptr while every entry is still fresh.
    for (int nItem = 1; nItem <= 200; ++nItem)
        ASSERT_NE(pCore->GetIconItem(nItem), nullptr);
    EXPECT_EQ(pCore->GetIconItem(201), nullptr);
    // Each call runs one frame of 30000 ms. Asking for item 1 halfway gives it another minute,
    // while item 2 reaches a full minute without being asked for.
    host.Frames(1, 30000);
    EXPECT_NE(pCore->GetIconItem(1), nullptr);  // another minute for item 1
    host.Frames(1, 30000);
    // objects[0] is item 1, which is kept; objects[1] is item 2, released once, which frees room
    // for item 201.
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 0);
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
    EXPECT_NE(pCore->GetIconItem(201), nullptr);
}

TEST_F(OrvanetCallbacksTest, TipsComeFromTheOwnerOfTheWidget)
{
    SetSlot(77, 1, 0);
    // The slot's tip comes from the item logic and is recorded with the widget id and the
    // argument.
    EXPECT_EQ(host.Tip(kIconSlot, 0), "item 77");
    EXPECT_EQ(host.recorder.lines.back(), "slottip 1586 0 item 77");
    // Widget 1207 answers with its own text followed by a count, 0 here.
    EXPECT_EQ(host.Tip(1207, 0), "\xd4\xdd\xce\xde\xc6\xc0\xbc\xdb\xb4\xce\xca\xfd\xa3\xba" "0");
    // 4444 belongs to none of the module's callbacks, so the tip is empty and the draw result is
    // 0.
    EXPECT_EQ(host.Tip(4444, 0), "");
    EXPECT_EQ(host.Draw(4444, 0), 0);
}

TEST_F(OrvanetCallbacksTest, ATipTextFillsAtMost4095CharactersOfItsField)
{
    SetSlot(77, 1, 0);
    // Creates the object for item 77 so that its tip text can be set to 5000 characters.
    COrvanet::GetSingletonPtr()->GetIconItem(77);
    host.itemLogic.objects[0].strTip = std::string(5000, 'x');
    auto pTip = std::make_unique<stSlotTipCtx>();
    // The field is prefilled with 'y', so the comparison proves that a terminator is written right
    // after the 4095 copied characters.
    std::memset(pTip->szTip, 'y', sizeof(pTip->szTip));
    pTip->nWidgetId = kIconSlot;
    EXPECT_EQ(COrvanet::GetSlotTip(pTip.get(), &host.WidgetWindow(kIconSlot), 0, 0), 1);
    EXPECT_EQ(std::string(pTip->szTip), std::string(4095, 'x'));
}

TEST_F(OrvanetCallbacksTest, HasTipAnswersForItsOwnWidgetsWithoutAskingMembers)
{
    for (int nWidget : {1207, 1581, 1583, 1586, 1688}) {
        stSlotTipCtx tip{};
        tip.nWidgetId = nWidget;
        // Kind 10 is the has-tip query; each of the five owned widgets answers 1 and sets bHasTip.
        EXPECT_EQ(host.gameUI.InvokeCallback(10, nWidget, &tip, nullptr), 1);
        EXPECT_EQ(tip.bHasTip, 1);
    }
    stSlotTipCtx other{};
    other.nWidgetId = 1600;
    // A widget the module does not own is left untouched, with result 0.
    EXPECT_EQ(host.gameUI.InvokeCallback(10, 1600, &other, nullptr), 0);
    EXPECT_EQ(other.bHasTip, 0);
}

TEST_F(OrvanetCallbacksTest, ConfirmingBox35AsksToUseThePVPItem)
{
    // A first field of 1 accepts box 35, and the answer sends one message 49.
    stMsgBoxAnswerCtx answer{1, 1, 35, 0x10c, 0x1234};
    EXPECT_EQ(host.gameUI.InvokeCallback(33, 0, &answer, nullptr), 1);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"49 0e 34 01 ff 0c 01"});

    host.recorder.Clear();
    // A declined answer (first field 0) and an accepted answer to box 36 both return 0 and send
    // nothing.
    stMsgBoxAnswerCtx declined{0, 1, 35, 1, 2};
    EXPECT_EQ(host.gameUI.InvokeCallback(33, 0, &declined, nullptr), 0);
    stMsgBoxAnswerCtx otherBox{1, 1, 36, 1, 2};
    EXPECT_EQ(host.gameUI.InvokeCallback(33, 0, &otherBox, nullptr), 0);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(OrvanetCallbacksTest, CallsWithoutAContextAreTolerated)
{
    // With no context, each entry point returns without reading one: item click and slot tip
    // answer 1, the others 0.
    EXPECT_EQ(COrvanet::OnItemClick(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(COrvanet::GetSlotTip(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(COrvanet::HasSlotTip(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(COrvanet::OnDrawDialog(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(COrvanet::OnCustomControl(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(COrvanet::OnMsgBoxAnswer(nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(COrvanet::OnNumberInput(nullptr, nullptr, 0, 0), 0);
    stCellDrawCtx cell{};
    cell.nWidgetId = kIconSlot;
    // A drawing context without a window still returns 1.
    EXPECT_EQ(COrvanet::GetSingletonPtr()->DrawIconSlot(&cell, nullptr), 1);
}

TEST_F(OrvanetCallbacksTest, CallbacksAreRegisteredForTheirWidgetsAndDroppedAtRelease)
{
    // HasCallback takes the callback kind and the widget; kind 33 is registered under widget 0,
    // the id the message-box answers above are invoked with.
    EXPECT_TRUE(host.gameUI.HasCallback(17, kIconSlot));
    EXPECT_TRUE(host.gameUI.HasCallback(17, 1944));
    EXPECT_TRUE(host.gameUI.HasCallback(22, 116));
    EXPECT_TRUE(host.gameUI.HasCallback(15, 68));
    EXPECT_TRUE(host.gameUI.HasCallback(33, 0));
    // ReleaseAll must unregister every callback the module added.
    host.ReleaseAll();
    EXPECT_TRUE(host.gameUI.Callbacks().empty());
}

TEST_F(OrvanetCallbacksTest, TheBrickDigsWidgetsReachTheBrickDig)
{
    for (int nWidget : {1944, 1945, 1946}) {
        SCOPED_TRACE(nWidget);
        // Each brick dig widget is drawn and reported as handled.
        EXPECT_EQ(host.Draw(nWidget, 0), 1);
    }
    // Kind 34 is the number input, and its last field names the widget; only 1944 is taken.
    stNumberInputCtx input{3, 1944, 1, 1944};
    EXPECT_EQ(host.gameUI.InvokeCallback(34, 0, &input, nullptr), 1);
    stNumberInputCtx otherWidget{3, 1944, 1, 1581};
    EXPECT_EQ(host.gameUI.InvokeCallback(34, 0, &otherWidget, nullptr), 0);
}

}  // namespace
