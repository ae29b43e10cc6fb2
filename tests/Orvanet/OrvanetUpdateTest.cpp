#include <gtest/gtest.h>

#include "AllocationCount.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "CoreTest.h"
#include "tests/Orvanet/WheelEffects.h"

namespace {

constexpr int kActorId = 501;
constexpr int kTemplateId = 77;

class OrvanetUpdateTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        std::vector<uint8_t> record(160, 0);
        record[156] = 1;  // the template asks for the waiting effect
        host.resourceMgr.actorTemplates[kTemplateId] = record;
    }

    // A monster of that template, in the scene, not yet in the awaited state.
    SimActor& AddMonster(int nActorId)
    {
        SimActor& actor = host.actorMgr.AddActor(nActorId);
        actor.nKind = 5;
        actor.nTemplateId = kTemplateId;
        return actor;
    }

    void StartEffectOn(int nActorId) { host.Event(2600, 1142, nActorId); }

    // The (3500, 5) events the core posted, by their first parameter.
    std::vector<intptr_t> WaitPosts() const
    {
        std::vector<intptr_t> posts;
        for (const RaisedEvent& raised : host.recorder.raised)
            if (raised.bPosted && raised.nCategory == 3500 && raised.nEventId == 5)
                posts.push_back(raised.nParam[0]);
        return posts;
    }
};

TEST_F(OrvanetUpdateTest, AGoneActorIsErasedAndTheWaitEndsInTheSameFrame)
{
    AddMonster(kActorId);
    StartEffectOn(kActorId);
    EXPECT_EQ(WaitPosts(), std::vector<intptr_t>{3});
    ASSERT_EQ(host.effectBinder.plays.size(), 1u);

    host.Frames(3, 16);
    EXPECT_EQ(WaitPosts(), std::vector<intptr_t>{3});

    host.actorMgr.RemoveActor(kActorId);
    host.Frames(1, 16);
    EXPECT_EQ(WaitPosts(), (std::vector<intptr_t>{3, 1}));
    const RaisedEvent& last = host.recorder.raised.back();
    EXPECT_EQ(std::vector<intptr_t>(last.nParam, last.nParam + 4), (std::vector<intptr_t>{1, 0, 0, 0}));

    host.Frames(5, 16);
    EXPECT_EQ(WaitPosts().size(), 2u);
}

