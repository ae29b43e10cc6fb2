#pragma once
#include <cstdarg>
#include <cstddef>
#include <string_view>

// GBK text: a lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE (not
// 0x7F) is one character, and its trail may look like '\' or '|'. Every
// other byte stands for itself.

// True when the two bytes form one GBK character.
constexpr bool IsGbkPair(char cLead, char cTrail)
{
    const auto uLead = static_cast<unsigned char>(cLead);
    const auto uTrail = static_cast<unsigned char>(cTrail);
    return uLead >= 0x81 && uLead <= 0xFE && uTrail >= 0x40 && uTrail <= 0xFE && uTrail != 0x7F;
}

// How many bytes of the text's start fit in nMax without splitting a
// character. The text is given whole (past nMax too): the byte after the cut
// tells whether the last byte that fits begins a character or stands alone.
size_t GbkFitLength(std::string_view text, size_t nMax);

// The text into szDst: what fits in nDstSize - 1 bytes without splitting a
// character, always terminated. Returns the bytes copied.
size_t CopyGbkText(char* szDst, size_t nDstSize, std::string_view text);

// vsnprintf into szDst; a text too long for it ends after its last whole
// character. szWide has room for nDstSize + 1 bytes, to see the byte after
// the cut. Returns what vsnprintf returns: the length of the whole text.
int FormatGbkTextV(char* szDst, size_t nDstSize, char* szWide, const char* szFormat, va_list args);

// vsnprintf and snprintf into a char array, cut as CopyGbkText cuts; they
// format on the stack.
template <size_t N>
int FormatGbkTextV(char (&szDst)[N], const char* szFormat, va_list args)
{
    char szWide[N + 1];
    return FormatGbkTextV(szDst, N, szWide, szFormat, args);
}

template <size_t N>
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
int FormatGbkText(char (&szDst)[N], const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const int nFull = FormatGbkTextV(szDst, szFormat, args);
    va_end(args);
    return nFull;
}
