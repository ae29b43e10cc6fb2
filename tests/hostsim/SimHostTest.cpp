/*
 * Checks the simulated host that plug-in modules run against in tests. Most tests drive one part
 * of the host fixture and read back what it recorded: UI events and Lua, the send buffer, events,
 * effects, clocks, platform input, tips and logs, item use, slot tips and text conversion.
 * host.recorder keeps a transcript whose lines follow call order, so a test can compare it with
 * what a module did. Within one test the Lua state is shared: globals that RunLua defines are read
 * back later by EvalLua and CallLua.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <cstdio>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "HostHooks.h"
#include "HostTest.h"
#include "ISync.h"
#include "platform/Platform.h"

namespace {

// Uses HostTest's host unchanged; the separate name only groups these tests.
class SimHostTest : public HostTest
{
};

// Keeps what reaches it: the event ids and the last body.
class RecordingListener : public IEventListener
{
public:
    // Subscription goes through the manager's Subscribe, so these registration entry points do
    // nothing and return 0.
    int RegisterEvents(IModuleManager*) override { return 0; }
    int UnregisterEvents(IModuleManager*) override { return 0; }
    int OnEvent(const stEvent* pEvent) override
    {
        seen.push_back(pEvent->nEventId);
        // The body pointer travels in nParam2 as an integer; a null pointer leaves body empty
        // instead of reading nBodyLen bytes.
        const auto* p = reinterpret_cast<const uint8_t*>(pEvent->nParam2);
        body.assign(p, p + (p ? pEvent->nBodyLen : 0));
        // Handed back to the sender, so a test that sets nResult sees it come back from Message.
        return nResult;
    }
    std::vector<int> seen;
    std::vector<uint8_t> body;
    int nResult = 0;
};

// A plug-in finds each hook by the name it looks for, so a renamed export on
// either side would leave the plug-ins on the machine's answers silently.
TEST(SimHostHooksTest, TheStandInExportsEveryHookUnderTheNameThePlugInsLookUp)
{
    // Find is asked with a plain function-pointer type, so only the presence of each name is
    // checked, not the hook's signature.
    for (const char* szName : {host_hooks::kPlatformHooks, host_hooks::kCreateImage, host_hooks::kCreateGrayImage,
                               host_hooks::kRegistrationMember}) {
        SCOPED_TRACE(szName);
        EXPECT_NE(host_hooks::Find<void (*)()>(szName), nullptr);
    }
}

TEST_F(SimHostTest, UIEventsReachTheScriptHandlerNamedByTheTable)
{
    // Defines the global handler that the host's table maps event 621 to.
    ASSERT_TRUE(host.RunLua("function OnBrickDig(a, b, c) got = {a, b, c} end"));
    // The format builds the Lua argument list 3,-1,'wall', which reaches the handler as two
    // numbers and a string.
    host.gameUI.FireEvent(621, "%d,%d,'%s'", 3, -1, "wall");
    ASSERT_EQ(host.recorder.ui.size(), 1u);
    EXPECT_EQ(host.recorder.ui[0].strName, "OnBrickDig");
    EXPECT_EQ(host.recorder.ui[0].strText, "3,-1,'wall'");
    // 3 + -1 = 2 shows the first two arguments arrived as numbers, not as text.
    EXPECT_EQ(host.EvalLua("got[1] + got[2]").dNumber, 2);
    EXPECT_EQ(host.EvalLua("got[3]").strText, "wall");
    // The transcript line joins the event id, the handler name and the built argument text.
    EXPECT_EQ(host.recorder.lines.back(), "ui 621 OnBrickDig 3,-1,'wall'");
}

TEST_F(SimHostTest, OutsideTextsReachTheHandlerUnchangedAndCannotRunScript)
{
    ASSERT_TRUE(host.RunLua("function OnBrickDig(a, b) got_a, got_b = a, b end"));
    // The names mix quotes, backslashes, non-ASCII bytes, line breaks and a fragment that would
    // close a string and call a function; each must come back byte for byte in both quote styles.
    const char* kNames[] = {"a'b\\c", "\xb5\x5c", "x'); os.exit(1) --", "two\nlines\r\"q\""};
    for (const char* szName : kNames) {
        SCOPED_TRACE(szName);
        FireUIEvent(&host.gameUI, 621, "'%s', \"%s\"", szName, szName);
        EXPECT_EQ(host.EvalLua("got_a").strText, szName);
        EXPECT_EQ(host.EvalLua("got_b").strText, szName);
    }
    // A quoted text that broke out of its string would have raised a Lua error here.
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
}

TEST_F(SimHostTest, ArgumentListsRunInAnEmptyEnvironment)
{
    ASSERT_TRUE(host.RunLua("secret = 7; function OnBrickDig(a) got = a end"));
    host.gameUI.FireEvent(621, "%s", "secret");  // a pre-built list naming a global
    // The bare word secret is evaluated with no globals in reach, so the handler gets nil instead
    // of 7.
    EXPECT_EQ(host.EvalLua("got").eType, LuaValue::kNil);
}

TEST_F(SimHostTest, UnregisterAllDropsOnlyThatModulesFunctionsAndCallbacks)
{
    // One C function serves both registrations; the third argument of RegisterLuaFunction and
    // RegisterCallback is the owning module's id, 1 or 2.
    auto pfn = [](lua_State* L) { lua_pushinteger(L, 5); return 1; };
    auto pfnCallback = [](void*, IUIWindow*, intptr_t, intptr_t) { return 1; };
    host.gameUI.RegisterLuaFunction("lua_A", pfn, 1);
    host.gameUI.RegisterLuaFunction("lua_B", pfn, 2);
    // Callback kind 17 belongs to module 1 and answers only widget 1944, as the call for 1945
    // returning 0 shows.
    host.gameUI.RegisterCallback(17, pfnCallback, 1, 1944, 0, 0, 0);
    EXPECT_EQ(host.CallLua("lua_A").dNumber, 5);
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1944, nullptr, nullptr), 1);
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1945, nullptr, nullptr), 0);

    // Unregistering module 1 removes lua_A from Lua's globals and silences its callback, while
    // module 2's lua_B still answers.
    host.gameUI.UnregisterAll(1);
    EXPECT_EQ(host.EvalLua("lua_A").eType, LuaValue::kNil);
    EXPECT_EQ(host.CallLua("lua_B").dNumber, 5);
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1944, nullptr, nullptr), 0);
    EXPECT_EQ(host.gameUI.LuaNamesOf(2), std::vector<std::string>{"lua_B"});
}

TEST_F(SimHostTest, SendsSnapshotTheWholeBufferAndPrintUpToTheLastNonZeroByte)
{
    // The login manager and the NetSender module share this buffer, so both sends below read the
    // same bytes.
    unsigned char* pBuffer = host.loginMgr.GetSendBuffer();
    pBuffer[0] = 2;
    pBuffer[1] = 0x88;
    pBuffer[5] = 0xAB;
    host.loginMgr.SendMessage(112, 10000, 0, 0);
    pBuffer[0] = 9;  // later writes do not change what was sent
    // Only one byte is given as the length, yet the record shows six bytes: the whole buffer is
    // snapshotted whatever the length argument.
    HostFace<INetSender>(host.manager.GetModule("NetSender"))->Send(6, 50, pBuffer, 1, -1, -1);

    ASSERT_EQ(host.recorder.sent.size(), 2u);
    EXPECT_EQ(host.recorder.sent[0].body.size(), size_t(kSendBufferSize));
    // Hex stops at the last non-zero byte, index 5, and keeps the zeros before it, though the body
    // holds all kSendBufferSize bytes.
    EXPECT_EQ(host.recorder.sent[0].Hex(), "02 88 00 00 00 ab");
    EXPECT_EQ(host.recorder.lines[0], "send 112 02 88 00 00 00 ab");
    // The second send shows the 9 written after the first send, after its two leading arguments 6
    // and 50.
    EXPECT_EQ(host.recorder.lines[1], "send-kind 6 50 09 88 00 00 00 ab");
}

TEST_F(SimHostTest, PostedEventsArriveBeforeTheNextFramesUpdates)
{
    RecordingListener listener;
    // The listener is subscribed to 3500, so both events below reach it.
    host.manager.Subscribe(3500, 0, 9, &listener);
    host.manager.PostEvent(9, 3500, 5, 1, 0, 0, 0);
    // SendEvent delivers at once, while the posted event 5 waits in a queue.
    host.manager.SendEvent(9, 3500, 6, 0, 0, 0, 0, false);
    EXPECT_EQ(listener.seen, std::vector<int>{6});
    // One frame drains the queue, so 5 arrives after 6.
    host.Frames(1, 16);
    EXPECT_EQ(listener.seen, (std::vector<int>{6, 5}));
    // Transcript lines follow call order, so the post line comes before the event line even though
    // delivery went the other way.
    EXPECT_EQ(host.recorder.lines[0], "post 3500 5 1 0 0 0");
    EXPECT_EQ(host.recorder.lines[1], "event 3500 6 0 0 0 0");
}

TEST_F(SimHostTest, ServerMessagesCarryTheirBodyAndReceivedLength)
{
    RecordingListener listener;
    listener.nResult = 1;
    // This subscription covers message 112 only, as the call for 113 shows.
    host.manager.Subscribe(2700, 112, 9, &listener);
    // Message returns the listener's nResult of 1 and hands over all five body bytes, the trailing
    // zero included.
    EXPECT_EQ(host.Message(112, {4, 0, 0, 0x88, 0}), 1);
    EXPECT_EQ(listener.body, (std::vector<uint8_t>{4, 0, 0, 0x88, 0}));
    EXPECT_EQ(host.Message(113, {1}), 0);  // not subscribed
}

// What a host would trip on: an effect given back while an instance of it
// still plays, a play of no effect and a move of a handle no play gave.
TEST_F(SimHostTest, TheEffectManagerKeepsEffectsGivenBackWhilePlayingAndCallsOnNothing)
{
    SimEffectMgr& effects = host.effectMgr;
    IEffect* pKept = effects.CreateEffect("fx/kept.eff", 0, 1, 0, 0.0f, 100);
    IEffect* pDropped = effects.CreateEffect("fx/dropped.eff", 0, 1, 0, 0.0f, 100);
    ASSERT_TRUE(pKept && pDropped);
    // Each play returns a handle; the dropped effect's play is removed before that effect is
    // released.
    const int nKept = effects.PlayEffect(pKept, 0, 0, 0);
    const int nDropped = effects.PlayEffect(pDropped, 0, 0, 0);
    effects.RemoveEffect(nDropped);
    // pKept is released while its play still runs, which records nKept in releasedWhilePlaying;
    // the dropped play was already removed, so its list stays empty.
    pDropped->Release();
    pKept->Release();
    EXPECT_TRUE(effects.effects[0].bReleased);
    EXPECT_EQ(effects.effects[0].releasedWhilePlaying, std::vector<int>{nKept});
    EXPECT_TRUE(effects.effects[1].releasedWhilePlaying.empty());

    // Playing a null effect gives -1 and is counted.
    EXPECT_EQ(effects.PlayEffect(nullptr, 0, 0, 1), -1);
    EXPECT_EQ(effects.nPlaysOfNothing, 1);
    // nDropped is not a move of nothing even after its removal, because a play once gave it; -1, 0
    // and one past the last handle were never given.
    for (int nHandle : {nKept, nDropped, -1, 0, nDropped + 1})
        effects.MoveEffect(nHandle, 5, 6);
    EXPECT_EQ(effects.movesOfNothing, (std::vector<int>{-1, 0, nDropped + 1}));
}

TEST_F(SimHostTest, ClocksAndSecondFacesAnswerAsTheHostSetsThem)
{
    // 16 below the 32-bit limit: 0xFFFFFFF0 plus the 32 of one frame is 0x100000010, which wraps
    // to 0x10.
    host.SetTick(0xFFFFFFF0u);
    host.Frames(1, 32);
    EXPECT_EQ(platform::GetTickCount(), 0x10u);  // wraps like the machine's

    host.SetServerTime(1342665015);
    int nSec = 0, nMicro = 0;
    ISync* pSync = HostFace<ISync>(host.manager.GetModule("Sync"));
    ASSERT_NE(pSync, nullptr);
    pSync->GetServerTime(&nSec, &nMicro);
    EXPECT_EQ(nSec, 1342665015);
    // HostFace of a missing module is null.
    EXPECT_EQ(HostFace<ISync>(host.manager.GetModule("NoSuchModule")), nullptr);

    // After the host's Sync module is hidden it cannot be found, and the failed look-up is still
    // logged by name.
    host.manager.HideHostModule("Sync");
    EXPECT_EQ(host.manager.GetModule("Sync"), nullptr);
    EXPECT_EQ(host.manager.LookUps().back(), "Sync");
}

TEST_F(SimHostTest, ThePlatformAsksTheHostForTheCursorAndTheKeys)
{
    int nX = -1, nY = -1;
    // Before SetCursor the platform reports no cursor position.
    EXPECT_FALSE(platform::GetCursorClientPos(&nX, &nY));
    host.SetCursor(12, -5);
    ASSERT_TRUE(platform::GetCursorClientPos(&nX, &nY));
    EXPECT_EQ(nX, 12);
    EXPECT_EQ(nY, -5);

    const int kControl = 0x11;
    EXPECT_EQ(platform::GetAsyncKeyState(kControl), 0);
    host.SetKeyDown(kControl, true);
    // A held key sets the 0x8000 bit of the answer; once released, the whole answer is 0.
    EXPECT_NE(platform::GetAsyncKeyState(kControl) & 0x8000, 0);
    host.SetKeyDown(kControl, false);
    EXPECT_EQ(platform::GetAsyncKeyState(kControl), 0);
}

TEST_F(SimHostTest, TipsAndLogLinesAreRecorded)
{
    // Each call adds one transcript line; ShowTipText formats its text first, so %s! with hi
    // becomes hi!.
    host.remind.ShowTip(21005, 0);
    host.remind.ShowTipText(0, 53000, "%s!", "hi");
    // The transcript line keeps only the formatted text; the category is kept separately in logs.
    host.kernel.GetLogger()->Log("NimbraLog", "Assert File:%s Line:%d", "GameLogic/Orvanet/Orvanet", 12);
    EXPECT_EQ(host.recorder.lines, (std::vector<std::string>{
        "tip 21005", "tiptext 0 53000 hi!", "log Assert File:GameLogic/Orvanet/Orvanet Line:12"}));
    EXPECT_EQ(host.recorder.logs[0].strCategory, "NimbraLog");
    // With the logger off, GetLogger returns null, so callers must check it.
    host.kernel.SetHasLogger(false);
    EXPECT_EQ(host.kernel.GetLogger(), nullptr);
}

// What a module does with the player's items shows in the transcript, whichever way it uses one.
TEST_F(SimHostTest, EveryItemUseIsRecorded)
{
    // The calls go through the IItemLogic interface, as a module would make them.
    IItemLogic& itemLogic = host.itemLogic;
    itemLogic.UseItem(1, 4, 0, 0);
    itemLogic.UseItemAt(1, 5, -1);
    // Here the transcript shows only the first four arguments.
    itemLogic.UseItemOfType(20747701, 4660, 1, 3, 0, 0, 0);
    itemLogic.OnMarriageItem(2, 9);
    EXPECT_EQ(host.recorder.lines, (std::vector<std::string>{"use-item 1 4", "use-item-at 1 5 -1",
                                                             "use-item-of-type 20747701 4660 1 3", "marriage-item 2 9"}));
}

// Kind 10 says which cells surely have a tip; cell 2 is one, with no text.
int AnswerHasTipForCell2(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    if (pTip->nCellIndex != 2)
        return 0;
    pTip->bHasTip = 1;
    return 1;
}

// Kind 31 writes a text for cell 0 only, as an owner that answers no has-tip question.
int WriteTipOfCell0(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    if (pTip->nCellIndex != 0)
        return 0;
    // The write is bounded by szTip's size, so a long text is cut instead of running past the
    // context.
    std::snprintf(pTip->szTip, sizeof(pTip->szTip), "cell %d", pTip->nCellIndex);
    return 1;
}

TEST_F(SimHostTest, ACellsTipIsTheTextItsTipCallbackWritesWhateverTheHasTipAnswer)
{
    // The has-tip callback is registered for widget 0 and the text callback for widget 1680; only
    // the kind 31 callback decides the text.
    host.gameUI.RegisterCallback(10, AnswerHasTipForCell2, 1, 0, 0, 0, 0);
    host.gameUI.RegisterCallback(31, WriteTipOfCell0, 1, 1680, 0, 0, 0);
    const struct { int nWidget, nCell; const char* szTip; } kCases[] = {
        {1680, 0, "cell 0"},  // no has-tip answer, a text
        {1680, 1, ""},        // neither
        {1680, 2, ""},        // a has-tip answer, no text
        {1681, 0, ""},        // the text callback is not for that widget
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nWidget << " cell " << c.nCell);
        host.recorder.Clear();
        // Tip returns the text written for that widget and cell, or an empty string when no kind
        // 31 callback writes one.
        EXPECT_EQ(host.Tip(c.nWidget, c.nCell), c.szTip);
        // A slottip line appears only when a text was written, which here happens only for cell 0
        // of widget 1680.
        const std::vector<std::string> lines = c.szTip[0] ? std::vector<std::string>{"slottip 1680 0 cell 0"} : std::vector<std::string>{};
        EXPECT_EQ(host.recorder.lines, lines);
    }
}

TEST_F(SimHostTest, TranscriptTextsArePrintedAsUtf8AndForeignBytesAsQuestionMarks)
{
    // GBK pairs become UTF-8; a byte that starts no character, or a lead byte with nothing after
    // it, becomes a single question mark.
    const struct { std::string strGbk; std::string strUtf8; } kCases[] = {
        {"tip \xd5\xc5\xc8\xfd", "tip \xe5\xbc\xa0\xe4\xb8\x89"},      // two GBK characters
        {"ui 1 'a\xb5\x5c'", "ui 1 'a\xe7\xa4\xac'"},                 // second byte 0x5C
        {"x \xff y", "x ? y"},                                          // no GBK byte
        {"cut \xd5", "cut ?"},                                          // a lead byte at the end
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strGbk);
        EXPECT_EQ(GbkToUtf8(c.strGbk), c.strUtf8);
    }
}

}  // namespace
