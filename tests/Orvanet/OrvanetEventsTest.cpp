/*
 * Drives the module through host events, commands and map changes, then checks the return value
 * and the requests sent. Each sent line is the message id followed by the body bytes in hex. A
 * result of 1 ends the event walk, and 0 leaves the event to later handlers.
 */
#include <gtest/gtest.h>

#include "GameLogic/Orvanet/Orvanet.h"
#include "CoreTest.h"

namespace {

using OrvanetEventsTest = CoreTest;

TEST_F(OrvanetEventsTest, RequestEventsSendTheirBodiesAndEndTheWalk)
{
    // Traced: the value choice sends only when p2 is 0, and puts p3 (7) after 01. Mode 3 is
    // unknown but still sends, with 00. The grade 0x01020304 goes out low byte first, as 04 03 02
    // 01.
    const struct { const char* szWhat; int nCategory, nId; intptr_t p1, p2, p3; int nResult; std::vector<std::string> sent; } kCases[] = {
        {"value choice of another kind", 3100, 2, 6, 1, 7, 0, {}},
        {"value choice", 3100, 2, 6, 0, 7, 1, {"43 01 07"}},
        {"mode 2", 3200, 4, 2, 9, 0, 1, {"43 02 09"}},
        {"unknown mode still sends", 3200, 4, 3, 9, 0, 1, {"43 00 09"}},
        {"grade", 4300, 3, 0x01020304, 0, 0, 1, {"43 06 04 03 02 01"}},
        {"reward", 4300, 8, 5, 0, 0, 1, {"43 0b 05"}},
        {"setting screen", 4300, 2, 0, 0, 0, 1, {}},
        {"key event", 4300, 5, 0, 0, 0, 1, {}},
        {"host state 6/1", 5400, 2, 6, 1, 0, 1, {}},
        {"host state 6/2", 5400, 4, 6, 2, 0, 0, {}},
        {"prize choice", 4300, 9, 0, 0, 0, 1, {}},
        {"ignored", 5700, 5705, 0, 0, 0, 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        // p1 to p3 follow the category and the id in Event's arguments.
        EXPECT_EQ(host.Event(c.nCategory, c.nId, c.p1, c.p2, c.p3), c.nResult);
        EXPECT_EQ(SentLines(), c.sent);
    }
}

TEST_F(OrvanetEventsTest, CommandsSendTheirRequestsAndLevel75IsTooHighForTheTrial)
{
    const struct { int nCommand; int nLevel; std::vector<std::string> sent; } kCases[] = {
        {94, 1, {"112 08"}},
        {103, 1, {"112 0b 05"}},
        {108, 1, {"43 0c"}},
        {122, 74, {"112 0f 02"}},
        {122, 75, {}},
        {7, 1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCommand);
        host.recorder.Clear();
        // Attribute 103 is the level; command 122 sends at level 74 and sends nothing at 75.
        host.actorMgr.mainActor.attrs[103] = c.nLevel;
        // The command is the second parameter, and every command returns 0.
        EXPECT_EQ(host.Event(3100, 9, 0, c.nCommand), 0);
        EXPECT_EQ(SentLines(), c.sent);
    }
}

// The brick dig asks for its open state on every map.
TEST_F(OrvanetEventsTest, EnteringAMapAsksForThePersonalWorldOutsideGroup4012)
{
    const struct { int nMapId; int nGroup; bool bAsks; } kCases[] = {
        {10000, 0, true}, {10001, 1, true}, {40120001, 4012, false}, {40050001, 4005, true},
    };
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.recorder.Clear();
        host.EnterMap(c.nMapId);
        EXPECT_EQ(pCore->GetEnteredMapGroup(), c.nGroup);
        const std::vector<std::string> kWithQuery = {"43 08", "112 1a 01 88"};
        const std::vector<std::string> kWithout = {"112 1a 01 88"};
        // Every map sends the brick dig's query, and only group 4012 skips "43 08".
        EXPECT_EQ(SentLines(), c.bAsks ? kWithQuery : kWithout);
        host.LeaveMap(c.nMapId);
        // Leaving the map resets the group to 0.
        EXPECT_EQ(pCore->GetEnteredMapGroup(), 0);
    }
}

TEST_F(OrvanetEventsTest, MessagesOfOtherOwnersOnlyKeepTheirResults)
{
    // Message 117 ends the walk only when its third byte is 5, which opens the roll's window.
    EXPECT_EQ(host.Message(117, {0, 0, 5}), 1);
    EXPECT_EQ(host.Message(117, {0, 0, 6}), 0);  // the climb's roll, left to later rows too
    EXPECT_EQ(host.Message(117, {}), 0);
    EXPECT_EQ(host.Message(43, {}), 0);
    EXPECT_EQ(host.Message(118, {}), 0);
    // only the roll's window opened
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"86 'NewYearRollWnd',1"});
    // The other messages record nothing, not even sent lines.
    EXPECT_EQ(host.recorder.lines.size(), 1u);
}

TEST_F(OrvanetEventsTest, TheShareEventOffersTheGreetingAndMessage2709MarksTheWindow)
{
    // Event 3100/21 hands one greeting text to the share service.
    host.Event(3100, 21);
    EXPECT_EQ(host.kept.zephTalk.shared, std::vector<std::string>{"\xce\xd2\xd4\xdaSoravel\xa3\xac\xc4\xe3\xd4\xda\xc4\xc4\xc0\xef\xa3\xbf"});
    host.Message(2709, {1});
    // Message 2709 with body 1 sets variable 209 of that window to 1.
    EXPECT_EQ(host.gameUI.Window("UI.gameui.kovirra").vars[209].dValue, 1.0);
}

}  // namespace
