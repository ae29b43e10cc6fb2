/*
 * Tests two checks on GBK byte strings. IsPlainFileName accepts only a single, non-empty name with
 * no separator, drive or "..". IsPathInsideFolder allows subfolders but refuses absolute paths,
 * drives, colons and ".." parts. Both walk the text as GBK characters. A 0x5C that is the second
 * byte of a two-byte character therefore does not count as a backslash. 0xFF starts no character,
 * so the byte after it stands alone.
 */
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
        {"\x95\x5C", true},           // a GBK character ending in '\'
        {"\xD5\x5C\x31", true},
        {"\xC7\xEF\xD5\x5C", true},
        {"\xD5\x5C\\x", false},      // a '\' after one
        {"\xFF\x5C", false},          // 0xFF starts no GBK character
        {"head\x81", true},           // a lead byte at the end
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(IsPlainFileName(c.szName), c.bPlain);
    }
}

TEST(ResourceNamesTest, APathInsideItsFolderMayHaveSubfoldersButNoWayOut)
{
    // In "\x81\\.." the backslash is the second byte of the 0x81 character, so ".." belongs to the
    // same name. '/' is outside the GBK trail-byte range, so in "\x81/.." it stays a separator and
    // ".." becomes a parent step. A colon anywhere, as in "star.eff:stream", is refused.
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
        {"\xD5\x5C..\\star.eff", true},   // a GBK character ending in '\', then ".."
        {"fx/\xD5\x5C..", true},
        {"\xD5\x5C\\..\\star.eff", false},
        {"\xFF\\..\\star.eff", false},
        {"\x81\\..", true},               // one character, then "."s
        {"\x81/..", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(IsPathInsideFolder(c.szName), c.bInside);
    }
}
