/*
 * Tests the error-report mailer: reading the mail setting from WIN.INI in the working folder, a
 * mailer that finds no mail library and so never sends, the subject and recipient of a report, and
 * the error boxes. Before each test the fixture resets two environment variables and the report
 * user name, since all three carry over between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include "MapiMailer.h"
#include "TempWorkDir.h"

namespace {

// The subject prefix, kept as the raw bytes the mailer puts before the user name.
#define REPORT_SUBJECT "Soravel\xb4\xed\xce\xf3\xb1\xa8\xb8\xe6" "by"

class MapiMailerTest : public TempWorkDirTest
{
protected:
    void SetUp() override
    {
        TempWorkDirTest::SetUp();
        unsetenv("WIN_INI");
        unsetenv("ERROR_REPORT_RECIPIENT");
        SetReportUserName("...");  // as at load, whatever an earlier test signed with
    }

    // Writes WIN.INI into the temporary working folder, where IsMapiEnabled reads it.
    static void WriteWinIni(const char* szText) { std::ofstream("WIN.INI") << szText; }
};

TEST_F(MapiMailerTest, TheMailSettingIsReadButNoMailIsEverSent)
{
    // Section and key match whatever their case and with spaces around the equals sign, CRLF lines
    // are read, and only MAPI=1 inside the MAIL section counts.
    const struct { const char* szIni; bool bMapi; } kCases[] = {
        {"[MAIL]\nMAPI=1\n", true},
        {"[Mail]\r\nmapi = 1\r\n", true},
        {"[MAIL]\nMAPI=0\n", false},
        {"[MAIL]\nOther=1\n", false},
        {"[FONTS]\nMAPI=1\n", false},
        {nullptr, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szIni != nullptr ? c.szIni : "no WIN.INI");
        std::remove("WIN.INI");
        if (c.szIni != nullptr)
            WriteWinIni(c.szIni);
        EXPECT_EQ(CMapiMailer::IsMapiEnabled(), c.bMapi);
        CMapiMailer mailer;
        EXPECT_FALSE(mailer.IsEnabled());  // there is no mail library here
        EXPECT_FALSE(mailer.Send());
        // Logoff succeeds with nothing logged on, while Logon and Send fail.
        EXPECT_TRUE(mailer.Logoff());
        EXPECT_FALSE(mailer.Logon());
    }
}

TEST_F(MapiMailerTest, AReportBeforeAnyUserNameIsSignedWithDots)
{
    // The recipient comes from this variable and is empty when it is unset.
    setenv("ERROR_REPORT_RECIPIENT", "bugs@example.com", 1);
    EXPECT_FALSE(SendErrorReport("it broke"));
    EXPECT_EQ(GetMapiMailer().GetSubject(), REPORT_SUBJECT "...");
    EXPECT_EQ(GetMapiMailer().GetNoteText(), "it broke");
    EXPECT_EQ(GetMapiMailer().GetRecipientAddress(), "bugs@example.com");
    // Sending must leave the working folder where it was.
    EXPECT_EQ(std::filesystem::current_path(), m_WorkDir);
}

TEST_F(MapiMailerTest, TheUserNameKeepsItsFirst256Characters)
{
    const std::string strName = std::string(256, 'n') + std::string(44, 'x');
    SetReportUserName(strName.c_str());
    // Of the 300 characters given, the first 256 are kept.
    EXPECT_EQ(std::string(GetReportUserName()), std::string(256, 'n'));
    SendErrorReport("");
    EXPECT_EQ(GetMapiMailer().GetSubject(), REPORT_SUBJECT + std::string(256, 'n'));
    EXPECT_EQ(GetMapiMailer().GetRecipientAddress(), "");
}

TEST_F(MapiMailerTest, ErrorBoxReportsAndShowsTheFormattedText)
{
    SetReportUserName("tester");
    testing::internal::CaptureStderr();
    // ErrorBox returns 1, writes the text to stderr and also sends it as a report signed with the
    // current user name.
    EXPECT_EQ(ErrorBox("lost %d of %s", 3, "frames"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lost 3 of frames"), std::string::npos);
    EXPECT_EQ(GetMapiMailer().GetNoteText(), "lost 3 of frames");
    EXPECT_EQ(GetMapiMailer().GetSubject(), REPORT_SUBJECT "tester");
}

TEST_F(MapiMailerTest, FatalErrorBoxEndsTheProcessWithCodeOne)
{
    // The death test checks exit code 1 and that the formatted text reaches stderr.
    EXPECT_EXIT(FatalErrorBox("cannot go on: %s", "disk"), testing::ExitedWithCode(1), "cannot go on: disk");
}

}  // namespace
