#pragma once
#include <cstddef>

// The plain text of a scrambled constant. Each distinct constant is decoded
// once; the text stays at one address until the library is unloaded. Null in,
// null out.
const char* DecodeString(const char* szScrambled);

// A constant written in source as its plain text and stored scrambled.
#define SCRAMBLED(text) (::string_decoder::kScrambled<::string_decoder::CPlainText(text)>.sz)
// The plain text back, through the decoder's cache.
#define DECODED(text) DecodeString(SCRAMBLED(text))

namespace string_decoder {

// Characters standing for the nibbles 1 to 15; any other character counts 0.
inline constexpr char kNibbleChars[] = "#$%&*+-./:;<=>?";
inline constexpr char kZeroNibbleChar = '@';
inline constexpr int kKeyLen = 26;
inline constexpr unsigned char kKey[kKeyLen] = {
    0x80, 0x56, 0x51, 0x2E, 0xB0, 0xAB, 0x1D, 0xC9, 0xA8, 0xA4, 0x21, 0xF1, 0x58,
    0x95, 0x6B, 0x44, 0xF3, 0x74, 0x43, 0xA9, 0x90, 0x21, 0x93, 0xDE, 0x77, 0xD7,
};
inline constexpr int kMaxPlainLen = 2047;

constexpr int NibbleValue(char c)
{
    for (int i = 0; i < 15; ++i)
        if (kNibbleChars[i] == c)
            return i + 1;
    return 0;
}

constexpr char NibbleChar(int nValue)
{
    return nValue == 0 ? kZeroNibbleChar : kNibbleChars[nValue - 1];
}

// Writes the scrambled form of nLen plain bytes (2 * nLen characters and a 0).
constexpr void Scramble(const char* pPlain, size_t nLen, char* szOut)
{
    for (size_t i = 0; i < nLen; ++i) {
        const int nByte = static_cast<unsigned char>(pPlain[i]) ^ kKey[i % kKeyLen];
        szOut[2 * i] = NibbleChar(nByte >> 4);
        szOut[2 * i + 1] = NibbleChar(nByte & 0x0F);
    }
    szOut[2 * nLen] = '\0';
}

template <size_t N>
struct CPlainText
{
    constexpr CPlainText(const char (&szText)[N])
    {
        for (size_t i = 0; i < N; ++i)
            sz[i] = szText[i];
    }
    char sz[N];
};

template <size_t N>
struct CScrambledText
{
    char sz[2 * (N - 1) + 1];
};

template <CPlainText Plain>
inline constexpr auto kScrambled = [] {
    constexpr size_t nLen = sizeof(Plain.sz) - 1;
    static_assert(nLen <= kMaxPlainLen, "the decoder keeps at most 2047 bytes");
    CScrambledText<nLen + 1> text{};
    Scramble(Plain.sz, nLen, text.sz);
    return text;
}();

}  // namespace string_decoder
