/*
 * Checks platform::GetProfileString, which reads a key of a section from the INI file named by the
 * WIN_INI environment variable or, when that is unset, WIN.INI in the working directory. SetUp
 * clears WIN_INI so each test starts from the default file.
 */
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"

namespace {

class ProfileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = testing::TempDir() + "platform-ini-XXXXXX";
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
        ASSERT_EQ(chdir(m_strDir.c_str()), 0);
        unsetenv("WIN_INI");
    }
    void TearDown() override
    {
        (void)!chdir("/");
        std::filesystem::remove_all(m_strDir);
    }
    void Write(const std::string& strPath, const std::string& strText)
    {
        std::ofstream(strPath, std::ios::binary) << strText;
    }

    std::string m_strDir;
};

TEST_F(ProfileTest, ReadsAKeyOfASectionIgnoringCaseAndSurroundingBlanks)
{
    Write("custom.ini",
          "MAPI=top\r\n"
          "; [Mail] MAPI=comment\r\n"
          "[Fonts]\r\n"
          "MAPI = fonts\r\n"
          "  [ Mail ]  \r\n"
          "\r\n"
          "  MAPI \t=  1  \r\n"
          "Empty=\r\n"
          "Path = C:\\a b = c\r\n"
          "[\xb0\x41]\n"
          "key=gbk\n");
    ASSERT_EQ(setenv("WIN_INI", (m_strDir + "/custom.ini").c_str(), 1), 0);
    // Lines before any section and lines starting with ; do not count as part of Mail. Blanks are
    // trimmed around section names, keys and values, and the value is everything after the first
    // =, inner blanks and = included. CRLF and LF endings both work. \xb0\x61 differs from
    // \xb0\x41 only in the case bit of its second byte, so \xb0 must be read as the lead of a
    // two-byte character.
    const struct { const char* szSection; const char* szKey; const char* szValue; } kCases[] = {
        {"MAIL", "MAPI", "1"},
        {"mail", "mapi", "1"},
        {"Fonts", "MAPI", "fonts"},
        {"MAIL", "Empty", ""},                 // present but empty is not missing
        {"Mail", "Path", "C:\\a b = c"},
        {"MAIL", "Missing", "default"},
        {"Nope", "MAPI", "default"},
        {"\xb0\x41", "KEY", "gbk"},
        {"\xb0\x61", "key", "default"},        // the second byte of a GBK character keeps its case
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.szSection << " " << c.szKey);
        EXPECT_EQ(platform::GetProfileString(c.szSection, c.szKey, "default"), c.szValue);
    }
}

TEST_F(ProfileTest, WithoutASettingTheFileIsWinIniInTheWorkingDirectory)
{
    EXPECT_EQ(platform::GetProfileString("MAIL", "MAPI", "0"), "0");
    Write("WIN.INI", "[MAIL]\nMAPI=1\n");
    EXPECT_EQ(platform::GetProfileString("MAIL", "MAPI", "0"), "1");
    ASSERT_EQ(setenv("WIN_INI", (m_strDir + "/absent.ini").c_str(), 1), 0);
    // A WIN_INI that names an absent file gives the default instead of falling back to WIN.INI.
    EXPECT_EQ(platform::GetProfileString("MAIL", "MAPI", "0"), "0");
    // A null default comes back as an empty string.
    EXPECT_EQ(platform::GetProfileString("MAIL", "MAPI", nullptr), "");
}

}  // namespace