TEST_F(OrvanetUpdateTest, AnEntryStaysUntilItsActorReachedTheStateAndItsEffectEnded)
{
    const struct { const char* szWhat; bool bInState, bPlaying, bSceneObject; bool bKept; } kCases[] = {
        {"not in the awaited state", false, false, true, true},
        {"in the state, effect still playing", true, true, true, true},
        {"in the state, effect ended", true, false, true, false},
        {"scene object gone", false, true, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        SimActor& actor = AddMonster(kActorId);
        StartEffectOn(kActorId);
        const int nHandle = static_cast<int>(host.effectBinder.plays.size());
        actor.sceneObject.effects[nHandle].bPlaying = c.bPlaying;
        if (c.bInState)
            actor.sceneObject.states[15] = true;
        actor.bHasSceneObject = c.bSceneObject;
        host.Frames(1, 16);
        EXPECT_EQ(WaitPosts().size(), c.bKept ? 1u : 2u);
        host.actorMgr.RemoveActor(kActorId);
        host.Frames(1, 16);
    }
}

TEST_F(OrvanetUpdateTest, TheWaitEndsTenSecondsAfterTheLastStartEvenWithEntriesLeft)
{
    AddMonster(kActorId);
    AddMonster(kActorId + 1);
    StartEffectOn(kActorId);
    host.Frames(1, 4000);
    StartEffectOn(kActorId + 1);  // a later start moves the end of the wait
    host.Frames(1, 10000);
    EXPECT_EQ(WaitPosts(), (std::vector<intptr_t>{3, 3}));
    host.Frames(1, 1);
    EXPECT_EQ(WaitPosts(), (std::vector<intptr_t>{3, 3, 1}));
    host.Frames(10, 1000);
    EXPECT_EQ(WaitPosts().size(), 3u);
}

// The clock is an unsigned millisecond count: a start at 0, past 2^31 or
// just before the wrap must end the wait all the same.
TEST_F(OrvanetUpdateTest, TheWaitEndsWhereverTheClockStands)
{
    const uint32_t kStarts[] = {0u, 0x80000000u, 0xFFFFF000u, 0xFFFFFFFFu};
    for (uint32_t uStart : kStarts) {
        SCOPED_TRACE(uStart);
        host.recorder.Clear();
        AddMonster(kActorId);
        host.SetTick(uStart);
        StartEffectOn(kActorId);
        host.Frames(2, 5000);
        EXPECT_EQ(WaitPosts(), std::vector<intptr_t>{3});
        host.Frames(1, 1);
        EXPECT_EQ(WaitPosts(), (std::vector<intptr_t>{3, 1}));
        host.actorMgr.RemoveActor(kActorId);
        host.Frames(1, 16);
    }
}

TEST_F(OrvanetUpdateTest, OnlyAVisibleMonsterWhoseTemplateAsksForItStartsAWait)
{
    const struct { const char* szWhat; int nKind; bool bVisible; int nTemplateId; } kCases[] = {
        {"not a monster", 1, true, kTemplateId},
        {"hidden", 5, false, kTemplateId},
        {"unknown template", 5, true, 78},
    };
    host.resourceMgr.actorTemplates[79] = std::vector<uint8_t>(160, 0);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        SimActor& actor = AddMonster(kActorId);
        actor.nKind = c.nKind;
        actor.bVisible = c.bVisible;
        actor.nTemplateId = c.nTemplateId;
        StartEffectOn(kActorId);
        StartEffectOn(999);  // no such actor
        EXPECT_TRUE(WaitPosts().empty());
    }
    AddMonster(kActorId).nTemplateId = 79;  // its flag byte is 0
    StartEffectOn(kActorId);
    EXPECT_TRUE(WaitPosts().empty());
    EXPECT_TRUE(host.effectBinder.plays.empty());
}

// Every frame runs this; with nothing to wait for, count down or show it must
// cost no allocation (which any string, file or log line would).
TEST_F(OrvanetUpdateTest, AnIdleFrameAllocatesNothing)
{
    host.EnterMap(40050001);
    host.Frames(2, 16);
    COrvanet* pCore = Core();
    host.recorder.Clear();
    const long nBefore = g_nAllocations;
    for (int i = 0; i < 200; ++i) {
        host.SetTick(host.Tick() + 16);
        pCore->Update(16);
    }
    EXPECT_EQ(g_nAllocations - nBefore, 0);
    EXPECT_TRUE(host.recorder.raised.empty());
    EXPECT_TRUE(host.recorder.ui.empty());
}

// The brick dig's rank rows are drawn every frame as well: names and server
// texts too long for a string's own room must not cost an allocation a row.
TEST_F(OrvanetUpdateTest, DrawingTheBrickDigsRankRowsAllocatesNothing)
{
    const std::string strZone(32, 'Z');
    const std::string strServer(32, 'S');
    std::vector<uint8_t> record = {3, 7};
    record.insert(record.end(), strZone.begin(), strZone.end());
    record.insert(record.end(), strServer.begin(), strServer.end());
    host.resourceMgr.AddTable(89, 66).AddRecord(record);
    const auto Le = [](std::vector<uint8_t>& body, uint64_t uValue, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            body.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
    };
    // a server list (reply 5, list 2) of one row: value, GID, zone 3, server 7 and a 64-byte name
    std::vector<uint8_t> serverList = {4, 0, 0, 136, 0, 5, 2, 1};
    Le(serverList, 500, 4);
    serverList.resize(serverList.size() + 12);
    Le(serverList, 11, 8);
    Le(serverList, 3, 4);
    Le(serverList, 7, 4);
    serverList.resize(serverList.size() + 9);
    serverList.resize(serverList.size() + 64, 'N');
    // a local list (list 1) of one row: GID, a 32-byte name and a value
    std::vector<uint8_t> localList = {4, 0, 0, 136, 0, 5, 1, 1};
    Le(localList, 12, 8);
    localList.resize(localList.size() + 32, 'L');
    Le(localList, 400, 4);
    host.Message(112, serverList);
    host.Message(112, localList);
    // drawn as the host draws, without the host's own bookkeeping
    SimWindow& window = host.WidgetWindow(1945);
    stCellDrawCtx cell{};
    cell.nWidgetId = 1945;
    const std::vector<SimGameUI::Callback> callbacks = host.gameUI.Callbacks();
    const auto DrawRow = [&]() {
        for (const SimGameUI::Callback& cb : callbacks)
            if (cb.nKind == 17 && cb.pfn(&cell, &window, 0, 0) == 1)
                return;
    };
    for (int nType : {2, 1}) {
        SCOPED_TRACE(nType);
        host.CallLua("lua_SetDigRankType", {nType});
        host.display.texts.clear();
        DrawRow();
        ASSERT_EQ(host.display.texts.size(), 1u);
        EXPECT_EQ(host.display.texts[0].strText.size(), nType == 2 ? 76u : 44u);
        host.recorder.quiet = true;  // the host keeps no copy of the texts
        const long nBefore = g_nAllocations;
        for (int i = 0; i < 100; ++i)
            DrawRow();
        EXPECT_EQ(g_nAllocations - nBefore, 0);
        host.recorder.quiet = false;
    }
    EXPECT_EQ(window.vars.at(406).strValue, strZone + "-" + strServer);
}

