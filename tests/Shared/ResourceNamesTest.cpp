#include <gtest/gtest.h>

#include <string>
#include "GameLogic/Shared/ResourceNames.h"

TEST(ResourceNamesTest, APlainFileNameHoldsNoSeparatorDriveOrParent)
{
    const struct { const char* szName; bool bPlain; } kCases[] = {
        {"head_01", true},
        {"..x", true},
        {"\xC4\xD0\xCD\xB7", true},  // GBK text
        {"", false},
        {"..", false},
        {"..\\..\\..\\Windows\\win", false},
        {"../../etc/pwd", false},
        {"sub/head", false},
        {"C:head", false},
        {"\x95\x5C", false},  // a GBK character ending in '\'
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(IsPlainFileName(c.szName), c.bPlain);
    }
}

TEST(ResourceNamesTest, APathInsideItsFolderMayHaveSubfoldersButNoWayOut)
{
    const struct { const char* szName; bool bInside; } kCases[] = {
        {"star.eff", true},
        {"fx/star.eff", true},
        {"fx\\big\\star.eff", true},
        {"fx/..star.eff", true},
        {"", false},
        {"..", false},
        {"../star.eff", false},
        {"fx/../../star.eff", false},
        {"fx\\..", false},
        {"fx/..\\star.eff", false},
        {"/etc/star.eff", false},
        {"\\Windows\\star.eff", false},
        {"C:\\fx\\star.eff", false},
        {"star.eff:stream", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(IsPathInsideFolder(c.szName), c.bInside);
    }
}
