/*
 * Drives the title tab of the achievement module through host messages, Lua calls and frames, then
 * checks what the recorder sent, what the tab's lists hold and what reached the main actor. The
 * tests cover the progress request repeated while the tab is open, the queue that keeps new-title
 * messages while the host holds popups, and how message 108 bodies are read. The bodies covered
 * are the full list, owner records, progress entries, malformed heads and the loss of a title.
 * Each test starts from Load(), and most clear the recorder after it so messages sent while
 * loading do not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "AllocationCount.h"
#include "Velmark/TitleFixture.h"
#include "WideText.h"

namespace {

// Adds three helpers: one marks the title tab open or closed through window variables, one renders
// sent requests as short text, and one runs a single frame that ends at a chosen tick.
class TitleMessagesTest : public TitleHostTest
{
protected:
    void OpenTitleTab(bool bOpen)
    {
        // The dialog's variable 209 is set to 1 on every call, and only the title tab's 206
        // follows bOpen, so closing the tab leaves the dialog itself marked.
        host.gameUI.Window("UI.gameui.achievedlg").vars[209].dValue = 1;
        host.gameUI.Window("UI.gameui.achievedlg.tabTitle").vars[206].dValue = bOpen ? 1 : 0;
    }
    // The first bytes of every request sent so far.
    std::vector<std::string> Requests(size_t nBytes) const
    {
        // Each line is the message id, a space and the first nBytes of the body in hex, such as
        // "108 08 00 00 00".
        std::vector<std::string> requests;
        for (const SentMessage& sent : host.recorder.sent)
            requests.push_back(std::to_string(sent.nMsgId) + " " + HexBytes(sent.body.data(), nBytes));
        return requests;
    }
    // Runs to the tick: the frame that ends there is the one checked.
    void FrameAt(uint32_t uTick)
    {
        // A one-tick frame begun at uTick - 1 ends exactly at uTick; a uTick of 0 would wrap to
        // the largest uint32_t.
        host.SetTick(uTick - 1);
        host.Frames(1, 1);
    }
};

TEST_F(TitleMessagesTest, ProgressIsAskedForEveryThirtySecondsWhileTheTabIsOpen)
{
    Load();
    host.recorder.Clear();
    OpenTitleTab(true);
    // 29999 is one tick short of the 30000 interval, so only the frames at 30000 and 60000 ask.
    FrameAt(29999);
    FrameAt(30000);
    FrameAt(59999);
    FrameAt(60000);
    EXPECT_EQ(Requests(4), (std::vector<std::string>{"108 08 00 00 00", "108 08 00 00 00"}));

    host.recorder.Clear();
    OpenTitleTab(false);
    // The tab stays closed 35000 ticks past the last request at 60000, and still nothing is sent.
    FrameAt(95000);
    EXPECT_TRUE(host.recorder.sent.empty());
    OpenTitleTab(true);  // the first open frame after the interval asks at once
    FrameAt(95001);
    EXPECT_EQ(Requests(4), std::vector<std::string>{"108 08 00 00 00"});
}

TEST_F(TitleMessagesTest, TheTabIsJudgedByTheWindowsTheHostHasNow)
{
    Load();
    OpenTitleTab(false);
    FrameAt(30000);
    // Both windows are destroyed and then made again by OpenTitleTab, so the request at 30001
    // shows the module reads the new windows rather than any it held before.
    host.gameUI.DestroyWindow("UI.gameui.achievedlg");
    host.gameUI.DestroyWindow("UI.gameui.achievedlg.tabTitle");
    OpenTitleTab(true);  // the dialog made anew, its title tab shown
    host.recorder.Clear();
    // The closed frame at 30000 sent nothing, so the first open frame after it asks at once.
    FrameAt(30001);
    EXPECT_EQ(Requests(4), std::vector<std::string>{"108 08 00 00 00"});
}

// A running count-up (its label not there yet, so it never ends) takes the
// frame's busy path; the progress request keeps its time there too.
TEST_F(TitleMessagesTest, ProgressKeepsItsTimeWhileACountUpRuns)
{
    Load();
    host.recorder.Clear();
    OpenTitleTab(true);
    // Parameters 0 and 5 start the count-up, and from here each frame takes the busy path, yet the
    // request still waits for 30000 and goes out there.
    host.CallLua("lua_Title_SetTitleTabParams", {0, 5});
    FrameAt(29999);
    EXPECT_TRUE(host.recorder.sent.empty());
    FrameAt(30000);
    EXPECT_EQ(Requests(4), std::vector<std::string>{"108 08 00 00 00"});
}

// Every frame runs this: with the tab closed long after the last request, it
// looks at the tab's windows and must cost no allocation.
TEST_F(TitleMessagesTest, AnIdleFrameAllocatesNothing)
{
    AddTitle({.nId = 7, .nCategory = 2});
    Load();
    FullList(7, {{7, 100}});
    OpenTitleTab(false);
    // Two frames run before counting, so anything the first frames set up stays outside the
    // measured span.
    host.Frames(2, 16);
    host.recorder.Clear();
    // Update is called directly, with the tick stepped by 16 by hand, so the count covers the
    // module's frame work. No request is due because the tab is closed.
    const long nBefore = g_nAllocations;
    for (int i = 0; i < 200; ++i) {
        host.SetTick(host.Tick() + 16);
        Module().Update(16);
    }
    EXPECT_EQ(g_nAllocations - nBefore, 0);
    EXPECT_TRUE(host.recorder.sent.empty());
}

// A flood of new titles while the host holds popups keeps the newest 256.
TEST_F(TitleMessagesTest, AFloodOfHeldNewTitlesKeepsTheNewestInABoundedQueue)
{
    constexpr int kFlood = 100000;
    Load();
    // The allowance is given before each gain, so only the host's hold keeps the new titles
    // queued.
    host.popupHold.bHolding = true;
    for (int i = 0; i < kFlood; ++i) {
        host.CallLua("lua_Title_AllowNewTitlePopup");
        Gain(7, i, 0);
    }
    // The line logged at that source location appears once for the whole flood, not once for each
    // of the 99,744 messages dropped.
    EXPECT_EQ(LogCount("GameLogic/Velmark/TitleMessages Line:84"), 1);
    const auto& held = Tab().GetHeldMessages();
    ASSERT_EQ(held.size(), 256u);
    // Offset 10 holds the gain's second argument, i. The oldest message kept is 100000 − 256 =
    // 99744 and the newest is 99999, so drops come from the front.
    EXPECT_EQ(BodyReader(held.front().data(), held.front().size()).I32(10), kFlood - 256);
    EXPECT_EQ(BodyReader(held.back().data(), held.back().size()).I32(10), kFlood - 1);
}

TEST_F(TitleMessagesTest, NewTitlesWaitWhileTheHostHoldsPopupsAndLeaveOnePerFrame)
{
    for (int nId : {7, 8, 9})
        AddTitle({.nId = nId, .nCategory = 2});
    Load();
    FullList(0, {});
    host.popupHold.bHolding = true;
    Gain(7, 100, 0);  // 15 bytes in an allocation of exactly that size
    host.CallLua("lua_Title_AllowNewTitlePopup");
    Gain(8, 200, 0);
    host.CallLua("lua_Title_AllowNewTitlePopup");
    Gain(9, 300, 0);
    ASSERT_EQ(Tab().GetHeldMessages().size(), 3u);
    const std::vector<uint8_t>& held = Tab().GetHeldMessages()[0];
    // The copy is 8709 bytes whatever arrived: the 15 received bytes come first and everything
    // after them is zero.
    ASSERT_EQ(held.size(), 8709u);
    EXPECT_TRUE(std::all_of(held.begin() + 15, held.end(), [](uint8_t u) { return u == 0; }));
    // While the messages are held, frames neither fire event 245 nor grant title 7, so a queued
    // message has not been applied yet.
    host.Frames(2, 16);
    EXPECT_TRUE(Fired(245).empty());
    EXPECT_FALSE(Module().HasTitle(7));

    // Once the hold ends, one message leaves per frame, in arrival order: 7, then 8, then 9.
    host.popupHold.bHolding = false;
    std::vector<std::vector<int>> owned;
    for (int i = 0; i < 3; ++i) {
        host.Frames(1, 16);
        owned.push_back({});
        for (int nId : {7, 8, 9})
            if (Module().HasTitle(nId))
                owned.back().push_back(nId);
    }
    EXPECT_EQ(owned, (std::vector<std::vector<int>>{{7}, {7, 8}, {7, 8, 9}}));
    // Each applied gain fires event 245 once.
    EXPECT_EQ(Fired(245).size(), 3u);
    EXPECT_EQ(Fired(243).size(), 1u);  // the first title only
}

TEST_F(TitleMessagesTest, TheFullListReadsAtMost505EntriesAndSetsTheWornTitleOnTheCharacter)
{
    AddTitle({.nId = 7, .nCategory = 2, .szDisplay = "Brave"});
    AddTitle({.nId = 9, .nCategory = 2});
    Load();
    BodyBuilder body(3051);
    // Offset 12 claims 600 entries, but six-byte entries from offset 16 stop at 505: a 506th would
    // start at 16 + 6 × 505 = 3046 and reach 3051, past byte 3050. Offset 6 names title 7.
    body.I32(2, 1).U16(6, 7).I32(12, 600).U8(3050, 0);
    body.U16(16 + 6 * 504, 7).U16(16 + 6 * 505, 9);  // the 506th entry would overlap the level byte
    host.Message(108, body.Bytes());
    // Title 7 lies in entry 505, the last one read, and title 9 in entry 506 is never taken.
    EXPECT_TRUE(Module().HasTitle(7));
    EXPECT_FALSE(Module().HasTitle(9));

    SimActor& actor = host.actorMgr.mainActor;
    EXPECT_EQ(actor.nTitleShown, 7);
    EXPECT_EQ(actor.strTitleText, "Brave");
    // The full list refreshes the main actor once, giving it title 7's display text.
    EXPECT_EQ(host.actorMgr.refreshed, std::vector<IActor*>{&actor});

    // Title 9 has no display text, so wearing it leaves the actor's text empty.
    Wear(9);
    EXPECT_EQ(actor.nTitleShown, 9);
    EXPECT_EQ(actor.strTitleText, "");
    // Subtype 5 takes the worn title off. The list, the wear and this removal make up the three
    // refreshes.
    host.Message(108, BodyBuilder(6).I32(2, 5).Bytes());
    EXPECT_EQ(actor.nTitleShown, 0);
    EXPECT_EQ(host.actorMgr.refreshed.size(), 3u);

    // With no main actor the worn title is still recorded, but no refresh follows.
    host.actorMgr.bHasMainActor = false;
    Wear(7);
    EXPECT_EQ(Module().HasCurTitle(), 1);
    EXPECT_EQ(host.actorMgr.refreshed.size(), 3u);
}

TEST_F(TitleMessagesTest, MalformedHeadsAreIgnored)
{
    AddTitle({.nId = 7, .nCategory = 2});
    Load();
    // Three heads name title 7: one with a nonzero first field, one with subtype 9 and one with
    // subtype 7. None grants the title or sends anything to the UI.
    host.Message(108, BodyBuilder(15).U16(0, 1).I32(2, 3).I32(6, 7).Bytes());
    host.Message(108, BodyBuilder(15).I32(2, 9).I32(6, 7).Bytes());
    host.Message(108, BodyBuilder(15).I32(2, 7).I32(6, 7).Bytes());
    EXPECT_FALSE(Module().HasTitle(7));
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(TitleMessagesTest, OwnerRecordsSetNamesAndCountsOfAllThreeRecords)
{
    for (int nId : {3, 5, 7})
        AddTitle({.nId = nId, .nCategory = 2});
    Load();
    FullList(0, {{3, 100}, {5, 100}, {7, 100}});
    // Counts of 4 set beforehand in categories 0 and 2 let the record with count -1 show its
    // effect.
    Tab().Owned().SetOwnerCount(0, 7, 4);
    Tab().Owned().SetOwnerCount(2, 7, 4);
    BodyBuilder body(9 + 4 * 87);
    // Subtype 6 with four records counted at offset 7. Records are 87 bytes from offset 9, with
    // the id at +0, the count at +2, the name byte at +6 and the name at +15.
    body.I32(2, 6).U16(7, 4);
    body.U16(9, 3).I32(11, 1).U8(15, 1).Text(24, "Ann");
    body.U16(96, 5).I32(98, 7).U8(102, 1).Text(111, "Bob");  // a name only for a single owner
    // A count of -1 adds one to the count already there: 4 becomes 5 in the owned lists, and the
    // catalogue's record reaches 1.
    body.U16(183, 7).I32(185, -1);
    body.U16(270, 5).I32(272, 1).U8(276, 0).Text(285, "Eve");  // no name byte: the name is not taken
    host.Message(108, body.Bytes());

    stTitleLists& owned = Tab().Owned();
    // Category 0 and the titles' own category 2 both take every record.
    for (int nCategory : {0, 2}) {
        SCOPED_TRACE(nCategory);
        EXPECT_STREQ(owned.FindRecord(nCategory, 3)->szOwnerName, "Ann");
        // Title 5's later record, with count 1, replaces the 7 from its earlier one, and neither
        // record's name is kept.
        EXPECT_EQ(owned.FindRecord(nCategory, 5)->nOwnerCount, 1);
        EXPECT_STREQ(owned.FindRecord(nCategory, 5)->szOwnerName, "");
        EXPECT_EQ(owned.FindRecord(nCategory, 7)->nOwnerCount, 5);
    }
    EXPECT_STREQ(Tab().Catalogue().FindRecord(2, 3)->szOwnerName, "Ann");
    EXPECT_EQ(Tab().Catalogue().FindRecord(2, 7)->nOwnerCount, 1);
    EXPECT_TRUE(Module().IsTitleFieldEqual(5, 1));
}

TEST_F(TitleMessagesTest, OwnerRecordsStopAtAHundredAndNamesAreCutTo31Bytes)
{
    AddTitle({.nId = 3, .nCategory = 2});
    AddTitle({.nId = 5, .nCategory = 2});
    Load();
    FullList(0, {{3, 100}, {5, 100}});
    BodyBuilder body(9000);
    // Offset 7 claims 101 records, one more than are read.
    body.I32(2, 6).U16(7, 101);
    body.U16(9, 3).I32(11, 1).U8(15, 1).Text(24, std::string(40, 'n'));
    body.U16(9 + 100 * 87, 5).I32(11 + 100 * 87, 55);  // the 101st record lies past the largest body
    host.Message(108, body.Bytes());
    // The 40-byte name keeps 31 bytes.
    EXPECT_EQ(std::string(Tab().Owned().FindRecord(0, 3)->szOwnerName), std::string(31, 'n'));
    // The 101st record would start at 9 + 100 × 87 = 8709, so its count of 55 is never read and
    // title 5 keeps 0.
    EXPECT_EQ(Tab().Owned().FindRecord(0, 5)->nOwnerCount, 0);
}

TEST_F(TitleMessagesTest, AnOwnerNameCutTo31BytesKeepsOnlyWholeCharacters)
{
    AddTitle({.nId = 3, .nCategory = 2});
    Load();
    FullList(0, {{3, 100}});
    BodyBuilder body(9 + 87);
    body.I32(2, 6).U16(7, 1);
    body.U16(9, 3).I32(11, 1).U8(15, 1).Text(24, WideText(16));  // fills the 32-byte field
    host.Message(108, body.Bytes());
    // Sixteen two-byte characters fill 32 bytes. A cut at 31 would split the sixteenth, so only 15
    // whole characters, 30 bytes, remain.
    EXPECT_EQ(std::string(Tab().Owned().FindRecord(0, 3)->szOwnerName), WideText(15));
}

TEST_F(TitleMessagesTest, ProgressTakesTheFirst200EntriesOfTitlesThatShowACounter)
{
    AddTitle({.nId = 3, .nCategory = 2, .nShowProgress = 1});
    AddTitle({.nId = 5, .nCategory = 2});
    AddTitle({.nId = 7, .nCategory = 2, .nShowProgress = 1});
    Load();
    FullList(0, {{3, 100}, {5, 100}, {7, 100}});
    BodyBuilder body(10 + 201 * 6);
    // Subtype 8 with 201 entries counted at offset 6. Six-byte entries from offset 10 hold the id
    // and then the progress value.
    body.I32(2, 8).I32(6, 201);
    body.U16(10, 3).I32(12, 12);
    body.U16(16, 5).I32(18, 13);
    body.U16(10 + 200 * 6, 7).I32(12 + 200 * 6, 14);  // the 201st entry
    host.Message(108, body.Bytes());
    // Title 3 shows a counter, so its value of 12 reaches category 0, category 2 and the
    // catalogue.
    EXPECT_EQ(Tab().Owned().GetProgress(0, 3), 12);
    EXPECT_EQ(Tab().Owned().GetProgress(2, 3), 12);
    EXPECT_EQ(Tab().Catalogue().GetProgress(2, 3), 12);
    // Title 5 shows no counter and title 7's entry is the 201st, so both read -1.
    EXPECT_EQ(Tab().Owned().GetProgress(0, 5), -1);
    EXPECT_EQ(Tab().Owned().GetProgress(0, 7), -1);
}

TEST_F(TitleMessagesTest, TitleRequestsClearTheWholeSendBuffer)
{
    AddTitle({.nId = 7, .nCategory = 2});
    Load();
    FullList(0, {{7, 100}});
    const struct { const char* szFunction; std::vector<LuaArg> args; const char* szSent; } kCases[] = {
        {"lua_Title_SetCurTitle", {2, 7}, "108 02 00 00 00 07"},
        {"lua_Title_SetCurTitle", {0, 0}, "108 05"},
        {"lua_Title_SetCurTitle", {2, 5}, nullptr},   // not owned
        {"lua_Title_SetCurTitle", {3, 7}, nullptr},   // owned, but in another category
        {"lua_Title_RequestOwnerRecords", {}, "108 06"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szFunction);
        // The buffer is filled with 0xEE before each call, so a request that sent leftover bytes
        // instead of zeros would not match its expected line.
        std::memset(host.loginMgr.GetSendBuffer(), 0xEE, kSendBufferSize);
        host.recorder.Clear();
        if (c.args.empty())
            host.CallLua(c.szFunction);
        else
            host.CallLua(c.szFunction, {c.args[0], c.args[1]});
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(TitleMessagesTest, ALossRemovesOnlyTheOldLevelsBonusAndAnInvalidTitleLeavesTheView)
{
    // Two days after 07-19 10:00, title 8's one-day window has closed, so title 8 is in the table
    // but not valid now.
    host.SetServerTime(k0719At10 + 2 * kOneDay);
    AddTitle({.nId = 7, .nCategory = 2});
    AddTitle({.nId = 8, .nCategory = 2, .nMode = 1, .szFrom = "2012-07-19 10:00:00", .szTo = "2012-07-20 10:00:00"});
    for (int nLevel = 1; nLevel <= 5; ++nLevel)
        AddLevel(nLevel, nLevel * 100, {{{6, nLevel}, {0, 0}, {0, 0}}});
    Load();
    FullList(0, {{7, 100}, {8, 100}}, 5);
    EXPECT_EQ(Tab().LevelAttr().Sum(6), 15);
    EXPECT_TRUE(Tab().Catalogue().Contains(0, 8));

    Lose(8, 3);
    // Only level 5's bonus of 5 leaves, giving 15 − 5 = 10, though the level falls to 3.
    EXPECT_EQ(Tab().LevelAttr().Sum(6), 10);
    EXPECT_EQ(Tab().GetLevel(), 3);
    EXPECT_EQ(Tab().Catalogue().GetCount(0), 390);  // level 4's goal, less the points of the title leaving
    EXPECT_FALSE(Module().HasTitle(8));
    // Title 8 is no longer valid, so it also leaves the catalogue's category 2, and the owned
    // count there falls to 1: title 7 alone.
    EXPECT_FALSE(Tab().Catalogue().Contains(2, 8));
    EXPECT_EQ(Tab().Owned().GetCount(2), 1);
}

}  // namespace
