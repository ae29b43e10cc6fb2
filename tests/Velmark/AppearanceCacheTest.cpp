/*
 * Tests the ranking module's appearance cache. RequestAppearance queues a character GID and can
 * send at once. SendAppearanceRequest sends wanted GIDs as message 163, at most 20 at a time, in
 * unsigned order. A 163 reply holds 106-byte records, each of which creates or re-dresses the
 * figure for a GID that was asked for. Other tests cover the 50-entry limit, failed figure
 * creation, ranking lists that queue their characters, and figures destroyed with the module.
 * FigureDrawTest covers the draw callback that animates the selected figure.
 */
#include <gtest/gtest.h>

#include "GameLogic/Shared/SharedRecords.h"
#include "Velmark/BodyBuilder.h"
#include "Velmark/RankingFixture.h"

namespace {

constexpr size_t kRecordSize = 106;

struct stEquip
{
    int nItemId;
    int8_t byArg;
};

// One appearance record of a 163 reply, placed at record slot i.
void WriteRecord(BodyBuilder& body, int i, int64_t nGid, int8_t byLook1, int8_t byLook2, int8_t byCount,
                 const std::vector<stEquip>& equips = {})
{
    // Records follow a 7-byte header (int16 result, int32 kind, u8 count), so slot 1 starts at
    // 113. Each record holds an int64 GID, look bytes at 8 and 9, an equipment count at 10, and
    // 5-byte equipment entries from byte 11.
    const size_t nAt = 7 + kRecordSize * static_cast<size_t>(i);
    body.I64(nAt, nGid).U8(nAt + 8, static_cast<uint8_t>(byLook1)).U8(nAt + 9, static_cast<uint8_t>(byLook2));
    body.U8(nAt + 10, static_cast<uint8_t>(byCount));
    for (size_t e = 0; e < equips.size(); ++e)
        body.I32(nAt + 11 + 5 * e, equips[e].nItemId).U8(nAt + 15 + 5 * e, static_cast<uint8_t>(equips[e].byArg));
    // Writing the record's last byte makes the body cover the whole record, even when it has few
    // equipment entries.
    if (body.Size() < nAt + kRecordSize)
        body.U8(nAt + kRecordSize - 1, 0);
}

BodyBuilder Reply(int nRecords, int16_t nResult = 0, int32_t nKind = 1)
{
    BodyBuilder body(7);
    body.I16(0, nResult).I32(2, nKind).U8(6, static_cast<uint8_t>(nRecords));
    return body;
}

class AppearanceCacheTest : public RankingHostTest
{
protected:
    const CAppearanceCache& Cache() { return Ranking().GetAppearanceCache(); }

    void Request(int64_t nGid, bool bSend)
    {
        // Splits the GID into low and high 32-bit halves.
        Module().RequestAppearance(static_cast<int>(nGid & 0xffffffff), static_cast<int>(nGid >> 32), bSend);
    }

    // Queues, asks for and receives a plain record for each GID; their figures.
    void Receive(const std::vector<int64_t>& gids)
    {
        // GIDs go in chunks of 20, and only the last request of a chunk sends, so each reply
        // answers exactly the batch just sent.
        for (size_t from = 0; from < gids.size(); from += 20) {
            const size_t nCount = std::min<size_t>(20, gids.size() - from);
            BodyBuilder body = Reply(static_cast<int>(nCount));
            for (size_t i = 0; i < nCount; ++i) {
                Request(gids[from + i], i + 1 == nCount);
                WriteRecord(body, static_cast<int>(i), gids[from + i], 1, 2, 0);
            }
            host.Message(163, body.Bytes());
        }
    }

