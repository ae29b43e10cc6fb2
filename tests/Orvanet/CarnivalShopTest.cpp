/*
 * Checks the carnival shop, ranking and head-picture widgets through the same fixture. Each test
 * sets points or sends replies, draws or fills a widget cell, answers message boxes, and then
 * reads fired events, tips, drawn texts and sent bodies. Prices come from record 34 of table 92
 * when it exists and otherwise from the two default items kItem0 and kItem1. A buy sends op 05
 * with the item id and a one-byte count, followed by op 06.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "Orvanet/CarnivalFixture.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// In buy requests their little-endian bytes appear: 20747625 as 69 95 3c 01 and 21902961 as 71 36
// 4e 01.
constexpr int kItem0 = 20747625;
constexpr int kItem1 = 21902961;

class CarnivalShopTest : public CarnivalTest
{
protected:
    // The names are set before the core loads, because SetUp calls PrepareHost before LoadAndInit.
    void PrepareHost() override
    {
        host.itemLogic.templateNames[kItem0] = "Ticket";
        host.itemLogic.templateNames[kItem1] = "Gem";
    }
    // Counts the item objects the shop has made for one item id.
    int ObjectsMadeOf(int nItemId) const
    {
        int nCount = 0;
        for (const SimItemObject& object : host.itemLogic.objects)
            nCount += object.nItemId == nItemId ? 1 : 0;
        return nCount;
    }
};

// The record keeps item 1 in its first pair and item 0 in its second.
class CarnivalShopTableTest : public CarnivalShopTest
{
protected:
    void PrepareHost() override
    {
        CarnivalShopTest::PrepareHost();
        host.itemLogic.templateNames[501] = "Scroll";
        host.itemLogic.templateNames[502] = "Horse";
        BodyBuilder record;
        // Record 34 in an 18-byte row: an id, then the pairs (502, 40) and (501, 3) as item and
        // price.
        record.U16(0, 34).I32(2, 502).I32(6, 40).I32(10, 501).I32(14, 3);
        host.resourceMgr.AddTable(92, 18).AddRecord(record.Bytes());
    }
};

TEST_F(CarnivalShopTableTest, TheItemsComeFromRecord34OfTable92)
{
    host.Draw(CCarnival::kWidgetShop, 0);
    EXPECT_EQ(FiredLines(), (Lines{"152 0, 'Scroll', 3", "152 1, 'Horse', 40"}));
    EXPECT_EQ(host.Tip(CCarnival::kWidgetShop, 1), "item 502");
}

TEST_F(CarnivalShopTest, WithoutTheRecordTheDefaultsAreSoldAndTheirIconsDrawn)
{
    // Drawing cell 1 returns 1 and fires both rows of 152, each as index, name and price.
    EXPECT_EQ(host.Draw(CCarnival::kWidgetShop, 1), 1);
    EXPECT_EQ(FiredLines(), (Lines{"152 0, 'Ticket', 1", "152 1, 'Gem', 10"}));
    host.Draw(CCarnival::kWidgetShop, 0);
    // Cells 0 and 2 make one object for kItem0 between them. Cell 2 holds no item, so its tip is
    // empty.
    host.Draw(CCarnival::kWidgetShop, 2);
    EXPECT_EQ(ObjectsMadeOf(kItem0), 1);
    EXPECT_EQ(host.itemLogic.objects.back().nIconDraws, 1);
    EXPECT_EQ(host.Tip(CCarnival::kWidgetShop, 0), "item 20747625");
    EXPECT_EQ(host.Tip(CCarnival::kWidgetShop, 2), "");
    // the view writes the tip into the tooltip context it is handed; the shop copies nothing
    SimItemObject* pItem = LastItemGivenATipContext();
    ASSERT_NE(pItem, nullptr);
    pItem->bWritesTip = false;
    EXPECT_EQ(host.Tip(CCarnival::kWidgetShop, 0), "");

    // Releasing the core releases each item object exactly once.
    host.Release(COrvanet::GetSingletonPtr());
    for (const SimItemObject& object : host.itemLogic.objects)
        EXPECT_EQ(object.nReleases, 1);
}

// An item that cannot be made leaves its cell empty and is asked for again.
TEST_F(CarnivalShopTest, AnItemThatCannotBeMadeIsAskedForAtEveryDraw)
{
    host.itemLogic.unknownItems[kItem1] = true;
    host.Draw(CCarnival::kWidgetShop, 1);
    host.Draw(CCarnival::kWidgetShop, 1);
    // Each draw fires both rows again, so two draws give four lines.
    EXPECT_EQ(FiredLines().size(), 4u);
    EXPECT_EQ(host.Tip(CCarnival::kWidgetShop, 1), "");
}

TEST_F(CarnivalShopTest, TheScriptAsksForTheCountThePointsPayFor)
{
    struct Case
    {
        int nPoints;
        const char* szCall;
        const char* szFired;  // "" for none
        const char* szTip;    // "" for none
    };
    // With 250 points, item 0 at price 1 offers 99 even though 250 would pay, and item 1 at price
    // 10 offers 250/10 = 25. With 9 points the calls only tip. A third cell or no arguments does
    // nothing, and no case sends a request.
    const Case kCases[] = {
        {250, "lua_BuyRechargeShopItem(0, 1)", "56 99,99,1581,0,1581,0, 0", ""},
        {250, "lua_BuyRechargeShopItem(1, 1)", "56 25,25,1581,0,1581,0, 1", ""},
        {9, "lua_BuyRechargeShopItem(1, 1)", "", "积分不足"},
        {9, "lua_BuyRechargeShopItem(1)", "", "积分不足"},
        {250, "lua_BuyRechargeShopItem(2, 1)", "", ""},
        {250, "lua_BuyRechargeShopItem()", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szCall);
        SetPoints(c.nPoints);
        Clear();
        ASSERT_TRUE(host.RunLua(c.szCall));
        EXPECT_EQ(FiredLines(), c.szFired[0] ? Lines{c.szFired} : Lines{});
        EXPECT_EQ(TipTexts(), c.szTip[0] ? Lines{c.szTip} : Lines{});
        EXPECT_TRUE(host.recorder.sent.empty());
    }
}

TEST_F(CarnivalShopTest, BuyingWithoutAskingTakesOnePiece)
{
    SetPoints(250);
    host.CallLua("lua_BuyRechargeShopItem", {0, 0});
    // Count 0 becomes one piece: op 05 with kItem0's bytes and count 01, then op 06.
    EXPECT_EQ(SentHeads(9), (Lines{"02 7b 00 05 69 95 3c 01 01", "02 7b 00 06 69 95 3c 01 01"}));
}

TEST_F(CarnivalShopTest, AConfirmedCountIsBoughtAndTheServerAskedForThePoints)
{
    SetPoints(250);
    // Three Gems at 10 cost 30 points, shown in box 56. Nothing goes out until the box is answered
    // yes.
    EXPECT_EQ(host.EnterNumber(CCarnival::kWidgetShop, 3, 1), 1);
    ASSERT_EQ(host.gameUI.boxes.size(), 1u);
    EXPECT_EQ(host.gameUI.boxes[0].nBoxId, 56);
    EXPECT_EQ(host.gameUI.boxes[0].strText, "是否消耗 /C1630 /C00积分 购买 /C123 /C00个 Gem");
    EXPECT_TRUE(host.recorder.sent.empty());

    EXPECT_EQ(host.AnswerLastBox(false), 0);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(host.AnswerLastBox(true), 1);
    EXPECT_EQ(SentHeads(9), (Lines{"02 7b 00 05 71 36 4e 01 03", "02 7b 00 06 71 36 4e 01 03"}));
}

// The count leaves as one byte: 300 would buy 44.
TEST_F(CarnivalShopTest, ACountAboveOneByteIsRefused)
{
    SetPoints(100000);
    EXPECT_EQ(host.EnterNumber(CCarnival::kWidgetShop, 300, 1), 0);
    EXPECT_TRUE(host.gameUI.boxes.empty());
    // Answering box 56 directly with 300 sends nothing either.
    stMsgBoxAnswerCtx answer{1, 1, 56, 1, 300};
    host.gameUI.InvokeCallback(33, 56, &answer, nullptr);
    EXPECT_TRUE(host.recorder.sent.empty());

    // A count of 0, and cell 2, which has no item, are refused too.
    EXPECT_EQ(host.EnterNumber(CCarnival::kWidgetShop, 0, 1), 0);
    EXPECT_EQ(host.EnterNumber(CCarnival::kWidgetShop, 3, 2), 0);
    EXPECT_TRUE(host.gameUI.boxes.empty());
}

// A category-17 reply: row count, two values for the script, then the rows.
BodyBuilder RankingReply(int nRows, int nResult = 0)
{
    BodyBuilder body;
    body.U8(0, 17).I16(1, static_cast<int16_t>(nResult)).U8(3, static_cast<uint8_t>(nRows)).U8(4, 7).I32(5, -3);
    // 0xfe read as a signed byte is -2, the kind named East in the test. The second row's kind 2
    // has no name and draws empty.
    body.Text(9, "Ann").I32(9 + 32, 5000).U8(9 + 36, 4).U8(9 + 37, 0xfe);
    body.Text(9 + 38, std::string(32, 'Z')).I32(9 + 38 + 32, 100).U8(9 + 38 + 36, 1).U8(9 + 38 + 37, 2);
    return body;
}

TEST_F(CarnivalShopTest, TheRankingOpensAndDrawsItsRows)
{
    host.loginMgr.kindNames[-2] = "East";
    Send(RankingReply(2));
    // 586 carries the row count 2 and the two values 7 and -3.
    EXPECT_EQ(FiredLines(), (Lines{"585 1", "586 2,7,-3"}));

    host.WidgetWindow(CCarnival::kWidgetRanking).rect = {10, 20, 400, 22};
    host.Draw(CCarnival::kWidgetRanking, 0);
    host.Draw(CCarnival::kWidgetRanking, 1);
    host.Draw(CCarnival::kWidgetRanking, 2);
    Lines texts;
    for (const SimDisplay::Text& text : host.display.texts)
        texts.push_back(std::to_string(text.nX) + "," + std::to_string(text.nY) + "," + std::to_string(text.nWidth) + " " +
                        text.strText);
    // Row i draws its rank i+1, then name, score, the byte and the kind name, in fixed columns
    // from x 10. Cell 2 draws nothing when there are two rows.
    EXPECT_EQ(texts, (Lines{"10,20,50 1", "57,20,90 Ann", "144,20,90 5000", "220,20,60 4", "282,20,60 East",
                            "10,20,50 2", "57,20,90 " + std::string(32, 'Z'), "144,20,90 100", "220,20,60 1",
                            "282,20,60 "}));
    EXPECT_EQ(host.display.texts[0].uColor, 0xFFFFFFFFu);

    host.display.texts.clear();
    Send(RankingReply(0));
    // With zero rows, cell 0 draws nothing.
    host.Draw(CCarnival::kWidgetRanking, 0);
    EXPECT_TRUE(host.display.texts.empty());

    Clear();
    // A failing result only tips and opens nothing.
    Send(RankingReply(2, 25000));
    EXPECT_EQ(TipTexts(), (Lines{"25000"}));
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(CarnivalShopTest, TextsCutToTheirBuffersKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(300);
    host.itemLogic.templateNames[kItem1] = strWide;
    SetPoints(250);
    host.EnterNumber(CCarnival::kWidgetShop, 3, 1);
    ASSERT_EQ(host.gameUI.boxes.size(), 1u);  // its 254th byte would begin a character
    EXPECT_EQ(host.gameUI.boxes[0].strText, "是否消耗 /C1630 /C00积分 购买 /C123 /C00个 " + strWide.substr(0, 210));

    host.loginMgr.kindNames[-2] = strWide;
    Send(RankingReply(1));
    host.Draw(CCarnival::kWidgetRanking, 0);
    ASSERT_FALSE(host.display.texts.empty());
    // The kind name keeps only its first 98 bytes.
    EXPECT_EQ(host.display.texts.back().strText, strWide.substr(0, 98));
}

TEST_F(CarnivalShopTest, ThePlayersHeadPictureDrawsInCell1)
{
    IImage* pHead = host.images.Create(&host.display, "head42.gsa");
    host.itemLogic.pictures[42] = pHead;
    host.actorMgr.mainActor.nHeadId = 42;
    host.actorMgr.mainActor.nAppearanceFlag = 3;
    host.WidgetWindow(CCarnival::kWidgetPicture).rect = {7, 9, 50, 50};
    // Cell 0 draws nothing. Cell 1 asks for picture 42 and draws it at the rect's top-left.
    host.Draw(CCarnival::kWidgetPicture, 0);
    host.Draw(CCarnival::kWidgetPicture, 1);
    ASSERT_EQ(host.images.draws.size(), 1u);
    EXPECT_EQ(host.images.draws[0].strPath, "head42.gsa");
    EXPECT_EQ(host.images.draws[0].nX, 7);
    EXPECT_EQ(host.images.draws[0].nY, 9);
    ASSERT_EQ(host.itemLogic.pictureAsks.size(), 1u);
    EXPECT_EQ(host.itemLogic.pictureAsks[0], (std::array<int, 3>{7, 42, 0}));

    // A head id of 0, or no appearance, draws nothing more.
    host.actorMgr.mainActor.nHeadId = 0;
    host.Draw(CCarnival::kWidgetPicture, 1);
    host.actorMgr.mainActor.nHeadId = 42;
    host.actorMgr.mainActor.bHasAppearance = false;
    host.Draw(CCarnival::kWidgetPicture, 1);
    EXPECT_EQ(host.images.draws.size(), 1u);
}

}  // namespace
