#pragma once
#include <cstddef>
#include <string>

// A text of nChars two-byte GBK characters (张, D5 C5), for the cuts that
// would fall inside one.
inline std::string WideText(size_t nChars)
{
    std::string strText;
    for (size_t i = 0; i < nChars; ++i)
        strText += "张";
    return strText;
}

// A text followed by nChars two-byte characters ("a张张"); appending keeps
// GCC 12 from the false overlap warning that the prefix-first operator+
// raises in optimised builds.
inline std::string WideText(const char* szBefore, size_t nChars)
{
    return std::string(szBefore).append(WideText(nChars));
}