// Every owner-drawn widget of the core is drawn every frame while open: once
// its pictures are loaded, drawing it again must not allocate.
TEST_F(OrvanetUpdateTest, RedrawingEveryWidgetOfTheCoreAllocatesNothing)
{
    host.EnterMap(40050001);
    host.Frames(2, 16);
    const std::vector<SimGameUI::Callback> callbacks = host.gameUI.Callbacks();
    host.recorder.quiet = true;
    for (const SimGameUI::Callback& cb : callbacks) {
        if (cb.nKind != 17 || cb.nFilter == 0)
            continue;
        SCOPED_TRACE(cb.nFilter);
        SimWindow& window = host.WidgetWindow(cb.nFilter);
        for (int nCell = 0; nCell < 4; ++nCell) {
            stCellDrawCtx cell{};
            cell.nWidgetId = cb.nFilter;
            cell.nCellIndex = nCell;
            cb.pfn(&cell, &window, 0, 0);
            const long nBefore = g_nAllocations;
            for (int i = 0; i < 10; ++i)
                cb.pfn(&cell, &window, 0, 0);
            EXPECT_EQ(g_nAllocations - nBefore, 0) << "cell " << nCell;
        }
    }
    host.recorder.quiet = false;
}

TEST_F(OrvanetUpdateTest, AnIconItemIsReleasedInTheFrameItsMinuteRunsOut)
{
    SimWindow& window = host.WidgetWindow(1586);
    window.vars[304].dValue = 4711;
    window.vars[304].nVarId = 304;
    host.Draw(1586, 0);
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    host.Frames(1, 59999);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 0);
    host.Frames(1, 1);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.infoSystem.printed,
              std::vector<std::string>{"\xd7\xd4\xb6\xaf\xca\xcd\xb7\xc5\xcd\xa8\xd3\xc3\xbb\xe6\xd6\xc6\xcd\xbc\xb1\xea\xce\xef\xc6\xb7\xca\xfd\xbe\xdd\xa3\xba" "4711"});
}

class OrvanetNamedEffectTest : public OrvanetUpdateTest
{
protected:
    // Control 116 in the window "fx" with these properties.
    int ShowEffect(int nLoop, int nPlay, const char* szFile = "fx/star.eff", double dOffsetX = 5, double dOffsetY = -3)
    {
        SimWindow& window = host.gameUI.Window("fx");
        window.rect = {100, 200, 40, 20};
        auto set = [&](int nId, double dValue) { window.vars[nId].nVarId = nId; window.vars[nId].dValue = dValue; };
        set(304, dOffsetX);
        set(303, dOffsetY);
        set(302, nLoop);
        set(301, nPlay);
        window.vars[502].nVarId = 502;
        window.vars[502].strValue = szFile;
        stCustomBufferItem item{116};
        return host.gameUI.InvokeCallback(22, 116, &item, &window);
    }
    double PlayFlag() { return host.gameUI.Window("fx").vars[301].dValue; }
};

