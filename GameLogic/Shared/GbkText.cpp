/*
 * Cuts GBK text at a byte limit without splitting a two-byte character, and copies or formats into
 * fixed buffers through that cut.
 */
#include "GameLogic/Shared/GbkText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

size_t GbkFitLength(std::string_view text, size_t nMax)
{
    if (text.size() <= nMax)
        return text.size();
    size_t n = 0;
    while (true) {
        // The last byte has no trail, so it counts alone. For lead, trail, lead, trail with nMax
        // 3, the answer is 2.
        const size_t nStep = n + 1 < text.size() && IsGbkPair(text[n], text[n + 1]) ? 2 : 1;
        if (n + nStep > nMax)
            return n;
        n += nStep;
    }
}

size_t CopyGbkText(char* szDst, size_t nDstSize, std::string_view text)
{
    if (szDst == nullptr || nDstSize == 0)
        return 0;
    const size_t nCount = GbkFitLength(text, nDstSize - 1);
    if (nCount != 0)
        std::memcpy(szDst, text.data(), nCount);
    // Terminated even when nothing fits.
    szDst[nCount] = '\0';
    return nCount;
}

int FormatGbkTextV(char* szDst, size_t nDstSize, char* szWide, const char* szFormat, va_list args)
{
    // The buffer has one byte more than the destination, so the byte after the cut is seen. A
    // negative result copies empty text.
    const int nFull = std::vsnprintf(szWide, nDstSize + 1, szFormat, args);
    const size_t nHave = nFull < 0 ? 0 : std::min(static_cast<size_t>(nFull), nDstSize);
    CopyGbkText(szDst, nDstSize, std::string_view(szWide, nHave));
    return nFull;
}
