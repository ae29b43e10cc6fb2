/*
 * Checks DecodeString and the SCRAMBLED and DECODED macros from StringDecoder.h. Constants are
 * turned at compile time into two characters per plain byte, and DecodeString turns them back into
 * text. ScrambleAtRunTime produces the same form at run time, so tests can feed inputs too long or
 * too odd to write as literals. Decoded results are cached by their text, so equal constants share
 * one pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "StringDecoder.h"

namespace {

std::string ScrambleAtRunTime(const std::string& strPlain)
{
    // Room for the 2n scrambled characters plus one more, which the resize then drops.
    std::string strOut(2 * strPlain.size() + 1, '\0');
    string_decoder::Scramble(strPlain.data(), strPlain.size(), strOut.data());
    strOut.resize(2 * strPlain.size());
    return strOut;
}

bool IsNibbleChar(char c)
{
    return c == string_decoder::kZeroNibbleChar || std::strchr(string_decoder::kNibbleChars, c) != nullptr;
}

TEST(StringDecoderTest, ConstantsAreStoredAsPunctuationAndDecodeToTheirPlainText)
{
    const char* szScrambled = SCRAMBLED("GameUI");
    // Six plain bytes give twelve scrambled characters.
    EXPECT_EQ(std::strlen(szScrambled), 12u);
    for (const char* p = szScrambled; *p != '\0'; ++p)
        EXPECT_TRUE(IsNibbleChar(*p)) << *p;
    EXPECT_EQ(std::string(szScrambled).find("GameUI"), std::string::npos);
    EXPECT_STREQ(DecodeString(szScrambled), "GameUI");
    EXPECT_STREQ(DECODED("ActorSystem.ActorMgr"), "ActorSystem.ActorMgr");
}

TEST(StringDecoderTest, ScramblingHappensAtCompileTime)
{
    constexpr const char* szScrambled = SCRAMBLED("ab");
    // The compiler checks that the first two characters are the high and low nibble of the first
    // plain byte XOR-ed with kKey[0].
    static_assert(string_decoder::NibbleValue(szScrambled[0]) * 16 + string_decoder::NibbleValue(szScrambled[1]) ==
                  ('a' ^ string_decoder::kKey[0]));
    // Two bytes scramble to four characters, so the terminator sits at index 4.
    static_assert(szScrambled[4] == '\0');
    EXPECT_STREQ(DecodeString(szScrambled), "ab");
}

TEST(StringDecoderTest, GbkTextsKeepTheirBytes)
{
    EXPECT_STREQ(DECODED("小时"), "\xd0\xa1\xca\xb1");
}

TEST(StringDecoderTest, EveryByteValueSurvivesTheRoundTrip)
{
    std::string strPlain;
    for (int i = 1; i <= 255; ++i)
        strPlain += static_cast<char>(i);
    strPlain += strPlain;  // the key repeats every 26 bytes; shift it against the bytes
    const std::string strScrambled = ScrambleAtRunTime(strPlain);
    EXPECT_EQ(DecodeString(strScrambled.c_str()), strPlain);
}

TEST(StringDecoderTest, TheSameConstantGivesTheSamePointerEveryTime)
{
    const char* szFirst = DECODED("Script");
    const std::string strCopy = SCRAMBLED("Script");  // another buffer, same text
    // A different buffer with the same text still yields the cached pointer.
    EXPECT_EQ(DecodeString(strCopy.c_str()), szFirst);
    EXPECT_NE(DECODED("LoginMgr"), szFirst);
    EXPECT_EQ(DECODED("Script"), szFirst);
}

TEST(StringDecoderTest, EmptyDecodesToEmptyAndNullToNull)
{
    const char* szEmpty = DecodeString("");
    ASSERT_NE(szEmpty, nullptr);
    EXPECT_STREQ(szEmpty, "");
    EXPECT_EQ(DecodeString(""), szEmpty);
    EXPECT_EQ(DecodeString(nullptr), nullptr);
}

TEST(StringDecoderTest, AnOddLastCharacterIsIgnored)
{
    const std::string strOdd = ScrambleAtRunTime("abc") + "#";
    // Six characters decode to three bytes, and the lone seventh is dropped.
    EXPECT_STREQ(DecodeString(strOdd.c_str()), "abc");
}

TEST(StringDecoderTest, LongTextsAreCutAt2047Bytes)
{
    const std::string strPlain(2500, 'q');
    const std::string strScrambled = ScrambleAtRunTime(strPlain);
    ASSERT_EQ(strScrambled.size(), 5000u);
    // 5000 characters would decode to 2500 bytes, but only the first 2047 come back.
    EXPECT_EQ(DecodeString(strScrambled.c_str()), strPlain.substr(0, 2047));
}

}  // namespace