    SimFigure* FigureOf(int64_t nGid)
    {
        const stAppearanceEntry* pEntry = Cache().Find(nGid);
        // A GID that is not in the cache gives null.
        return pEntry ? host.manager.figures.Find(pEntry->nAvatarId) : nullptr;
    }
};

// A 163 request as the recorder shows it: int32 1, the count, the GIDs.
std::string Batch(const std::vector<int64_t>& gids)
{
    // The first byte of the expected hex is the body's first byte, so this can be compared
    // directly with a recorded message's Hex.
    BodyBuilder body;
    body.I32(0, 1).U8(4, static_cast<uint8_t>(gids.size()));
    for (size_t i = 0; i < gids.size(); ++i)
        body.I64(5 + 8 * i, gids[i]);
    SentMessage msg;
    msg.body = body.Bytes();
    return msg.Hex();
}

std::vector<int64_t> Range(int64_t nFrom, int64_t nTo)
{
    std::vector<int64_t> gids;
    for (int64_t nGid = nFrom; nGid <= nTo; ++nGid)
        gids.push_back(nGid);
    return gids;
}

TEST_F(AppearanceCacheTest, ABatchCarriesTheWantedGidsInUnsignedOrder)
{
    Request(5, false);
    Request(-1, false);
    Request(3, true);
    // Unsigned order puts 3 first, then 5, then -1, which is 0xffffffffffffffff.
    EXPECT_EQ(SentLines(), std::vector<std::string>{
        "163 01 00 00 00 03 03 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 ff ff ff ff ff ff ff ff"});
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{"拉取3个角色形象数据"});
}

TEST_F(AppearanceCacheTest, TwentyFiveGidsGoOutAsTwentyThenFiveAndThenNothing)
{
    for (int64_t nGid = 25; nGid >= 1; --nGid)
        Request(nGid, false);
    // The 25 GIDs are queued from 25 down to 1. The first call sends 1-20 ascending and the second
    // sends 21-25. The third finds nothing left and prints nothing.
    Ranking().SendAppearanceRequest();
    Ranking().SendAppearanceRequest();
    host.infoSystem.printed.clear();
    Ranking().SendAppearanceRequest();

    ASSERT_EQ(host.recorder.sent.size(), 2u);
    EXPECT_EQ(host.recorder.sent[0].Hex(), Batch(Range(1, 20)));
    EXPECT_EQ(host.recorder.sent[1].Hex(), Batch(Range(21, 25)));
    EXPECT_TRUE(host.infoSystem.printed.empty());
}

TEST_F(AppearanceCacheTest, AGidOfZeroOrNoNetworkModuleSendsNothing)
{
    // A GID of 0 is never queued.
    Request(0, true);
    EXPECT_EQ(Cache().Size(), 0u);
    EXPECT_TRUE(host.recorder.sent.empty());

    // With no buffer, the immediate send for GID 7 fails.
    host.loginMgr.SetHasBuffer(false);
    Request(7, true);
    host.loginMgr.SetHasBuffer(true);
    Ranking().SendAppearanceRequest();
    // a batch that could not go out leaves its GIDs wanted
    EXPECT_EQ(SentLines(), std::vector<std::string>{"163 " + Batch({7})});
}

TEST_F(AppearanceCacheTest, QueueingAboveFiftyEntriesDestroysEveryFigureAndKeepsOnlyThatGid)
{
    // The 51 GIDs arrive in chunks of 20, 20 and 11.
    Receive(Range(1, 51));
    ASSERT_EQ(Cache().Size(), 51u);
    ASSERT_EQ(host.manager.figures.Live().size(), 51u);

    // Queueing with more than 50 entries destroys all figures and resets the cache to the new GID
    // alone, which has no figure yet (-1).
    Request(30, false);
    EXPECT_EQ(host.manager.figures.Live().size(), 0u);
    EXPECT_EQ(host.manager.figures.destroyed.size(), 51u);
    EXPECT_EQ(Cache().Size(), 1u);
    ASSERT_NE(Cache().Find(30), nullptr);
    EXPECT_EQ(Cache().Find(30)->nAvatarId, -1);
}

TEST_F(AppearanceCacheTest, ARecordDressesTheFigureWithAtMostNineteenItems)
{
    // Only item 4001 has a model (77); the others get model 0. AddEquip takes the model, the
    // second look byte, the first look byte and the entry's byte.
    host.loginMgr.itemModels[4001] = 77;
    std::vector<stEquip> equips;
    for (int i = 0; i < 19; ++i)
        equips.push_back({4001 + i, static_cast<int8_t>(-i)});
    Request(11, false);
    Request(12, true);
    BodyBuilder body = Reply(2);
    WriteRecord(body, 0, 11, -3, 4, 25, equips);
    // Record 12 has a count of -1, so it gets no equipment. Record 11 claims 25 items but has only
    // 19 dressed.
    WriteRecord(body, 1, 12, 1, 2, -1, equips);
    host.Message(163, body.Bytes());

    SimFigure* pFigure = FigureOf(11);
    ASSERT_NE(pFigure, nullptr);
    const std::vector<std::string> added = pFigure->CallsOf("AddEquip");
    ASSERT_EQ(added.size(), 19u);
    EXPECT_EQ(added[0], "AddEquip(77, 4, -3, 0)");
    EXPECT_EQ(added[18], "AddEquip(0, 4, -3, -18)");
    EXPECT_EQ(pFigure->calls.front(), "ResetLook()");
    EXPECT_EQ(pFigure->calls[2], "SetLook(-3, 4)");
    EXPECT_EQ(pFigure->calls.back(), "SetDirection(90)");
    ASSERT_NE(FigureOf(12), nullptr);
    EXPECT_TRUE(FigureOf(12)->CallsOf("AddEquip").empty());
    EXPECT_EQ(host.infoSystem.printed[1], "收到角色11形象数据，装备总数为：25");
    EXPECT_EQ(host.infoSystem.printed[2], "装备：4001");
}

