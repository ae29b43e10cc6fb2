#include "GameLogic/Shared/SharedRecords.h"

#include <cstdio>

std::string Int64ToString(int64_t nValue)
{
    char szText[128] = {};
    std::snprintf(szText, sizeof(szText), "%lld", static_cast<long long>(nValue));
    return szText;
}

int64_t StrToInt64(std::string strText)
{
    long long nValue = 0;
    if (std::sscanf(strText.c_str(), "%lld", &nValue) != 1)
        return 0;
    return nValue;
}
