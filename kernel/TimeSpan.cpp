#include <algorithm>
#include <cstring>
#include <string>
#include "KernelUtil.h"

namespace {
constexpr int kUnitCount = 4;
const char* const kUnitNames[kUnitCount] = {"天", "小时", "分", "秒"};

// Shared by every call; the text stays valid until the next one.
char g_szTimeSpan[260];

int ClampPrecision(int nPrecision)
{
    if (nPrecision >= kUnitCount)
        return kUnitCount;
    return nPrecision <= 1 ? 1 : nPrecision;
}

// A number after an earlier unit gets a leading zero ("05"); the first does not.
std::string UnitValueText(int nValue, bool bFirst)
{
    std::string strValue = std::to_string(nValue);
    if (nValue < 10 && !bFirst)
        strValue.insert(strValue.begin(), '0');
    return strValue;
}
}  // namespace

const char* FormatTimeSpan(int nSeconds, int nPrecision, bool bTrailing)
{
    if (nSeconds < 0)
        return "0秒";
    const int nUnits = ClampPrecision(nPrecision);
    const int nValues[kUnitCount] = {nSeconds / 86400, nSeconds % 86400 / 3600, nSeconds % 3600 / 60, nSeconds % 60};

    std::string strText;
    std::string strZeroUnits;  // zero units met since the last written one
    bool bFirst = true;
    for (int i = 0; i < nUnits; ++i) {
        if (nValues[i] != 0) {
            strText += strZeroUnits + UnitValueText(nValues[i], bFirst) + kUnitNames[i];
            strZeroUnits.clear();
            bFirst = false;
        } else if (!bFirst) {
            strZeroUnits += std::string("0") + kUnitNames[i];
        }
    }
    if (bFirst)
        strText = std::string("小于1") + kUnitNames[nUnits - 1];
    else if (bTrailing)
        strText += strZeroUnits;

    const size_t nLen = std::min(strText.size(), sizeof(g_szTimeSpan) - 1);
    std::memcpy(g_szTimeSpan, strText.data(), nLen);
    g_szTimeSpan[nLen] = '\0';
    return g_szTimeSpan;
}
