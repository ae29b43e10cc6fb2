/*
 * Checks the file helpers of platform: FileSize, MarkerFileExists, FileExists, DeleteFile and
 * FindFirstFile. Each test runs with a fresh temp folder as its working directory, because marker
 * files and relative patterns are resolved against it. TearDown leaves the folder and removes it
 * with everything inside.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"

namespace {

// A scratch folder that is also the working directory while a test runs.
class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = testing::TempDir() + "platform-files-XXXXXX";
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
        ASSERT_EQ(chdir(m_strDir.c_str()), 0);
    }
    void TearDown() override
    {
        (void)!chdir("/");
        // Changing to / first means the folder is no longer the working directory while it is
        // removed.
        std::filesystem::remove_all(m_strDir);
    }
    void Write(const std::string& strPath, const std::string& strBytes)
    {
        std::ofstream(strPath, std::ios::binary) << strBytes;
    }

    std::string m_strDir;
};

TEST_F(FilesTest, SizeIsTheByteCountOrMinusOneWhenTheFileCannotBeOpened)
{
    Write("empty", "");
    Write("log", std::string(0x100001, 'x'));
    mkdir("folder", 0755);
    // A folder cannot be read as a file, so it gives -1, as do a missing path and null.
    const struct { const char* szPath; long long nSize; } kCases[] = {
        {"empty", 0},
        {"log", 0x100001},
        {"missing", -1},
        {"folder", -1},
        {nullptr, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szPath ? c.szPath : "null");
        EXPECT_EQ(platform::FileSize(c.szPath), c.nSize);
    }
}

TEST_F(FilesTest, MarkerFilesAreLookedUpInTheWorkingDirectory)
{
    Write("#ZQRUNX#", "");
    EXPECT_TRUE(platform::MarkerFileExists("#ZQRUNX#"));
    EXPECT_FALSE(platform::MarkerFileExists("#58026"));
    ASSERT_EQ(chdir("/"), 0);
    // Once the test has left the folder the marker is no longer found, while an absolute path to
    // it still is.
    EXPECT_FALSE(platform::MarkerFileExists("#ZQRUNX#"));
    EXPECT_TRUE(platform::FileExists((m_strDir + "/#ZQRUNX#").c_str()));
    EXPECT_FALSE(platform::FileExists(nullptr));
    EXPECT_FALSE(platform::FileExists(""));
}

TEST_F(FilesTest, DeletingRemovesTheFileAndFailsWhenThereIsNone)
{
    Write("client.log", "old");
    EXPECT_TRUE(platform::DeleteFile("client.log"));
    EXPECT_FALSE(platform::FileExists("client.log"));
    // A second delete fails because the file is already gone.
    EXPECT_FALSE(platform::DeleteFile("client.log"));
    EXPECT_FALSE(platform::DeleteFile(nullptr));
}

TEST_F(FilesTest, FindFirstFileGivesTheSmallestMatchingNameWithoutItsFolder)
{
    mkdir("data", 0755);
    for (const char* szName : {"gamma.txt", "beta.dat", "alpha.dat", ".hidden", "a[1].log", "noext", "sub"})
        Write(std::string("data/") + szName, "");
    mkdir("data/sub.d", 0755);
    const struct { std::string strPattern; const char* szFound; } kCases[] = {
        {"data/*.dat", "alpha.dat"},
        {"data/b*", "beta.dat"},
        {"data/?eta.dat", "beta.dat"},
        {"data/g*t", "gamma.txt"},
        {"data/*a*a*", "alpha.dat"},
        {"data/a[1].log", "a[1].log"},        // brackets are plain characters
        {"data/*.*", ".hidden"},               // matches names without a dot as well
        {"data/noext", "noext"},
        {"data/su?.d", "sub.d"},               // folders are names too
        {"data/*.none", nullptr},
        {"data/?", nullptr},
        {"data/", nullptr},
        {"data/beta.da", nullptr},
        {"nothere/*", nullptr},
        {"*.txt", nullptr},
        {m_strDir + "/data/*.txt", "gamma.txt"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strPattern);
        std::string strName = "unchanged";
        EXPECT_EQ(platform::FindFirstFile(c.strPattern.c_str(), &strName), c.szFound != nullptr);
        // On a miss the output string keeps its old value.
        EXPECT_EQ(strName, c.szFound ? c.szFound : "unchanged");
    }
    ASSERT_EQ(chdir("data"), 0);
    std::string strName;
    EXPECT_TRUE(platform::FindFirstFile("*.txt", &strName));
    // From inside data, the same relative pattern finds the file.
    EXPECT_EQ(strName, "gamma.txt");
}

}  // namespace
