/*
 * Drives the recharge lucky draw through message-15 replies with sub-command 47. DrawReply builds
 * them at the full 10253 bytes so that the two-byte channel code at 10251 is present. Script
 * button clicks set the wheel state and may send a draw request. Replies then change the state,
 * fire script events 542 and 543, show tips and fill the history that drawing widget 1682's cells
 * renders. Two wheel effects made at init follow the wheel cell, each moved in its own state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "CoreTest.h"

namespace {

// The shortest reply in which both bytes of the channel code, at 10251 and 10252, can be read.
constexpr size_t kReplySize = 10253;

// A message-15 reply of the draw, long enough to carry the channel code.
struct DrawReply
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kReplySize, 0);

    // Byte 0 holds sub-command 47, bytes 1-2 the result, byte 3 the reply type, and the channel
    // error goes at 10251.
    DrawReply(int nType, int nResult = 0, int nChannelError = 0)
    {
        bytes[0] = 47;
        Put(1, nResult, 2);
        bytes[3] = static_cast<uint8_t>(nType);
        Put(10251, nChannelError, 2);
    }
    // Writes the low nBytes of nValue in little-endian order; a negative value keeps its
    // two's-complement low bytes, so -3 in one byte is 0xfd.
    void Put(size_t nAt, int64_t nValue, int nBytes)
    {
        for (int i = 0; i < nBytes; ++i)
            bytes[nAt + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(nValue) >> (8 * i));
    }
};

struct Entry
{
    int nTime;
    int nGold;
    int nPercent;
};

// Builds a type-1 history reply. The count goes at byte 4, and nCount replaces entries.size() when
// it is not negative. Nine-byte entries (time, gold, percent) follow from byte 5, then the shown
// value at 50 and the flag at 54. Offset 50 lies just past room for five entries: 5 + 5 x 9.
DrawReply History(const std::vector<Entry>& entries, int nShownValue, int nFlag, int nCount = -1)
{
    DrawReply reply(1);
    reply.bytes[4] = static_cast<uint8_t>(nCount < 0 ? static_cast<int>(entries.size()) : nCount);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t nAt = 5 + 9 * i;
        reply.Put(nAt, entries[i].nTime, 4);
        reply.Put(nAt + 4, entries[i].nGold, 4);
        reply.Put(nAt + 8, entries[i].nPercent, 1);
    }
    reply.Put(4 + 46, nShownValue, 4);
    reply.bytes[4 + 50] = static_cast<uint8_t>(nFlag);
    return reply;
}

class RechargeLuckyDrawTest : public CoreTest
{
protected:
    void Receive(const DrawReply& reply) { host.Message(15, reply.bytes); }
    CRechargeLuckyDraw& Draw() { return Core()->GetRechargeLuckyDraw(); }
    // Property 32 of the dialog window holds the history count; the function returns nullptr when
    // the window has no such property.
    const stUIVar* CountProperty()
    {
        auto& vars = static_cast<SimWindow*>(host.gameUI.FindWindow("RechargeLuckyDrawDlg"))->vars;
        auto it = vars.find(32);
        return it == vars.end() ? nullptr : &it->second;
    }
    std::vector<std::string> DrawnTexts()
    {
        std::vector<std::string> texts;
        for (const auto& text : host.display.texts)
            texts.push_back(text.strText);
        return texts;
    }
};

TEST_F(RechargeLuckyDrawTest, StartsBothWheelEffectsAtInit)
{
    ASSERT_GE(host.effectMgr.shown.size(), 2u);
    EXPECT_EQ(host.effectMgr.shown[0].strFile, "TX60_31140.eff");
    EXPECT_EQ(host.effectMgr.shown[1].strFile, "TX60_31141.eff");
}

TEST_F(RechargeLuckyDrawTest, DrawRequestWritesOnlyItsTwoBytes)
{
    // Six bytes are preset to 0x11, and the request rewrites only the first two, with 0x2f (47)
    // and button 2.
    std::memset(host.loginMgr.GetSendBuffer(), 0x11, 6);
    host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {2});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 2f 02 11 11 11 11"});
}

TEST_F(RechargeLuckyDrawTest, ButtonsSetTheWheelState)
{
    // None of these three buttons sends a request, unlike button 2 above.
    const struct { int nButton; int nState; } kCases[] = {{1, 2}, {7, 2}, {100, 1}};
    for (const auto& c : kCases) {
        host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {c.nButton});
        EXPECT_EQ(Draw().GetState(), c.nState) << c.nButton;
    }
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(Draw().SetState(0), 1);
    EXPECT_EQ(Draw().GetState(), 1);
}

TEST_F(RechargeLuckyDrawTest, HistoryIsRoundedHalfUpAndDrawnNewestFirst)
{
    host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {1});
    // 1,700,000,000 is 2023-11-15 06:13:20 at UTC+8.
    Receive(History({{1700000000, 1000, 15}, {1700003600, 1005, 15}}, 77, 1));

    // Button 1 had set state 2; the history reply returns it to 1. The count 2 goes to property
    // 32, 542 carries the flag 1, 543 of type 1 carries the shown value 77, and tip 24903 comes
    // with it.
    EXPECT_EQ(Draw().GetState(), 1);
    ASSERT_NE(CountProperty(), nullptr);
    EXPECT_EQ(CountProperty()->nValue, 2);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"542 1,1", "543 1,77"}));
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 24903);

    host.WidgetWindow(1682).rect = {10, 20, 400, 24};
    // Rows are drawn newest first. Row 0 is the entry an hour later: 1005 gold x 15% = 150.75,
    // rounded half up to 151. Row 1 gives exactly 150. Each row draws four texts, the second being
    // the gold, the third the value and the fourth the percent.
    EXPECT_EQ(host.Draw(1682, 0), 1);
    host.Draw(1682, 1);
    host.Draw(1682, 2);  // past the history: nothing
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{
                                "11\xd4\xc2" "15\xc8\xd5" "7\xca\xb1", "1005\xbd\xf0\xd7\xd3", "151\xbd\xf0\xd7\xd3", "15%",
                                "11\xd4\xc2" "15\xc8\xd5" "6\xca\xb1", "1000\xbd\xf0\xd7\xd3", "150\xbd\xf0\xd7\xd3", "15%"}));
    const auto& first = host.display.texts[0];
    EXPECT_EQ(first.nX, 10);
    EXPECT_EQ(first.nY, 22);
    EXPECT_EQ(host.display.texts[2].nX, 218);
    EXPECT_EQ(host.display.texts[3].nWidth, 100);
}

TEST_F(RechargeLuckyDrawTest, ValueOfLargeServerGoldDoesNotOverflow)
{
    // 20,000,000 gold at 15% is 3,000,000. With the flag 0, no tip is shown and 542 carries 0.
    Receive(History({{1700000000, 20000000, 15}}, 0, 0));
    ASSERT_EQ(Draw().History().size(), 1u);
    EXPECT_EQ(Draw().History()[0].nValue, 3000000);
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(FiredLines()[0], "542 1,0");
}

TEST_F(RechargeLuckyDrawTest, MoreThanFiveEntriesAreKeptWithoutACountProperty)
{
    // The history keeps all six entries, but property 32 is not set for them.
    std::vector<Entry> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back({1700000000 + i, 100 * (i + 1), 10});
    Receive(History(entries, 0, 0));
    EXPECT_EQ(Draw().History().size(), 6u);
    EXPECT_EQ(CountProperty(), nullptr);
}

TEST_F(RechargeLuckyDrawTest, ErrorsGoBackToIdleAndStopTheWheel)
{
    // A nonzero channel code wins over the result code for the tip. Each failure returns the state
    // to 1 and fires 543 3,-10 alone.
    const struct { int nResult; int nChannel; int nTip; } kCases[] = {
        {0, 25000, 25000},
        {1234, 0, 1234},
        {1234, 25000, 25000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTip);
        host.recorder.Clear();
        host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {1});
        Receive(DrawReply(2, c.nResult, c.nChannel));
        EXPECT_EQ(Draw().GetState(), 1);
        ASSERT_EQ(host.recorder.tips.size(), 1u);
        EXPECT_EQ(host.recorder.tips[0].nStringId, c.nTip);
        EXPECT_EQ(FiredLines(), std::vector<std::string>{"543 3,-10"});
    }
}

// The zeros read past a body's end are no channel code: even a failed draw
// result goes unseen when the body ends before byte 10253.
TEST_F(RechargeLuckyDrawTest, AReplyEndingBeforeTheChannelCodeDoesNothing)
{
    // Both the failed draw and the history must be dropped whole when cut short: no events, tips
    // or history, and the state stays at 2 from button 1. At full length each applies as it would
    // normally.
    const struct { const char* szWhat; DrawReply reply; std::vector<std::string> applied; std::vector<int> tips; } kReplies[] = {
        {"failed draw", DrawReply(2, 1234), {"543 3,-10"}, {1234}},
        {"history", History({{1700000000, 1000, 15}}, 77, 1), {"542 1,1", "543 1,77"}, {24903}},
    };
    for (const auto& c : kReplies) {
        for (size_t nLen : {1, 10251, 10252}) {
            SCOPED_TRACE(testing::Message() << c.szWhat << " cut to " << nLen);
            host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {1});
            std::vector<uint8_t> cut = c.reply.bytes;
            cut.resize(nLen);
            EXPECT_EQ(host.Message(15, cut), 1);
            EXPECT_TRUE(host.recorder.ui.empty());
            EXPECT_TRUE(host.recorder.tips.empty());
            EXPECT_TRUE(Draw().History().empty());
            EXPECT_EQ(Draw().GetState(), 2);
        }
        SCOPED_TRACE(c.szWhat);
        Receive(c.reply);  // 10,253 bytes: the channel code 0
        EXPECT_EQ(FiredLines(), c.applied);
        EXPECT_EQ(TipIds(), c.tips);
        host.recorder.Clear();
    }
}

TEST_F(RechargeLuckyDrawTest, ResultIsPassedToTheScriptAndMovesTheSecondEffect)
{
    // Draw result type 2: the int at 4 goes out as 543 1, the signed byte at 12 as 543 3 and the
    // int at 8 as 543 2, and the state becomes 3.
    DrawReply reply(2);
    reply.Put(4, 300, 4);
    reply.Put(8, -5, 4);
    reply.Put(12, -3, 1);
    Receive(reply);
    EXPECT_EQ(Draw().GetState(), 3);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"543 1,300", "543 3,-3", "543 2,-5"}));

    // In state 3, drawing cell 1000 moves only the second effect, here to 200,90 for this rect,
    // while the first stays at 0.
    host.WidgetWindow(1682).rect = {100, 50, 200, 80};
    host.Draw(1682, 1000);
    EXPECT_EQ(host.effectMgr.shown[1].nX, 200);
    EXPECT_EQ(host.effectMgr.shown[1].nY, 90);
    EXPECT_EQ(host.effectMgr.shown[0].nX, 0);
}

TEST_F(RechargeLuckyDrawTest, WheelCellMovesTheEffectOfTheStateOnly)
{
    // In state 1 the cell moves neither effect. After button 1 sets state 2, it moves only the
    // first.
    host.WidgetWindow(1682).rect = {100, 50, 200, 80};
    host.Draw(1682, 1000);  // idle: both stay
    EXPECT_EQ(host.effectMgr.shown[0].nX, 0);
    EXPECT_EQ(host.effectMgr.shown[1].nX, 0);
    host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {1});
    host.Draw(1682, 1000);
    EXPECT_EQ(host.effectMgr.shown[0].nX, 200);
    EXPECT_EQ(host.effectMgr.shown[1].nX, 0);
}

// Neither wheel effect file loads.
class RechargeLuckyDrawWithoutEffectsTest : public RechargeLuckyDrawTest
{
protected:
    void SetUp() override
    {
        // Both files are marked missing before the base SetUp runs init, so neither effect gets
        // made.
        host.effectMgr.missing = {"TX60_31140.eff", "TX60_31141.eff"};
        RechargeLuckyDrawTest::SetUp();
    }
};

TEST_F(RechargeLuckyDrawWithoutEffectsTest, TheWheelTurnsWithoutEffectsThatCouldNotBeMade)
{
    // Nothing is played in place of the missing effects, and the later draws and the result
    // neither move nor show anything. The unset bytes 8 and 12 come out as 0.
    EXPECT_EQ(host.effectMgr.nPlaysOfNothing, 0);
    host.WidgetWindow(1682).rect = {100, 50, 200, 80};
    host.CallLua("lua_StartRechargeLuckyDrawClickBtn", {1});
    host.Draw(1682, 1000);
    DrawReply result(2);
    result.Put(4, 300, 4);
    Receive(result);
    host.Draw(1682, 1000);
    EXPECT_EQ(Draw().GetState(), 3);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"543 1,300", "543 3,0", "543 2,0"}));
    EXPECT_TRUE(host.effectMgr.movesOfNothing.empty());
    EXPECT_TRUE(host.effectMgr.OnScreen().empty());
}

TEST_F(RechargeLuckyDrawTest, OtherSubCommandsAndTypesAreNotItsOwn)
{
    // The host does not take sub-command 49 (returns 0). Type 9 under sub-command 47 fires nothing
    // and adds no history.
    DrawReply other(1);
    other.bytes[0] = 49;  // no member's sub-command
    EXPECT_EQ(host.Message(15, other.bytes), 0);
    Receive(DrawReply(9));
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(Draw().History().empty());
}

}  // namespace
