#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include "GameLogic/Shared/GbkText.h"

namespace {

// 张 is D5 C5, 一 is D2 BB in GBK.
const struct
{
    std::string_view text;
    size_t nMax;
    size_t nFit;
} kFitCases[] = {
    {"abcd", 4, 4},                       // fits exactly
    {"abcde", 4, 4},                      // plain bytes cut anywhere
    {"ab张", 3, 2},                       // the cut would split 张
    {"ab张", 4, 4},
    {"张张x", 2, 2},                      // the cut falls after a whole pair
    {"张张x", 3, 2},
    {"a\x81(b", 2, 2},                    // a lone lead byte before ASCII stays
    {"a\x81\x7F", 2, 2},                  // 0x7F is no trail byte
    {"a\xFF" "A", 2, 2},                  // 0xFF begins no character
    {"a\x95\x5C" "b", 2, 1},              // a character whose second byte is '\'
    {"a\x95\x5C" "b", 3, 3},
    {"a\xD5|b", 2, 1},                    // ... or '|'
    {"a\xD5" "A", 2, 1},                  // ... or a letter
    {"a\x81\x81\x81", 3, 3},              // pairs are counted from the start
    {"a\x81\x81\x81", 2, 1},
    {"ab\x81", 3, 3},                     // a lone high byte at the text's end
    {"ab\x81", 2, 2},
    {"", 5, 0},
    {"", 0, 0},
    {"a", 0, 0},
    {"张", 1, 0},
    {"a张", 1, 1},
    {"\x81(", 1, 1},
};

}  // namespace

TEST(GbkTextTest, AFittingLengthEndsOnAWholeCharacter)
{
    for (const auto& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.nMax);
        EXPECT_EQ(GbkFitLength(c.text, c.nMax), c.nFit);
    }
}

TEST(GbkTextTest, ACopyKeepsWholeCharactersAndItsTerminator)
{
    for (const auto& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.nMax);
        char szDst[8];
        std::memset(szDst, '#', sizeof(szDst));
        EXPECT_EQ(CopyGbkText(szDst, c.nMax + 1, c.text), c.nFit);
        EXPECT_EQ(std::string(szDst), std::string(c.text.substr(0, c.nFit)));
        EXPECT_EQ(szDst[c.nMax + 1], '#');  // nothing past the destination
    }
    char cUntouched = '#';
    EXPECT_EQ(CopyGbkText(&cUntouched, 0, "ab"), 0u);
    EXPECT_EQ(cUntouched, '#');
}

TEST(GbkTextTest, AFormattedTextTooLongForItsArrayEndsOnAWholeCharacter)
{
    char szCell[32];
    EXPECT_EQ(FormatGbkText(szCell, "%s(%s)", "张张张张张张张张张张张张张张x", "一区"), 35);  // the whole text's length
    EXPECT_EQ(std::string(szCell), "张张张张张张张张张张张张张张x(");

    FormatGbkText(szCell, "%s", std::string(31, 'n').c_str());  // fits exactly
    EXPECT_EQ(std::string(szCell), std::string(31, 'n'));
    FormatGbkText(szCell, "%s%d", std::string(29, 'n').c_str(), 123);
    EXPECT_EQ(std::string(szCell), std::string(29, 'n') + "12");

    char szSmall[4];
    FormatGbkText(szSmall, "ab\x81%s", "(");  // a lone lead byte stays
    EXPECT_EQ(std::string(szSmall), "ab\x81");
    FormatGbkText(szSmall, "ab%s", "张");
    EXPECT_EQ(std::string(szSmall), "ab");
    FormatGbkText(szSmall, "a%s", "张");
    EXPECT_EQ(std::string(szSmall), "a张");

    char szOne[1];
    FormatGbkText(szOne, "%s", "x");
    EXPECT_EQ(szOne[0], '\0');
}