TEST_F(AppearanceCacheTest, AFigureThatCannotBeMadeIsLoggedAndTriedAgainByTheNextRecord)
{
    // When no figure can be made, an assert line is logged and the entry stays at -1. The next
    // record for that GID tries again.
    host.manager.figures.bCanCreate = false;
    Receive({9});
    ASSERT_EQ(host.recorder.logs.size(), 1u);
    EXPECT_EQ(host.recorder.logs[0].strText, "Assert File:GameLogic/Velmark/RankingLogic Line:167");
    EXPECT_EQ(Cache().Find(9)->nAvatarId, -1);

    host.manager.figures.bCanCreate = true;
    Receive({9});
    EXPECT_NE(FigureOf(9), nullptr);
}

TEST_F(AppearanceCacheTest, AReceivedGidQueuedAgainIsAskedForAndRedressesItsFigure)
{
    Receive({8});
    // Receiving the same GID again sends a new batch and re-dresses the same figure: one figure is
    // created, and ResetLook runs twice.
    const int nFigure = Cache().Find(8)->nAvatarId;
    host.recorder.Clear();
    Receive({8});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"163 " + Batch({8})});
    EXPECT_EQ(Cache().Find(8)->nAvatarId, nFigure);
    EXPECT_EQ(host.manager.figures.createdClasses.size(), 1u);
    EXPECT_EQ(FigureOf(8)->CallsOf("ResetLook").size(), 2u);
}

TEST_F(AppearanceCacheTest, AResultCodeIsShownAndUnaskedOrOtherKindsChangeNothing)
{
    Request(4, true);
    // Result 55 is shown as a tip, record 99 was never asked for and is ignored, and the record
    // for 4 is still applied.
    BodyBuilder body = Reply(2, 55);
    WriteRecord(body, 0, 99, 1, 1, 0);  // nobody asked for it
    WriteRecord(body, 1, 4, 1, 1, 0);
    host.Message(163, body.Bytes());
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 55);
    EXPECT_EQ(Cache().Find(99), nullptr);
    EXPECT_NE(FigureOf(4), nullptr);

    Request(5, true);
    // A reply of kind 2 creates no figure, and the entry stays at -1.
    BodyBuilder other = Reply(1, 0, 2);
    WriteRecord(other, 0, 5, 1, 1, 0);
    host.Message(163, other.Bytes());
    EXPECT_EQ(Cache().Find(5)->nAvatarId, -1);
    EXPECT_EQ(host.manager.figures.Live().size(), 1u);
}

TEST_F(AppearanceCacheTest, RankedCharactersAreQueuedAndAskedForAfterTheListBlock)
{
    // Offsets are relative to the 6-byte header. The expected batch holds the two GIDs listed at
    // 13456 and three of the ranked rows, in unsigned order.
    constexpr size_t kBlock = 6;
    BodyBuilder body(kBlock + CRankingLogic::kRankBlockSize);
    body.I32(2, 1);
    body.U16(kBlock + 13456, 2).I64(kBlock + 13458, 301).I64(kBlock + 13458 + 59, 302);
    body.U8(kBlock, 1).U8(kBlock + 1, 2).U16(kBlock + 2, 5);
    for (int r = 0; r < 5; ++r)
        body.I64(kBlock + 4 + 58 * r, 2001 + r);
    host.Message(157, body.Bytes());

    ASSERT_EQ(host.recorder.sent.back().nMsgId, 163);
    EXPECT_EQ(host.recorder.sent.back().Hex(),
              Batch({301, 302, 2001, 2002, 2003}));
}

