#include <cstdarg>
#include <cstdio>
#include "KernelUtil.h"

int FormatStringV(char* szBuffer, int nBufferSize, const char* szFormat, va_list args)
{
    if (szBuffer == nullptr || nBufferSize <= 0)
        return -1;
    if (szFormat == nullptr) {
        szBuffer[0] = '\0';
        return -1;
    }
    const int nLen = std::vsnprintf(szBuffer, static_cast<size_t>(nBufferSize), szFormat, args);
    szBuffer[nBufferSize - 1] = '\0';
    // vsnprintf answers the length the whole text would have had; a cut text is a failure.
    return (nLen < 0 || nLen >= nBufferSize) ? -1 : nLen;
}

int FormatString(char* szBuffer, int nBufferSize, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const int nLen = FormatStringV(szBuffer, nBufferSize, szFormat, args);
    va_end(args);
    return nLen;
}
