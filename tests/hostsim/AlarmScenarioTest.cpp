/*
 * Runs the alarm scenario and checks its transcript. An alarm set ahead gives three reminders, and
 * each one produces a host event, a UI call and a notice. Runs repeated in one folder give the
 * same result.
 */
#include <gtest/gtest.h>

#include <string>
#include "HostTest.h"
#include "ScenarioRun.h"

namespace {

int CountOf(const std::string& strText, const std::string& strPart)
{
    int nCount = 0;
    // The search resumes one place past each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t nPos = strText.find(strPart); nPos != std::string::npos; nPos = strText.find(strPart, nPos + 1))
        ++nCount;
    return nCount;
}

TEST(AlarmScenarioTest, AnAlarmSetAheadRemindsOncePerRepeatWithTheHostEventTheUIEventAndTheNotice)
{
    ScopedWorkDir dir;
    int nExit = 0;
    const std::string strOut = RunScenario("alarm.lua", nExit);
    EXPECT_EQ(nExit, 0) << strOut;

    EXPECT_EQ(CountOf(strOut, "event 4200 16 2788277848 0 0 0\n"), 3) << strOut;
    EXPECT_EQ(CountOf(strOut, "ui 584 OnAlarmEvent 1,0,1,'Boss',''\n"), 3) << strOut;
    // "小闹钟提示：" as the transcript prints it, in UTF-8
    EXPECT_EQ(CountOf(strOut, "notice \xe5\xb0\x8f\xe9\x97\xb9\xe9\x92\x9f\xe6\x8f\x90\xe7\xa4\xba\xef\xbc\x9a" "Boss\n"), 3)
        << strOut;
    EXPECT_NE(strOut.find("reminders 3\n"), std::string::npos) << strOut;
}

// Each run starts from no alarm file: what one run wrote does not carry over.
TEST(AlarmScenarioTest, RunsInARowRemindAlike)
{
    // All three runs share one folder, so a file left by one run would be seen by the next one.
    ScopedWorkDir dir;
    for (int nRun = 0; nRun < 3; ++nRun) {
        SCOPED_TRACE(nRun);
        int nExit = 0;
        const std::string strOut = RunScenario("alarm.lua", nExit);
        EXPECT_EQ(nExit, 0) << strOut;
        EXPECT_NE(strOut.find("reminders 3\n"), std::string::npos) << strOut;
    }
}

}  // namespace
