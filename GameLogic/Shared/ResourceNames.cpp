#include "GameLogic/Shared/ResourceNames.h"

namespace {
bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
}  // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

bool IsPathInsideFolder(std::string_view name)
{
    if (name.empty() || IsSeparator(name.front()) || name.find(':') != std::string_view::npos)
        return false;
    size_t nStart = 0;
    while (nStart <= name.size()) {
        size_t nEnd = nStart;
        while (nEnd < name.size() && !IsSeparator(name[nEnd]))
            ++nEnd;
        if (name.substr(nStart, nEnd - nStart) == "..")
            return false;
        nStart = nEnd + 1;
    }
    return true;
}