TEST_F(AppearanceCacheTest, NoFigureOutlivesTheModule)
{
    Receive({1, 2, 3});
    ASSERT_EQ(host.manager.figures.Live().size(), 3u);
    // Releasing the last game module must destroy every live figure.
    host.Release(host.manager.GameModules().back().pModule);
    EXPECT_EQ(host.manager.figures.Live().size(), 0u);
}

class FigureDrawTest : public AppearanceCacheTest
{
protected:
    // Gives figure 1234 one action and an idle action 3 with three 100 ms frames. The window's var
    // 502 selects the figure.
    void SetUp() override
    {
        AppearanceCacheTest::SetUp();
        Receive({1234});
        SimFigure* pFigure = FigureOf(1234);
        pFigure->actions = {7};
        pFigure->nIdleAction = 3;
        pFigure->actionFrames[3].times = {100, 100, 100};
        window.rect = {100, 50, 200, 300};
        SetSelected("1234");
    }

    void SetSelected(const std::string& strGid)
    {
        stUIVar var;
        var.nVarId = 502;
        var.strValue = strGid;
        window.SetVar(var);
    }

    // Invokes the kind 22 callback with filter 109 on this window for the given control.
    int Draw(int nCtrlId = 109)
    {
        stCustomBufferItem item{nCtrlId};
        return host.gameUI.InvokeCallback(22, 109, &item, &window);
    }

    SimWindow window;
};

TEST_F(FigureDrawTest, TheFigureStepsByItsOwnClockAndShowsTheSharedCyclePhase)
{
    SimFigure& figure = *FigureOf(1234);
    figure.calls.clear();
    EXPECT_EQ(Draw(), 0);
    EXPECT_EQ(figure.calls, (std::vector<std::string>{"Tick(200)", "SetPosition(200, 320)", "SetDirection(90)",
                                                      "DrawFrame(0, -1, 3, 0, 90)"}));
    // The figure's Tick gets the time since the last draw, here 250. The shown frame is the time
    // since the cycle start divided by 100 ms: 250 gives frame 2. At 550 the 300 ms cycle is over,
    // so it starts again at that draw; 150 ms later the frame is 1.
    host.SetTick(host.Tick() + 250);
    Draw();
    EXPECT_EQ(figure.CallsOf("Tick").back(), "Tick(250)");
    EXPECT_EQ(figure.calls.back(), "DrawFrame(0, -1, 3, 2, 90)");
    host.SetTick(host.Tick() + 300);
    Draw();
    EXPECT_EQ(figure.calls.back(), "DrawFrame(0, -1, 3, 0, 90)");
    // the cycle started over at the last draw
    host.SetTick(host.Tick() + 150);
    Draw();
    EXPECT_EQ(figure.calls.back(), "DrawFrame(0, -1, 3, 1, 90)");
}

TEST_F(FigureDrawTest, WithoutASelectedFigureNothingIsDrawn)
{
    SimFigure& figure = *FigureOf(1234);
    figure.calls.clear();
    stCustomBufferItem item{109};
    // An empty, non-numeric or unknown selected GID draws nothing; DrawCustomBuffer returns 1 and
    // the callback returns 0.
    for (const char* szSelected : {"", "abc", "999"}) {
        SCOPED_TRACE(szSelected);
        SetSelected(szSelected);
        EXPECT_EQ(Ranking().DrawCustomBuffer(&window, &item), 1);
        EXPECT_EQ(Draw(), 0);
    }
    EXPECT_TRUE(figure.calls.empty());

    // Control 110 is not drawn, and a null item makes the callback return 1.
    EXPECT_EQ(Draw(110), 0);
    EXPECT_EQ(host.gameUI.InvokeCallback(22, 109, nullptr, &window), 1);
    stCustomBufferItem other{110};
    EXPECT_EQ(Ranking().DrawCustomBuffer(&window, &other), 0);
    EXPECT_EQ(Ranking().DrawCustomBuffer(nullptr, &item), 1);
}

TEST_F(FigureDrawTest, AFigureWithoutFramesDrawsFrameMinusOneAtItsIdleAction)
{
    SimFigure& figure = *FigureOf(1234);
    figure.actionFrames.clear();
    figure.actions.clear();
    figure.calls.clear();
    Draw();
    // With no actions and no frames, DrawFrame gets action 0 and frame -1.
    EXPECT_EQ(figure.calls.back(), "DrawFrame(0, -1, 0, -1, 90)");
}

}  // namespace
