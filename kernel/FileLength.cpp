/*
 * Gives a file's size in bytes, or 0 when the path is null, the file can't be opened or it can't
 * be measured; sizes above INT_MAX come back as INT_MAX.
 */
#include <climits>
#include <cstdio>
#include "KernelUtil.h"

int GetFileLength(const char* szPath)
{
    if (szPath == nullptr)
        return 0;
    std::FILE* pFile = std::fopen(szPath, "rb");
    if (pFile == nullptr)
        return 0;
    long nLen = 0;
    if (std::fseek(pFile, 0, SEEK_END) == 0)
        nLen = std::ftell(pFile);
    std::fclose(pFile);
    // ftell answers -1 on failure.
    if (nLen < 0)
        return 0;
    return nLen > INT_MAX ? INT_MAX : static_cast<int>(nLen);
}
