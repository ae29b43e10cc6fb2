#include <gtest/gtest.h>

#include <string>
#include "HostTest.h"
#include "ScenarioRun.h"

namespace {

// The evaluation scenario: the screen opens once, every paint of the sheet
// and of the wheels is taken, the roll starts and stops and ends in 202.
TEST(EvaluationScenarioTest, AFinishedRunOpensTheSheetAndARowOneRollEndsInItsResult)
{
    ScopedWorkDir dir;
    int nExit = 0;
    const std::string strOut = RunScenario("evaluation.lua", nExit);
    EXPECT_EQ(nExit, 0) << strOut;

    const std::string kLines[] = {
        "ui 146 OnOpenPWorldEstimation 1,0\n",
        "event 4200 17 1 0 0 0\n",
        "sheet painted 200\n",
        "send 43 07 00 01\n",
        "send 43 07 00 02\n",
        "ui 202 OnRewardRandingOver 1,1\n",
        "wheels painted 100\n",
    };
    size_t nPos = 0;
    for (const std::string& strLine : kLines) {
        SCOPED_TRACE(strLine);
        const size_t nFound = strOut.find(strLine, nPos);
        ASSERT_NE(nFound, std::string::npos) << strOut;
        nPos = nFound + strLine.size();
    }
}

}  // namespace
