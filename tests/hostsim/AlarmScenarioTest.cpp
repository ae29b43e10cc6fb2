#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "HostTest.h"

namespace {

int CountOf(const std::string& strText, const std::string& strPart)
{
    int nCount = 0;
    for (size_t nPos = strText.find(strPart); nPos != std::string::npos; nPos = strText.find(strPart, nPos + 1))
        ++nCount;
    return nCount;
}

TEST(AlarmScenarioTest, AnAlarmSetAheadRemindsOncePerRepeatWithTheHostEventTheUIEventAndTheNotice)
{
    ScopedWorkDir dir;
    const std::string strCommand = std::string(HOSTSIM_BIN) + " --lib-dir " + HOSTSIM_LIB_DIR + " " + SCENARIO_DIR +
                                   "/alarm.lua 2>/dev/null";
    std::string strOut;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    ASSERT_NE(pPipe, nullptr);
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pPipe))
        strOut += szLine;
    EXPECT_EQ(WEXITSTATUS(pclose(pPipe)), 0) << strOut;

    EXPECT_EQ(CountOf(strOut, "event 4200 16 2788277848 0 0 0\n"), 3) << strOut;
    EXPECT_EQ(CountOf(strOut, "ui 584 OnAlarmEvent 1,0,1,'Boss',''\n"), 3) << strOut;
    // "小闹钟提示：" as the transcript prints it, in UTF-8
    EXPECT_EQ(CountOf(strOut, "notice \xe5\xb0\x8f\xe9\x97\xb9\xe9\x92\x9f\xe6\x8f\x90\xe7\xa4\xba\xef\xbc\x9a" "Boss\n"), 3)
        << strOut;
    EXPECT_NE(strOut.find("reminders 3\n"), std::string::npos) << strOut;
}

}  // namespace