TEST_F(OrvanetNamedEffectTest, AnEffectPlaysInTheMiddleOfItsWindowUntilItEnds)
{
    EXPECT_EQ(ShowEffect(0, 1), 1);
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    const auto shown = EffectsBesidesTheWheel(host.effectMgr)[0];
    EXPECT_EQ(shown.strFile, "fx/star.eff");
    EXPECT_EQ(shown.nX, 100 + 20 + 5);
    EXPECT_EQ(shown.nY, 200 + 10 - 3);

    host.Frames(3, 16);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    host.effectMgr.effects.back().bFinished = true;
    host.Frames(1, 16);
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    EXPECT_TRUE(host.effectMgr.effects.back().bReleased);
    EXPECT_EQ(PlayFlag(), 0.0);
}

// Script offsets are held to the int range and so is their sum with the
// window's middle (120, 210): the effect never wraps to the other side.
TEST_F(OrvanetNamedEffectTest, OffsetsBeyondTheIntRangeHoldTheEffectAtItsEnds)
{
    const struct { double dOffsetX, dOffsetY; int nX, nY; } kCases[] = {
        {1e12, -1e12, INT_MAX, INT_MIN + 210},
        {2147483647.0 - 120, 2147483647.0 - 209, INT_MAX, INT_MAX},
        {-1e12, 1e12, INT_MIN + 120, INT_MAX},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dOffsetX);
        ASSERT_EQ(ShowEffect(0, 1, "fx/star.eff", c.dOffsetX, c.dOffsetY), 1);
        ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
        EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].nX, c.nX);
        EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].nY, c.nY);
    }
}

TEST_F(OrvanetNamedEffectTest, ALoopOfOneEndsAfterTenMinutesAndOtherLoopsNeverByTime)
{
    ShowEffect(1, 1);
    host.Frames(1, 599984);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    host.Frames(1, 16);
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    EXPECT_EQ(PlayFlag(), 0.0);

    ShowEffect(2, 1, "fx/moon.eff");
    host.Frames(2, 600000);
    EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
}

// The script names the file below the effect folders; a name that leaves
// them is refused like no name, and ends the effect that played.
TEST_F(OrvanetNamedEffectTest, AnEffectNameOutsideTheEffectFoldersIsRefused)
{
    const size_t nBefore = host.effectMgr.effects.size();
    for (const char* szFile : {"../../etc/pwd", "fx\\..\\..\\win.eff", "/tmp/x.eff", "\\x.eff", "C:\\x.eff", "..",
                               "\xD5\x5C\\..\\..\\win.eff"}) {
        SCOPED_TRACE(szFile);
        ShowEffect(0, 1);
        ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
        EXPECT_EQ(ShowEffect(0, 1, szFile), 1);
        EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    }
    EXPECT_EQ(host.effectMgr.effects.size(), nBefore + 7);  // one star each time, nothing else made

    // "\xD5\x5C" is one GBK character: its second byte is no separator.
    for (const char* szFile : {"fx/sub/moon.eff", "fx/\xD5\x5C..\\moon.eff"}) {
        SCOPED_TRACE(szFile);
        ShowEffect(0, 1, szFile);
        ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
        EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr)[0].strFile, szFile);
    }
}

TEST_F(OrvanetNamedEffectTest, StoppingThePlayFlagRemovesTheEffectWithoutANewOne)
{
    ShowEffect(0, 1);
    EXPECT_EQ(ShowEffect(0, 0), 1);
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    EXPECT_EQ(host.effectMgr.effects.size(), 3u);  // after the recharge draw's two wheel effects
    EXPECT_TRUE(host.effectMgr.effects.back().bReleased);
}

TEST_F(OrvanetNamedEffectTest, ReleaseGivesEffectsAndIconsBackToTheHost)
{
    ShowEffect(0, 1);
    host.WidgetWindow(1586).vars[304] = stUIVar{304, 0, 12.0, ""};
    host.Draw(1586, 0);
    host.ReleaseAll();
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    EXPECT_TRUE(host.effectMgr.effects.back().bReleased);
    EXPECT_EQ(host.itemLogic.objects.back().nReleases, 1);
}

}  // namespace
