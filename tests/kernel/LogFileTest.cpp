/*
 * Tests the kernel log file: the size check on an existing client.log when a CLogFile is made,
 * LogOnce writing each distinct text once, WriteLog writing every time with a length cap, and the
 * logging of assertion boxes. Each test runs in a temporary working folder. Tests that write open
 * kernel.log through the shared GetLogFile first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "KernelUtil.h"
#include "LogFile.h"
#include "TempWorkDir.h"
#include "kernel.h"

namespace {

class LogFileTest : public TempWorkDirTest
{
protected:
    // The lines after the blank lines that opening the log writes.
    static std::vector<std::string> LogLines(const char* szPath)
    {
        std::istringstream stream(ReadFile(szPath));
        std::vector<std::string> lines;
        // Dropping blank lines removes the ones written when the log opens.
        for (std::string strLine; std::getline(stream, strLine);)
            if (!strLine.empty())
                lines.push_back(strLine);
        return lines;
    }

    static std::string TextOf(const std::string& strLine)
    {
        // A line must begin with a bracketed timestamp with milliseconds; group 1 is the text
        // after it.
        static const std::regex kStamp(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\](.*)$)");
        std::smatch match;
        // A line without the stamp comes back marked, so the comparison shows it instead of
        // passing.
        return std::regex_match(strLine, match, kStamp) ? match[1].str() : "<no stamp: " + strLine + ">";
    }
};

TEST_F(LogFileTest, AClientLogOverOneMegabyteIsDeletedAtLoad)
{
    const struct { size_t nSize; bool bKept; } kCases[] = {
        {0x100001, false},
        {0x100000, true},
        {10, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nSize);
        WriteFileOfSize("client.log", c.nSize);
        CLogFile log;
        EXPECT_EQ(std::filesystem::exists("client.log"), c.bKept);
        std::filesystem::remove("client.log");
    }
    // Making a CLogFile with no client log present creates none.
    CLogFile withoutAnyLog;
    EXPECT_FALSE(std::filesystem::exists("client.log"));
}

TEST_F(LogFileTest, LogOnceWritesEachDistinctTextOnceWithATimestamp)
{
    ASSERT_TRUE(GetLogFile().Open("kernel.log"));
    LogOnce("value %d", 1);
    LogOnce("value %d", 2);
    LogOnce("value %d", 1);
    // This formats to the same text as value %d with 2, so it is not written again: LogOnce
    // compares formatted texts.
    LogOnce("%s", "value 2");
    const auto lines = LogLines("kernel.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[0]), "value 1");
    EXPECT_EQ(TextOf(lines[1]), "value 2");
    // Opening writes two newlines before the first entry.
    EXPECT_EQ(ReadFile("kernel.log").substr(0, 2), "\n\n");
}

TEST_F(LogFileTest, ATextLoggedOnceBeforeTheFileWasOpenIsNotWrittenLater)
{
    // The text is remembered although no file is open, so the later identical call writes nothing.
    LogOnce("early %s", "bird");
    ASSERT_TRUE(GetLogFile().Open("kernel.log"));
    LogOnce("early bird");
    LogOnce("late");
    const auto lines = LogLines("kernel.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TextOf(lines[0]), "late");
}

TEST_F(LogFileTest, WriteLogWritesEveryTimeAndCutsLongTexts)
{
    // Written before Open, this text is lost.
    WriteLog("before the file is open");
    ASSERT_TRUE(GetLogFile().Open("kernel.log"));
    WriteLog("again");
    WriteLog("again");
    WriteLog("%s", std::string(2000, 'w').c_str());
    const auto lines = LogLines("kernel.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[0]), "again");
    EXPECT_EQ(TextOf(lines[1]), "again");
    // The 2000 characters are cut to 1023.
    EXPECT_EQ(TextOf(lines[2]), std::string(1023, 'w'));
}

TEST_F(LogFileTest, AnAssertionShownInTheBoxIsLoggedOnce)
{
    ASSERT_TRUE(GetLogFile().Open("kernel.log"));
    EnableAssertBox(true);
    testing::internal::CaptureStderr();
    KernelAssert("bOk", "Some/File", 3);
    KernelAssert("bOk", "Some/File", 3);
    testing::internal::GetCapturedStderr();
    EnableAssertBox(false);
    const auto lines = LogLines("kernel.log");
    // The second, identical assertion adds nothing.
    ASSERT_EQ(lines.size(), 4u);  // the box text has four lines
    EXPECT_EQ(TextOf(lines[0]), " expression: bOk");
    EXPECT_EQ(lines[3], " \"OK\" to debug(Only in debug mode), \"Cancel\" to continue.");
}

}  // namespace
