#include "hostsim/EventParamText.h"

#include <cstddef>

namespace {
// A parameter the host reads as a pointer, and how many bytes it points to.
struct PointerParam
{
    int nCategory;
    int nEventId;
    int nIndex;
    size_t nBytes;
};

// The title tab's level and owned attribute lists and their copies: 4 + 7 x 256 bytes each.
constexpr size_t kTitleAttrListBytes = 1796;
const PointerParam kPointerParams[] = {
    {5100, 2, 0, kTitleAttrListBytes},
    {5100, 2, 1, kTitleAttrListBytes},
    {5100, 3, 0, kTitleAttrListBytes},
    {5100, 3, 1, kTitleAttrListBytes},
};

// 0 when the parameter is a number.
size_t PointedBytes(int nCategory, int nEventId, int nIndex)
{
    for (const PointerParam& param : kPointerParams)
        if (param.nCategory == nCategory && param.nEventId == nEventId && param.nIndex == nIndex)
            return param.nBytes;
    return 0;
}

void AppendPointedBytes(std::string& strText, const uint8_t* pBytes, size_t nBytes)
{
    static const char kDigits[] = "0123456789abcdef";
    while (nBytes > 0 && pBytes[nBytes - 1] == 0)
        --nBytes;
    strText += '@';
    for (size_t i = 0; i < nBytes; ++i) {
        strText += kDigits[pBytes[i] >> 4];
        strText += kDigits[pBytes[i] & 15];
    }
}
}  // namespace

std::string EventParamText(int nCategory, int nEventId, const intptr_t (&params)[4])
{
    std::string strText;
    for (int i = 0; i < 4; ++i) {
        strText += ' ';
        const size_t nBytes = PointedBytes(nCategory, nEventId, i);
        if (nBytes != 0 && params[i] != 0)
            AppendPointedBytes(strText, reinterpret_cast<const uint8_t*>(params[i]), nBytes);
        else
            strText += std::to_string(params[i]);
    }
    return strText;
}
