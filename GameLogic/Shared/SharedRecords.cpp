/*
 * Converts 64-bit ids to decimal text and back for the scripts.
 */
#include "GameLogic/Shared/SharedRecords.h"

#include <cstdio>
#include "GameLogic/Shared/TextNumbers.h"

std::string Int64ToString(int64_t nValue)
{
    char szText[128] = {};
    // At most 20 characters, so the text is never cut.
    std::snprintf(szText, sizeof(szText), "%lld", static_cast<long long>(nValue));
    return szText;
}

int64_t StrToInt64(std::string strText)
{
    return TextToInt64(strText.c_str());
}
