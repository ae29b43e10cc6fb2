/*
 * Checks how event parameters are printed. For category 5100, events 2 and 3 print a pointer
 * parameter as @ followed by the bytes of the list it points to, and every other parameter prints
 * as its number. Two lists with the same content at different addresses print alike in posted and
 * sent events, in delivery lines, and across two runs of the title scenario.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "HostTest.h"
#include "ScenarioRun.h"
#include "hostsim/DeliveryLine.h"
#include "hostsim/EventParamText.h"

namespace {

using AttrList = std::array<uint8_t, 1796>;

// Two attribute lists of one content, at two addresses.
AttrList ListWithOneEntry()
{
    // Zeroed first, so only the bytes set below differ from zero, and both copies built by this
    // function are byte for byte equal.
    AttrList list{};
    list[2] = 1;     // one entry
    list[4] = 3;     // type 3
    list[6] = 3;
    list[7] = 0x10;  // sum 0x2710 = 10000
    list[8] = 0x27;
    return list;
}

TEST(EventParamTextTest, TheTitleListsPrintTheirBytesAndEveryOtherParameterItsNumber)
{
    const AttrList first = ListWithOneEntry();
    const AttrList second = ListWithOneEntry();
    const AttrList zeros{};
    const auto address = [](const AttrList& list) { return reinterpret_cast<intptr_t>(list.data()); };
    // Event 2 reads two pointer parameters and event 3 reads one. A 0 prints as 0 and an all-zero
    // list as a bare @. Event 4 and other categories print plain numbers, even one above 2^31.
    const struct { int nCategory, nEventId; intptr_t params[4]; const char* szText; } kCases[] = {
        {5100, 2, {address(first), address(second), 0, 0}, " @000001000300031027 @000001000300031027 0 0"},
        {5100, 3, {address(second), 0, 0, 0}, " @000001000300031027 0 0 0"},
        {5100, 2, {address(zeros), 0, 0, 0}, " @ 0 0 0"},
        {5100, 4, {0, 0, 0, 0}, " 0 0 0 0"},
        {4200, 16, {intptr_t{2788277848}, -1, 7, 0}, " 2788277848 -1 7 0"},
        {5200, 26, {77, 1, 0, 0}, " 77 1 0 0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nCategory << ", " << c.nEventId);
        EXPECT_EQ(EventParamText(c.nCategory, c.nEventId, c.params), c.szText);
    }
}

class EventParamLineTest : public HostTest
{
};

TEST_F(EventParamLineTest, APostedTitleListPrintsAlikeFromWhereverItLies)
{
    const AttrList first = ListWithOneEntry();
    const AttrList second = ListWithOneEntry();
    host.manager.PostEvent(1, 5100, 2, reinterpret_cast<intptr_t>(first.data()), 0, 0, 0);
    host.manager.SendEvent(1, 5100, 2, reinterpret_cast<intptr_t>(second.data()), 0, 0, 0, false);
    EXPECT_EQ(host.recorder.lines,
              (std::vector<std::string>{"post 5100 2 @000001000300031027 0 0 0", "event 5100 2 @000001000300031027 0 0 0"}));
    // The text is only how the event is printed: the recorded event still carries the first list's
    // address.
    EXPECT_EQ(host.recorder.raised[0].nParam[0], reinterpret_cast<intptr_t>(first.data()));
}

TEST(DeliveryLineParamTest, AModulesTitleListIsDeliveredByItsBytesAndAScenariosNumbersAsNumbers)
{
    const AttrList list = ListWithOneEntry();
    stEvent event{};
    event.nCategory = 5100;
    event.nEventId = 2;
    event.nParam1 = reinterpret_cast<intptr_t>(list.data());
    // With true the parameter is taken as a module's pointer and its list's bytes are printed;
    // with false the same slot prints as a number.
    EXPECT_EQ(DeliveryLine(event, {}, true), "deliver event 5100 2 @000001000300031027 0 0 0 to nobody");
    event.nParam1 = 12345;  // what a scenario's host.event may give: never read as a pointer
    EXPECT_EQ(DeliveryLine(event, {}, false), "deliver event 5100 2 12345 0 0 0 to nobody");
}

// The title scenario posts the lists and their copies, which lie elsewhere in each run.
TEST(EventParamScenarioTest, TwoRunsOfTheTitleScenarioPrintTheSameTranscript)
{
    ScopedWorkDir dir;
    int nFirstExit = -1;
    int nSecondExit = -1;
    const std::string strFirst = RunScenario("title.lua", nFirstExit);
    const std::string strSecond = RunScenario("title.lua", nSecondExit);
    EXPECT_EQ(nFirstExit, 0);
    EXPECT_EQ(nSecondExit, 0);
    EXPECT_NE(strFirst.find("post 5100 2 @"), std::string::npos) << strFirst;
    // The transcripts are equal only because lists print by their content: the copies lie at other
    // addresses in each run.
    EXPECT_EQ(strFirst, strSecond);
}

}  // namespace
