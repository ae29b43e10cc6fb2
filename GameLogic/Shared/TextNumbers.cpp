#include "GameLogic/Shared/TextNumbers.h"

#include <cstdlib>
#include "GameLogic/Shared/SharedRecords.h"

// strtoll answers LLONG_MIN or LLONG_MAX for a number out of its range.
int64_t TextToInt64(const char* szText, const char** ppEnd)
{
    if (szText == nullptr) {
        if (ppEnd != nullptr)
            *ppEnd = szText;
        return 0;
    }
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(szText, &pEnd, 10);
    if (ppEnd != nullptr)
        *ppEnd = pEnd;
    return nValue;
}

int TextToInt(const char* szText, const char** ppEnd)
{
    return ClampToInt(TextToInt64(szText, ppEnd));
}
