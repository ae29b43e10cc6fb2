#pragma once
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include "UITypes.h"

// A 32-bit colour read as 0xAARRGGBB.
struct stColor
{
    uint32_t uValue = 0;

    stColor() = default;
    stColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : uValue(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b))
    {
    }
    uint32_t GetValue() const { return uValue; }
};

struct stIntPair
{
    int x = 0;
    int y = 0;

    stIntPair() = default;
    stIntPair(int nX, int nY) : x(nX), y(nY) {}
};

// The first argument of a custom-buffer callback.
struct stCustomBufferItem
{
    int nCtrlId;

    int GetCtrlId() const { return nCtrlId; }
};

// A 64-bit character or family id as decimal text; ids reach the scripts as text.
std::string Int64ToString(int64_t nValue);
// Text that does not begin with a number gives 0.
int64_t StrToInt64(std::string strText);

// The group a map belongs to; map ids up to 10000 are group 0.
inline int MapGroupOf(int nMapId)
{
    return nMapId <= 10000 ? 0 : nMapId / 10000;
}

// A number from outside (a window property, a script value) truncated toward
// zero into an int; NaN gives 0 and values beyond the int range its ends.
inline int TruncateToInt(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (dValue <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(dValue);
}

// A sum worked out in 64 bits, held to the int range: a coordinate plus an
// offset from outside must not wrap.
inline int ClampToInt(int64_t nValue)
{
    return nValue > INT_MAX ? INT_MAX : nValue < INT_MIN ? INT_MIN : static_cast<int>(nValue);
}

// nBase + nValue × nNumerator / nDenominator, truncated toward zero and held
// to the int range. Worked out in whole numbers: a place drawn through a
// rounded floating-point scale that belongs on a whole pixel can land one
// short of it. nDenominator must not be 0.
inline int ScaleExactly(int64_t nBase, int64_t nValue, int64_t nNumerator, int64_t nDenominator)
{
    const __int128 nQuotient = (static_cast<__int128>(nBase) * nDenominator + static_cast<__int128>(nValue) * nNumerator) / nDenominator;
    return nQuotient > INT_MAX ? INT_MAX : nQuotient < INT_MIN ? INT_MIN : static_cast<int>(nQuotient);
}
