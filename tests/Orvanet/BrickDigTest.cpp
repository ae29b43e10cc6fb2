/*
 * Exercises the brick dig (CBrickDig) inside the Orvanet module loaded on the simulated host.
 * SetUp gives the images sizes, adds table 92 with a record of award counts (key 41) and a record
 * of award item ids (key 42), and lays out widget 1944 (the 4 x 4 wall at 100, 200), widget 1945
 * (rank rows) and widget 1946 (award slots). A typical flow opens the dialog, which sends the info
 * request; the info reply then fires hammer counts as UI event 621 and asks for both rank lists.
 * After that, choosing a hammer and digging sends dig requests, and each dig reply updates the
 * dug-brick mask, the counts and, in auto mode, the next dig. The helpers encode the replies, all
 * with the leading 4, a 16-bit result, activity 136 and an operation byte, and read the results
 * back from the recorder, the drawn images and the widget variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "HostTest.h"
#include "tests/Orvanet/WheelEffects.h"
#include "WideText.h"

namespace {

constexpr const char* kBrickImage = "Res\\UIRes\\Activities\\BrickDig\\brick.gsa";
constexpr const char* kDugImage = "Res\\UIRes\\Activities\\BrickDig\\digged.gsa";
constexpr const char* kSilverImage = "Res\\UIRes\\Activities\\BrickDig\\wood0.gsa";
constexpr const char* kNextImage = "Res\\UIRes\\Activities\\BrickDig\\available.gsa";
constexpr const char* kLastImage = "Res\\UIRes\\Activities\\BrickDig\\last.gsa";
// These tip texts are compared byte for byte with what ShownTips reports after its "53000 "
// prefix.
constexpr const char* kNoHammerTip = "\xc7\xeb\xd1\xa1\xd4\xf1\xd2\xbb\xb8\xf6\xb4\xb8\xd7\xd3\xa3\xa1";
constexpr const char* kNoSilverTip = "\xd2\xf8\xb4\xb8\xd7\xd3\xb8\xf6\xca\xfd\xb2\xbb\xd7\xe3\xa3\xa1";
constexpr const char* kNoGoldTip = "\xbd\xf0\xb4\xb8\xd7\xd3\xb8\xf6\xca\xfd\xb2\xbb\xd7\xe3\xa3\xa1";
constexpr const char* kPrestige30Tip =
    "\xc4\xfa\xb5\xc4\xcd\xfe\xcd\xfb\xd6\xb5\xb2\xbb\xd7\xe3" "30" "\xa3\xac\xb2\xbb\xc4\xdc\xc1\xec\xc8\xa1\xc3\xe2\xb7\xd1\xb4\xb8\xd7\xd3";
constexpr const char* kPrestige50Tip =
    "\xc4\xfa\xb5\xc4\xcd\xfe\xcd\xfb\xd6\xb5\xb2\xbb\xd7\xe3" "50" "\xa3\xac\xb2\xbb\xc4\xdc\xc1\xec\xc8\xa1\xc3\xe2\xb7\xd1\xb4\xb8\xd7\xd3";

// 0x88 00 is 136 in little-endian order; the byte after it is the operation (01 info, 05 rank
// list) and the last byte picks the local (01) or server (02) list.
constexpr const char* kInfoRequest = "112 02 88 00 01";
constexpr const char* kLocalRankRequest = "112 02 88 00 05 01";
constexpr const char* kServerRankRequest = "112 02 88 00 05 02";

using Body = BodyBytes;

// 4, result (two bytes), 136 (two bytes), operation; every reply helper below starts from this.
Body Reply(int nOp, int nResult = 0)
{
    Body body;
    body.U8(4).U16(nResult).U16(136).U8(nOp);
    return body;
}

// Sets one bit per brick index, where index = column + 4 * row; MaskOf({0, 4}) is 0x11.
uint64_t MaskOf(std::initializer_list<int> bricks)
{
    uint64_t uMask = 0;
    for (int n : bricks)
        uMask |= uint64_t(1) << n;
    return uMask;
}

struct Info
{
    uint64_t uMask = 0;
    int nScore = 0;
    int nSilver = 0;
    int nGold = 0;
    int nGoldExtra = 0;
    int nExchange = 0;
    int nFlags = 0;
};

// Silver is sent as kind 1 with a zero extra byte and gold as kind 2 with its own extra byte. The
// 621 text built from this is "2,f,silver,gold,extra", where f is 1 when flag bit 2 is set; flag
// bit 1 alone gives 0.
std::vector<uint8_t> InfoReply(const Info& info, int nResult = 0)
{
    Body body = Reply(1, nResult);
    body.U64(info.uMask).I32(info.nScore);
    body.U8(1).I32(info.nSilver).U8(0);
    body.U8(2).I32(info.nGold).U8(info.nGoldExtra);
    body.I32(info.nExchange).U8(info.nFlags);
    return body.bytes;
}

// A dig reply carries the hammer kind, its new count, the new mask and the score.
std::vector<uint8_t> DigReply(int nKind, int nCount, uint64_t uMask, int nScore, int nResult = 0)
{
    return Reply(2, nResult).U8(nKind).I32(nCount).U64(uMask).I32(nScore).bytes;
}

// Fixed 10253 bytes: byte 0 is 31, byte 1 the value that must be 1, bytes 160 and 161 the
// prestige, and bytes 10251 and 10252 the result.
std::vector<uint8_t> PrestigeReply(int nPrestige, int nResult = 0, int nSecond = 1)
{
    std::vector<uint8_t> body(10253, 0);
    body[0] = 31;
    body[1] = static_cast<uint8_t>(nSecond);
    body[160] = static_cast<uint8_t>(nPrestige);
    body[161] = static_cast<uint8_t>(nPrestige >> 8);
    body[10251] = static_cast<uint8_t>(nResult);
    body[10252] = static_cast<uint8_t>(nResult >> 8);
    return body;
}

struct ServerRow
{
    int nValue;
    int64_t nGid;
    int nZone;
    int nServer;
    std::string strName;
};

void AppendServerRow(Body& body, const ServerRow& row)
{
    // Value, 12 zero bytes, gid, zone and server ints, 9 zero bytes, then a 64-byte name field;
    // the zone and server select a table-89 record for the server text.
    body.I32(row.nValue).Zeros(12).U64(static_cast<uint64_t>(row.nGid)).I32(row.nZone).I32(row.nServer).Zeros(9);
    body.Text(row.strName, 64);
}

class BrickDigTest : public HostTest
{
protected:
    void SetUp() override
    {
        // The 50 x 50 brick image sits in cells of 65 x 50, which is why DrawnWall divides by 65
        // and 50, and the silver hammer's height of 30 sets the cursor's draw offset.
        host.images.sizes[kBrickImage] = {50, 50};  // cells of 65 x 50
        host.images.sizes[kSilverImage] = {20, 30};
        SimDataTable& awards = host.resourceMgr.AddTable(92, 42);
        // The ten counts 1 to 10 are read through lua_GetAwardCount, and record 42's item ids
        // become the ten award items created when the dialog opens.
        awards.AddRecord(Body().U16(41).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).I32(9).I32(10).bytes);
        awards.AddRecord(Body().U16(42).I32(5001).I32(5002).I32(5003).I32(5004).I32(5005).I32(5006).I32(5007).I32(5008).I32(5009).I32(5010).bytes);
        // The wall widget is 260 x 200, exactly four 65-wide columns and four 50-high rows.
        host.WidgetWindow(1944).rect = {100, 200, 260, 200};
        host.WidgetWindow(1945).rect = {10, 20, 170, 20};
        host.WidgetWindow(1946).rect = {1, 2, 30, 40};
        host.effectMgr.missing.insert("TX62_16800.eff");  // the prayer tree's lasting highlight stays out of the effects seen
        m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
        // Clearing here drops what loading sent, so each test sees only its own requests.
        host.recorder.Clear();
    }

    void DrawWallAgain() { EXPECT_EQ(host.Draw(1944, 0), 1); }
    // The host's kind-34 callback with the number-input context {number, widget, caller value, widget again}.
    int EnterNumber(int nNumber, int nWidget, int nCallerValue, int nWidgetAgain)
    {
        stNumberInputCtx input{nNumber, nWidget, nCallerValue, nWidgetAgain};
        return host.gameUI.InvokeCallback(34, nWidget, &input, &host.WidgetWindow(nWidget));
    }
    // An item counts as live until it has been released at least once.
    int LiveItems() const
    {
        int nCount = 0;
        for (const SimItemObject& item : host.itemLogic.objects)
            nCount += item.nReleases == 0 ? 1 : 0;
        return nCount;
    }
    void Lua(const char* szName, std::initializer_list<LuaArg> args = {}) { host.CallLua(szName, args); }

    // The info reply is delivered right after the open call, and the recorder is then cleared, so
    // tests start from an opened dialog with nothing recorded.
    void OpenDialog(const Info& info = Info())
    {
        Lua("lua_OnShowBrickDigDlg", {1});
        host.Message(112, InfoReply(info));
        host.recorder.Clear();
    }
    void OpenWithSilver(int nCount, uint64_t uMask = 0)
    {
        Info info;
        info.nSilver = nCount;
        info.uMask = uMask;
        OpenDialog(info);
        // Operation 1 chooses the silver hammer.
        Lua("lua_DoBrickOp", {1});
    }
    // 621 texts since the last clear.
    std::vector<std::string> Fired621() const
    {
        std::vector<std::string> texts;
        for (const FiredUIEvent& event : host.recorder.ui)
            if (event.nId == 621)
                texts.push_back(event.strText);
        return texts;
    }
    // Has the host draw the wall (at 100, 200) and tells which image each brick showed.
    std::vector<std::string> DrawnWall()
    {
        host.images.draws.clear();
        DrawWallAgain();
        std::vector<std::string> bricks(16, "-");
        for (const ImageDraw& draw : host.images.draws) {
            // Draws that don't start exactly on a cell's top-left, such as the cursor's hammer or
            // anything left of or above the wall, are skipped; bricks never drawn stay "-".
            const int nColumn = (draw.nX - 100) / 65;
            const int nRow = (draw.nY - 200) / 50;
            if (draw.nX < 100 || draw.nY < 200 || nColumn > 3 || nRow > 3 || (draw.nX - 100) % 65 || (draw.nY - 200) % 50)
                continue;
            // Keeps the file name without its folder or extension, so "...\\digged.gsa" becomes
            // "digged" at index column + 4 * row.
            const std::string strFile = draw.strPath.substr(draw.strPath.rfind('\\') + 1);
            bricks[static_cast<size_t>(nColumn + 4 * nRow)] = strFile.substr(0, strFile.find('.'));
        }
        return bricks;
    }

    IModule* m_pCore = nullptr;
};

TEST_F(BrickDigTest, TheNineScriptFunctionsComeUnderTheCoresIdInTheirOrderAndLeaveWithIt)
{
    // The brick dig's functions come together, in their order, after the members initialised before it.
    const std::vector<std::string> expected = {
        "lua_OnShowBrickDigDlg", "lua_GetBrickAward", "lua_GetAwardCount", "lua_DoDig",
        "lua_DoBrickOp", "lua_GetExchangeStat", "lua_IsBrickActOpen", "lua_BuyBrickTools", "lua_SetDigRankType",
    };
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(m_pCore->GetId());
    const auto itFirst = std::find(names.begin(), names.end(), expected.front());
    ASSERT_GE(names.end() - itFirst, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(itFirst, itFirst + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // After release the script function is gone (nil) and the singleton pointer is cleared.
    host.Release(m_pCore);
    EXPECT_EQ(host.EvalLua("lua_DoDig").eType, LuaValue::kNil);
    EXPECT_EQ(CBrickDig::GetSingletonPtr(), nullptr);
}

TEST_F(BrickDigTest, AwardIdsAndCountsComeFromTable92AndOtherIndexesGiveZero)
{
    // Indexes 0 and 9 read the first and last counts, and -1 and 10 fall outside the ten and give
    // 0.
    const struct { int nIndex, nCount; } kCases[] = {{0, 1}, {9, 10}, {-1, 0}, {10, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nIndex);
        EXPECT_EQ(host.CallLua("lua_GetAwardCount", {c.nIndex}).dNumber, c.nCount);
    }
    Lua("lua_OnShowBrickDigDlg", {1});
    ASSERT_EQ(host.itemLogic.objects.size(), 10u);
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 5001);
    EXPECT_EQ(host.itemLogic.objects[9].nItemId, 5010);
}

TEST(BrickDigWithoutTableTest, WithoutTable92TheAwardsStayZero)
{
    SimHost host;
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    EXPECT_EQ(host.CallLua("lua_GetAwardCount", {0}).dNumber, 0);
}

TEST_F(BrickDigTest, OpeningAsksForInfoThenShowsTheDialogAndAsksForPrestigeAndClosingGivesEverythingBack)
{
    Lua("lua_OnShowBrickDigDlg", {1});
    // Opening sends the info request and then "15 1f 01", whose reply carries the prestige that
    // free hammers check.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{kInfoRequest, "15 1f 01"}));
    EXPECT_EQ(Fired621(), std::vector<std::string>{"0,10"});
    for (const char* szPath : {kBrickImage, kDugImage, kSilverImage, kNextImage, kLastImage})
        EXPECT_EQ(host.images.LiveCount(szPath), 1) << szPath;
    EXPECT_EQ(LiveItems(), 10);

    Lua("lua_DoBrickOp", {1});
    Lua("lua_OnShowBrickDigDlg", {0});
    // Closing releases each of the five images and all ten award items, and restores cursor mode
    // 1.
    for (const char* szPath : {kBrickImage, kDugImage, kSilverImage, kNextImage, kLastImage})
        EXPECT_EQ(host.images.LiveCount(szPath), 0) << szPath;
    EXPECT_EQ(LiveItems(), 0);
    EXPECT_EQ(host.gameUI.CursorMode(), 1);
    host.recorder.Clear();
    Lua("lua_DoDig", {10, 10});  // closed: no wall to hit
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(BrickDigTest, DigsOnlyInsideABrickNotInItsGapsNorLeftOfOrAboveTheWall)
{
    OpenWithSilver(3);
    // Coordinates are relative to the wall: a brick covers x 0 to 60 and y 0 to 45 of its 65 x 50
    // cell, so (255, 195) lies in column 3, row 3, brick 15 (0x0f). A negative x is rejected
    // rather than mapped to a brick.
    const struct { int x, y; const char* szSent; } kCases[] = {
        {60, 45, "112 02 88 00 02 01"},        // brick 0
        {61, 45, nullptr},                      // right gap
        {60, 46, nullptr},                      // bottom gap
        {65, 50, "112 02 88 00 02 01 05"},     // brick 5
        {255, 195, "112 02 88 00 02 01 0f"},   // brick 15
        {300, 10, nullptr},                     // right of the wall
        {10, 400, nullptr},                     // below the wall
        {-70, 60, nullptr},                     // left of the wall, not brick 3
        {10, -1, nullptr},                      // above the wall
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        host.recorder.Clear();
        Lua("lua_DoDig", {c.x, c.y});
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(BrickDigTest, ADigWithoutAHammerOrWithAnEmptyOneShowsATipAndSendsNothing)
{
    OpenDialog();
    // Each failed dig shows its own tip: no hammer chosen, then the silver hammer with a zero
    // count, then the gold one.
    Lua("lua_DoDig", {10, 10});
    Lua("lua_DoBrickOp", {1});
    Lua("lua_DoDig", {10, 10});
    Lua("lua_DoBrickOp", {2});
    Lua("lua_DoDig", {10, 10});
    EXPECT_EQ(ShownTips(), (std::vector<std::string>{std::string("53000 ") + kNoHammerTip, std::string("53000 ") + kNoSilverTip,
                                                    std::string("53000 ") + kNoGoldTip}));
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(BrickDigTest, TheInfoReplyTellsTheScriptTheHammersAndAsksForBothRankLists)
{
    const struct { int nFlags; const char* szHammers; } kCases[] = {
        {0, "2,0,5,7,3"}, {1, "2,0,5,7,3"}, {2, "2,1,5,7,3"}, {3, "2,1,5,7,3"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nFlags);
        host.recorder.Clear();
        Info info;
        info.nSilver = 5;
        info.nGold = 7;
        info.nGoldExtra = 3;
        // 0x201 has bits 0 and 9 set, so lua_GetExchangeStat reads 1 for indexes 0 and 9 and 0 for
        // 1 and 10.
        info.nExchange = 0x201;
        info.nFlags = c.nFlags;
        host.Message(112, InfoReply(info));
        EXPECT_EQ(Fired621(), (std::vector<std::string>{c.szHammers, "0,10"}));
        EXPECT_EQ(SentLines(), (std::vector<std::string>{kLocalRankRequest, kServerRankRequest}));
    }
    EXPECT_EQ(host.CallLua("lua_GetExchangeStat", {0}).dNumber, 1);
    EXPECT_EQ(host.CallLua("lua_GetExchangeStat", {1}).dNumber, 0);
    EXPECT_EQ(host.CallLua("lua_GetExchangeStat", {9}).dNumber, 1);
    EXPECT_EQ(host.CallLua("lua_GetExchangeStat", {10}).dNumber, 0);
}

TEST_F(BrickDigTest, AFailedReplyShowsItsTipAndChangesNothingWhileMinusOneCountsAsSuccess)
{
    OpenWithSilver(2);
    // A failed result shows its number as the tip and leaves the counts, the mask and the sent
    // requests untouched.
    host.Message(112, DigReply(1, 9, MaskOf({0}), 40, 1234));
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"1234"});
    EXPECT_TRUE(Fired621().empty());
    EXPECT_TRUE(SentLines().empty());

    host.recorder.Clear();
    // -1 applies like 0: the silver count becomes 1 and brick 0 draws as dug, with no tip shown.
    host.Message(112, DigReply(1, 1, MaskOf({0}), 40, -1));
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(Fired621(), std::vector<std::string>{"2,0,1,0,0"});
    EXPECT_EQ(DrawnWall()[0], "digged");
}

TEST_F(BrickDigTest, TheAutoDigFollowsThePathDownTheFirstColumnThenAlongTheBottomRow)
{
    // The path runs 0, 4, 8, 12, 13, 14, 15, and the dig goes to the brick after the furthest dug
    // one on it. With 12 dug the dig goes to 13 even though 0 is not dug, and with 15 dug nothing
    // is sent.
    const struct { std::initializer_list<int> dug; const char* szSent; } kCases[] = {
        {{}, "112 02 88 00 02 01"},
        {{0, 4}, "112 02 88 00 02 01 08"},
        {{3, 12}, "112 02 88 00 02 01 0d"},
        {{15}, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.szSent);
        OpenWithSilver(5, MaskOf(c.dug));
        Lua("lua_DoBrickOp", {0});
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(BrickDigTest, TheAutoDigGoesOnFromEachReplyUntilTheHammersRunOut)
{
    OpenWithSilver(2);
    Lua("lua_DoBrickOp", {0});
    // A count of 1 left lets the dig continue to brick 4.
    host.Message(112, DigReply(1, 1, MaskOf({0}), 10));
    EXPECT_EQ(SentLines().back(), "112 02 88 00 02 01 04");
    host.Message(112, DigReply(1, 0, MaskOf({0, 4}), 20));
    EXPECT_EQ(SentLines().back(), kServerRankRequest);  // no hammer left: no further dig

    host.recorder.Clear();
    // Once stopped, the auto dig doesn't resume on a later reply that brings hammers back; only
    // the rank requests follow.
    host.Message(112, DigReply(1, 3, MaskOf({0, 4, 8}), 30));
    EXPECT_EQ(SentLines(), (std::vector<std::string>{kLocalRankRequest, kServerRankRequest}));
}

TEST_F(BrickDigTest, AReplyForTheOtherHammerStopsTheAutoDigAndAsksForInfoAgain)
{
    OpenWithSilver(5);
    Lua("lua_DoBrickOp", {0});
    host.recorder.Clear();
    // A gold reply while the silver hammer digs ends auto mode, fires nothing and keeps the old
    // mask; only the info request is sent.
    host.Message(112, DigReply(2, 9, MaskOf({0}), 99));
    EXPECT_EQ(SentLines(), std::vector<std::string>{kInfoRequest});
    EXPECT_TRUE(Fired621().empty());
    EXPECT_EQ(DrawnWall()[0], "available");  // the mask is untouched

    host.recorder.Clear();
    host.Message(112, DigReply(1, 4, MaskOf({0}), 10));
    EXPECT_EQ(SentLines(), (std::vector<std::string>{kLocalRankRequest, kServerRankRequest}));
}

TEST_F(BrickDigTest, ADigReplyWithoutAChosenHammerTouchesNoHammerCount)
{
    Info info;
    info.nGold = 2;
    OpenDialog(info);
    // Kind -1 names no hammer, so the gold count of 2 from the info reply stays.
    host.Message(112, DigReply(-1, 0, MaskOf({0}), 10));
    EXPECT_EQ(Fired621(), std::vector<std::string>{"2,0,0,2,0"});
}

TEST_F(BrickDigTest, ClearingTheWallPlaysTwoStagesAndDigsAreIgnoredUntilTheyEnd)
{
    OpenWithSilver(5, MaskOf({0, 4, 8, 12, 13, 14}));
    // A mask of 0 after the path is dug means the wall was cleared, which starts the TX60 stage.
    host.Message(112, DigReply(1, 4, 0, 70));
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].strFile, "TX60_31184.eff");
    EXPECT_EQ(host.effectMgr.funcs.back().nStarts, 1);
    EXPECT_EQ(DrawnWall()[15], "-");  // the last brick hides under the effect
    EXPECT_EQ(DrawnWall()[14], "digged");

    host.recorder.Clear();
    // The first stage lasts more than 500 ms and ends by 600 ms, and digs in it are dropped
    // without a tip.
    host.Frames(5, 100);  // 500 ms: still the first stage
    Lua("lua_DoDig", {10, 10});
    EXPECT_TRUE(SentLines().empty());
    EXPECT_TRUE(host.recorder.tips.empty());
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].strFile, "TX60_31184.eff");

    host.Frames(1, 100);
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].strFile, "TX61_31184.eff");
    // The second stage is still shown after 1500 ms and is gone by 1600 ms; the wall then redraws
    // fresh with brick 0 available and brick 15 last.
    host.Frames(15, 100);  // 1500 ms of the second stage
    Lua("lua_DoDig", {10, 10});
    EXPECT_TRUE(SentLines().empty());

    host.Frames(1, 100);
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    EXPECT_EQ(DrawnWall(), (std::vector<std::string>{"available", "brick", "brick", "brick", "brick", "brick", "brick", "brick",
                                                     "brick", "brick", "brick", "brick", "brick", "brick", "brick", "last"}));
    Lua("lua_DoDig", {10, 10});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 88 00 02 01"});
}

TEST_F(BrickDigTest, TheEffectFollowsTheLastBrickAndClosingTakesItOffTheScreenWithoutEndingTheStage)
{
    OpenWithSilver(5, MaskOf({0}));
    host.Message(112, DigReply(1, 4, 0, 70));
    const int nHandle = EffectsBesidesTheWheel(host.effectMgr).at(0).nHandle;
    DrawWallAgain();
    // The effect sits at brick 15's cell (column 3 at 195, row 3 at 150) plus 30 across and 22 +
    // 25 down.
    EXPECT_EQ(host.effectMgr.ShownAs(nHandle)->nX, 100 + 195 + 30);
    EXPECT_EQ(host.effectMgr.ShownAs(nHandle)->nY, 200 + 150 + 22 + 25);

    Lua("lua_OnShowBrickDigDlg", {0});
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    // Closing only hides the effect, so the stage timer runs on and TX61 still follows after 600
    // ms.
    host.Frames(6, 100);  // the second stage still shows
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].strFile, "TX61_31184.eff");
}

TEST_F(BrickDigTest, TheWallShowsDugBricksAndWhichCanBeDugNext)
{
    OpenDialog(Info{MaskOf({0, 1, 5}), 0, 0, 0, 0, 0, 0});
    // Bricks 2, 4, 6 and 9 lie next to dug bricks and show "available", while 3 and 8 stay plain.
    EXPECT_EQ(DrawnWall(), (std::vector<std::string>{"digged", "digged", "available", "brick", "available", "digged", "available",
                                                     "brick", "brick", "available", "brick", "brick", "brick", "brick", "brick",
                                                     "last"}));
}

TEST_F(BrickDigTest, TheChosenHammerReplacesTheCursorOnlyOverTheWall)
{
    OpenWithSilver(1);
    host.SetCursor(150, 250);
    host.images.draws.clear();
    DrawWallAgain();
    EXPECT_EQ(host.gameUI.CursorMode(), 0);
    ASSERT_FALSE(host.images.draws.empty());
    EXPECT_EQ(host.images.draws.back().strPath, kSilverImage);
    // The hammer image is drawn at the cursor's x and 30 above its y (250 - 30 = 220), and cursor
    // mode 0 hides the system cursor.
    EXPECT_EQ(host.images.draws.back().nX, 150);
    EXPECT_EQ(host.images.draws.back().nY, 220);

    host.SetCursor(100, 250);  // on the wall's edge: outside
    DrawWallAgain();
    EXPECT_EQ(host.gameUI.CursorMode(), 1);

    Lua("lua_DoBrickOp", {6});  // the script keeps the system cursor
    host.SetCursor(150, 250);
    DrawWallAgain();
    EXPECT_EQ(host.gameUI.CursorMode(), 1);
}

TEST_F(BrickDigTest, FreeHammersDependOnPrestigeAndTheFreeHammerState)
{
    const struct { int nPrestige, nState; const char* szTip; } kCases[] = {
        {29, 0, kPrestige30Tip}, {40, 1, kPrestige50Tip}, {40, 0, nullptr}, {40, 2, nullptr}, {50, 1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nPrestige << "/" << c.nState);
        Info info;
        info.nFlags = c.nState;
        OpenDialog(info);
        host.Message(15, PrestigeReply(c.nPrestige));
        Lua("lua_DoBrickOp", {5});
        if (c.szTip != nullptr) {
            EXPECT_EQ(ShownTips(), std::vector<std::string>{std::string("53000 ") + c.szTip});
            EXPECT_TRUE(SentLines().empty());
        } else {
            EXPECT_TRUE(host.recorder.tips.empty());
            EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 88 00 03 01 01 01"});
            // Free hammers go out with kind -1, while purchases use kind 6.
            EXPECT_EQ(host.recorder.sent.at(0).nKind, -1);
        }
    }
}

TEST_F(BrickDigTest, APrestigeReplyCountsOnlyWithResultZeroAndItsSecondByteOne)
{
    host.Message(15, PrestigeReply(60, 5));
    host.Message(15, PrestigeReply(60, 0, 2));
    // A reply with result 5 and a reply whose second byte is 2 are both ignored, so the prestige
    // stays below 30.
    Lua("lua_DoBrickOp", {5});
    EXPECT_EQ(ShownTips(), std::vector<std::string>{std::string("53000 ") + kPrestige30Tip});
}

// The zeros read past a body's end are no result: a reply has one only when
// its body holds both bytes from 10251 on.
TEST_F(BrickDigTest, APrestigeReplyEndingBeforeItsResultCountsNothing)
{
    const struct { size_t nLen; const char* szTip; } kCases[] = {
        {1, kPrestige30Tip},
        {10251, kPrestige30Tip},
        {10252, kPrestige30Tip},
        {10253, nullptr},  // result 0: prestige 60
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLen);
        std::vector<uint8_t> reply = PrestigeReply(60);
        reply.resize(c.nLen);
        host.Message(15, reply);
        Lua("lua_DoBrickOp", {5});
        EXPECT_EQ(ShownTips(), c.szTip ? std::vector<std::string>{std::string("53000 ") + c.szTip} : std::vector<std::string>{});
        host.recorder.Clear();
    }
}

TEST_F(BrickDigTest, PurchasesGoThroughTheSecondSenderWithTheirOwnBytes)
{
    Lua("lua_BuyBrickTools", {2, 5});
    Lua("lua_DoBrickOp", {3});
    Lua("lua_DoBrickOp", {4});
    // lua_BuyBrickTools(2, 5) sends kind 2 and count 5; operations 3 and 4 buy one hammer, sending
    // 01 02 01 and 02 02 01.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 02 88 00 03 02 02 05", "112 02 88 00 03 01 02 01", "112 02 88 00 03 02 02 01"}));
    for (const SentMessage& msg : host.recorder.sent)
        EXPECT_EQ(msg.nKind, 6);
}

TEST(BrickDigWithoutSenderTest, WithoutTheSecondSenderNothingIsBought)
{
    SimHost host;
    host.manager.HideHostModule("NetSender");
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    host.recorder.Clear();
    host.CallLua("lua_BuyBrickTools", {1, 1});
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(BrickDigTest, TheOtherRequestsCarryTheirOwnBytes)
{
    Lua("lua_GetBrickAward", {3});
    // 0x105 sends only its low byte, 05.
    Lua("lua_GetBrickAward", {0x105});  // the low byte of the index
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 02 88 00 04 03", "112 02 88 00 04 05"}));
}

TEST_F(BrickDigTest, TheHostsEventsAskForTheOpenStateOrForEverything)
{
    host.EnterMap(40050001);
    ASSERT_FALSE(SentLines().empty());
    EXPECT_EQ(SentLines().back(), "112 1a 01 88");  // after the core's own request

    // Event (3500, 6) asks only for the open state, while (2900, 21) also asks for the info and
    // the prestige.
    const struct { int nCategory, nEventId; std::vector<std::string> sent; } kCases[] = {
        {3500, 6, {"112 1a 01 88"}},
        // after the coloured balls' and the school activity's queries
        {2900, 21, {"112 02 7a 00 01", "112 02 84 00 01", kInfoRequest, "112 1a 01 88", "15 1f 01"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nCategory << "," << c.nEventId);
        host.recorder.Clear();
        host.Event(c.nCategory, c.nEventId);
        EXPECT_EQ(SentLines(), c.sent);
    }
}

TEST_F(BrickDigTest, HammerAndExchangeRepliesAskForTheInfoAgainAndOtherOperationsAreIgnored)
{
    host.Message(112, Reply(3).bytes);
    host.Message(112, Reply(4).bytes);
    host.Message(112, Reply(9).bytes);
    // Replies to operations 3 and 4 each send the info request again; operation 9 sends nothing
    // and fires no UI event.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{kInfoRequest, kInfoRequest}));
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(BrickDigTest, TheOpenStateFollowsTheEntryOfActivity136Only)
{
    // Each body holds 26, a zero result, an entry count, then one 16-bit activity id and a state
    // byte per entry. Only state 1 of activity 136 opens; a list without 136 leaves the open state
    // as it was, so the last case stays 0.
    const struct { std::vector<uint8_t> body; int nOpen; } kCases[] = {
        {Body().U8(26).U16(0).U8(2).U16(40).U8(1).U16(136).U8(1).bytes, 1},
        {Body().U8(26).U16(0).U8(1).U16(40).U8(0).bytes, 1},  // no entry for 136: unchanged
        {Body().U8(26).U16(0).U8(1).U16(136).U8(2).bytes, 0},
        {Body().U8(26).U16(0).U8(1).U16(40).U8(1).bytes, 0},
    };
    for (const auto& c : kCases) {
        host.Message(112, c.body);
        EXPECT_EQ(host.CallLua("lua_IsBrickActOpen").dNumber, c.nOpen);
    }
}

TEST_F(BrickDigTest, ActivityRepliesOfOtherActivitiesNeverReachTheBrickDig)
{
    Body body;
    body.U8(4).U16(0).U16(137).U8(1);
    host.Message(112, body.bytes);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
}

class BrickDigRankTest : public BrickDigTest
{
protected:
    std::vector<uint8_t> ServerList(int nCount, const std::vector<ServerRow>& rows)
    {
        Body body = Reply(5);
        // Kind 2 marks the server list; the count byte is sent separately from the rows actually
        // appended.
        body.U8(2).U8(nCount);
        for (const ServerRow& row : rows)
            AppendServerRow(body, row);
        return body.bytes;
    }
    std::vector<uint8_t> LocalList(int nCount, const std::vector<std::pair<int64_t, int>>& rows)
    {
        Body body = Reply(5);
        body.U8(1).U8(nCount);
        for (const auto& row : rows)
            body.U64(static_cast<uint64_t>(row.first)).Text("name" + std::to_string(row.second), 32).I32(row.second);
        return body.bytes;
    }
    // Has the host draw a row of widget 1945; "-" when nothing was drawn.
    std::string RowText(int nRow)
    {
        host.display.texts.clear();
        EXPECT_EQ(host.Draw(1945, nRow), 1);
        return host.display.texts.empty() ? std::string("-") : host.display.texts.back().strText;
    }
    // Variable 406 of widget 1945 holds the server text of the last row drawn.
    const stUIVar& ServerTextVar() { return host.WidgetWindow(1945).vars.at(406); }
};

TEST_F(BrickDigRankTest, ServerRowsCarryTheirNamesBoundedByTheFieldAndTheirServersFromTable89)
{
    SimDataTable& servers = host.resourceMgr.AddTable(89, 66);
    // Records are 66 bytes, the zone and server bytes followed by two 32-byte texts, and they are
    // joined with "-" into the server text.
    servers.AddRecord(Body().U8(3).U8(7).Text("Zone", 32).Text("Server", 32).bytes);
    servers.AddRecord(Body().U8(3).U8(8).Text(std::string(32, 'Z'), 32).Text(std::string(32, 'S'), 32).bytes);
    Lua("lua_SetDigRankType", {2});
    host.Message(112, ServerList(12, {{500, 11, 3, 7, "Alice"}, {400, 12, 3, 8, std::string(64, 'N')}, {300, 13, 4, 7, "Carol"}}));
    EXPECT_EQ(Fired621().back(), "1,12,0,0");  // the count as received

    EXPECT_EQ(RowText(0), "  1    Alice            500");
    EXPECT_EQ(ServerTextVar().nValue, 0);
    EXPECT_EQ(ServerTextVar().strValue, "Zone-Server");
    EXPECT_EQ(RowText(1), "  2    " + std::string(64, 'N') + "  400");
    // Names that fill all 32 bytes are still taken whole, so the text is 32 Z's, "-", and 32 S's.
    EXPECT_EQ(ServerTextVar().strValue, std::string(32, 'Z') + "-" + std::string(32, 'S'));
    EXPECT_EQ(RowText(2), "  3    Carol            300");
    // Zone 4 with server 7 matches no record, so the text is empty; rows 10 and -1 draw nothing.
    EXPECT_EQ(ServerTextVar().strValue, "");
    EXPECT_EQ(RowText(10), "-");
    EXPECT_EQ(RowText(-1), "-");

    RowText(0);
    ASSERT_EQ(host.display.texts.size(), 1u);
    const SimDisplay::Text& drawn = host.display.texts[0];
    // The row is drawn at the widget's x with y 2 below its top (22), at its width and height, in
    // font size 12 with align 4.
    EXPECT_EQ((std::vector<int>{drawn.nX, drawn.nY, drawn.nWidth, drawn.nHeight, drawn.nFontSize, drawn.nValue, drawn.nAlign}),
              (std::vector<int>{10, 22, 170, 20, 12, 0, 4}));
    EXPECT_EQ(drawn.uColor, 0xFFFFFFFFu);
}

TEST_F(BrickDigRankTest, AServerTextCutTo254BytesKeepsOnlyWholeCharacters)
{
    const std::string strWide = WideText(133);  // the zone name, up to the record's end
    host.resourceMgr.AddTable(89, 300).AddRecord(Body().U8(3).U8(7).Text("Wx", 32).Text(strWide, 266).bytes);
    Lua("lua_SetDigRankType", {2});
    host.Message(112, ServerList(1, {{500, 11, 3, 7, "Alice"}}));
    RowText(0);
    // "Wx-" plus 250 bytes makes 253, one short of the cut.
    EXPECT_EQ(ServerTextVar().strValue, "Wx-" + strWide.substr(0, 250));  // its 254th byte would begin a character
}

TEST_F(BrickDigRankTest, OwnPositionIsTheLastSlotOfTheShownListHoldingThePlayer)
{
    host.actorMgr.mainActor.nGid = 77;
    // The player's gid 77 is in slots 3 and 6, and the later one gives position 6.
    host.Message(112, LocalList(6, {{1, 10}, {2, 9}, {77, 8}, {3, 7}, {4, 6}, {77, 5}}));
    EXPECT_EQ(Fired621().back(), "1,6,0,6");
    // The server list is stored while the local list stays shown; switching to type 2 then reports
    // its own count and position.
    host.Message(112, ServerList(2, {{9, 5, 0, 0, "x"}, {8, 77, 0, 0, "me"}}));
    EXPECT_EQ(Fired621().back(), "1,6,0,6");  // the local list is still the one shown
    Lua("lua_SetDigRankType", {2});
    EXPECT_EQ(Fired621().back(), "1,2,0,2");
    // Without a main actor the position falls back to 0.
    host.actorMgr.bHasMainActor = false;
    Lua("lua_SetDigRankType", {1});
    EXPECT_EQ(Fired621().back(), "1,6,0,0");
}

TEST_F(BrickDigRankTest, ALocalListOverwritesAllTenRowsWhateverItsCount)
{
    std::vector<std::pair<int64_t, int>> first;
    std::vector<std::pair<int64_t, int>> second;
    for (int i = 0; i < 10; ++i) {
        first.push_back({i + 1, 100 + i});
        second.push_back({i + 50, 200 + i});
    }
    host.Message(112, LocalList(10, first));
    // The count of 3 is reported, yet all ten rows take the second list's values, so row 9 shows
    // name209.
    host.Message(112, LocalList(3, second));
    EXPECT_EQ(Fired621().back(), "1,3,0,0");
    EXPECT_EQ(RowText(0), "  1    name200          200");
    EXPECT_EQ(RowText(9), " 10    name209          209");
}

TEST_F(BrickDigTest, AwardSlotsDrawTheirItemsGreyOnceExchanged)
{
    OpenDialog(Info{0, 0, 0, 0, 0, 0x2, 0});
    for (int nSlot : {1, 0, 10, -1})
        EXPECT_EQ(host.Draw(1946, nSlot), 1) << nSlot;
    EXPECT_EQ(host.itemLogic.objects[1].nIconDraws, 1);
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);
    ASSERT_EQ(host.display.fills.size(), 1u);  // only the exchanged slot 1
    const SimDisplay::Fill& fill = host.display.fills[0];
    EXPECT_EQ((std::vector<int>{fill.nX, fill.nY, fill.nWidth, fill.nHeight}), (std::vector<int>{1, 2, 30, 40}));
    // Exchange bit 1 greys slot 1 with a half-grey fill over the whole widget rect; slot 0's bit
    // is clear, so only one fill is made.
    EXPECT_EQ(fill.uColor, 0x80808080u);
}

TEST_F(BrickDigTest, AwardSlotsGiveTheirItemsTipsCutAt1280CharactersWhileTheDialogIsOpen)
{
    EXPECT_EQ(host.Tip(1946, 1), "");  // closed: no items
    OpenDialog();
    host.itemLogic.objects.at(1).strTip = "Award two";
    host.itemLogic.objects.at(2).strTip = std::string(2000, 'T');
    EXPECT_EQ(host.Tip(1946, 1), "Award two");
    // A 2000-byte tip is cut to 1280 bytes, and the wide text is cut to 1279 so that no character
    // is split.
    EXPECT_EQ(host.Tip(1946, 2), std::string(1280, 'T'));
    const std::string strWide = WideText("T", 1000);
    host.itemLogic.objects.at(2).strTip = strWide;
    EXPECT_EQ(host.Tip(1946, 2), strWide.substr(0, 1279));  // the 1280th byte would begin a character
    EXPECT_EQ(host.Tip(1946, 10), "");
    EXPECT_EQ(host.Tip(1946, -1), "");
    EXPECT_EQ(host.Tip(1945, 1), "");  // the rank rows have none

    Lua("lua_OnShowBrickDigDlg", {0});
    EXPECT_EQ(host.Tip(1946, 1), "");
}

TEST(BrickDigWithoutItemsTest, WithoutTheItemModuleTheTipTextIsAnsweredEmpty)
{
    SimHost host;
    host.manager.HideHostModule("ItemLogic");
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    host.CallLua("lua_OnShowBrickDigDlg", {1});
    auto pTip = std::make_unique<stSlotTipCtx>();
    pTip->nWidgetId = 1946;
    pTip->nCellIndex = 0;
    // Without the item module, callback 10 answers 0, while callback 31 answers 1 with an empty
    // tip.
    EXPECT_EQ(host.gameUI.InvokeCallback(10, 1946, pTip.get(), nullptr), 0);
    EXPECT_EQ(host.gameUI.InvokeCallback(31, 1946, pTip.get(), nullptr), 1);
    EXPECT_STREQ(pTip->szTip, "");
}

TEST_F(BrickDigTest, TheNumberEnteredInTheWallIsPricedByTheCallersHammerKind)
{
    const struct { int nKind; const char* szFired; } kCases[] = {
        {1, "3,1,7,1400"}, {2, "3,2,7,7000"}, {5, "3,5,7,0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nKind);
        host.recorder.Clear();
        EXPECT_EQ(EnterNumber(7, 1944, c.nKind, 1944), 1);
        EXPECT_EQ(Fired621(), std::vector<std::string>{c.szFired});
    }
    // 3,000,000 x 1000 is past INT_MAX, so the price is held at 2147483647.
    EXPECT_EQ(EnterNumber(3000000, 1944, 2, 1944), 1);  // far too many: the price does not wrap
    EXPECT_EQ(Fired621().back(), "3,2,3000000,2147483647");

    host.recorder.Clear();
    EXPECT_EQ(EnterNumber(7, 1944, 1, 1945), 0);  // both widget fields must name the wall
    EXPECT_EQ(EnterNumber(7, 1945, 1, 1945), 0);
    EXPECT_TRUE(host.recorder.ui.empty());
}

}  // namespace
