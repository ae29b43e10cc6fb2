/*
 * Provides a gtest fixture that moves each test into a fresh folder under the system temp
 * directory. TearDown returns to the previous working directory and deletes the folder, and two
 * helpers write a file of a given size and read a whole file back.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Runs a test inside a fresh folder of its own and removes it afterwards.
class TempWorkDirTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_OldDir = std::filesystem::current_path();
        std::string strPattern = (std::filesystem::temp_directory_path() / "kerneltest.XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so strPattern then holds the created path.
        ASSERT_NE(mkdtemp(strPattern.data()), nullptr);
        m_WorkDir = strPattern;
        std::filesystem::current_path(m_WorkDir);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_OldDir);
        std::error_code error;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(m_WorkDir, error);
    }

    static void WriteFileOfSize(const char* szPath, size_t nSize)
    {
        // Opening the stream truncates any existing file before the bytes are written.
        std::ofstream(szPath, std::ios::binary) << std::string(nSize, 'x');
    }

    static std::string ReadFile(const char* szPath)
    {
        std::ifstream file(szPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_OldDir;
    std::filesystem::path m_WorkDir;
};
