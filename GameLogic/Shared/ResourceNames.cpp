#include "GameLogic/Shared/ResourceNames.h"

#include "GameLogic/Shared/GbkText.h"

namespace {
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The first separator from nFrom on (a character boundary) that is no GBK
// character's second byte; the name's size when there is none.
size_t NextSeparator(std::string_view name, size_t nFrom)
{
    size_t i = nFrom;
    while (i < name.size() && !IsSeparator(name[i]))
        i += i + 1 < name.size() && IsGbkPair(name[i], name[i + 1]) ? 2 : 1;
    return i;
}
}  // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != ".." && name.find(':') == std::string_view::npos &&
           NextSeparator(name, 0) == name.size();
}

bool IsPathInsideFolder(std::string_view name)
{
    if (name.empty() || IsSeparator(name.front()) || name.find(':') != std::string_view::npos)
        return false;
    size_t nStart = 0;
    while (nStart <= name.size()) {
        const size_t nEnd = NextSeparator(name, nStart);
        if (name.substr(nStart, nEnd - nStart) == "..")
            return false;
        nStart = nEnd + 1;
    }
    return true;
}
