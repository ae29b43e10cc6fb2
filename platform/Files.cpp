#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/Platform.h"

namespace platform {

namespace {
// Windows wildcards: '*' any run of characters, '?' one character, nothing
// else special (so a '[' in a name is only a '[').
bool MatchesWildcard(const char* szWild, const char* szName)
{
    const char* pStar = nullptr;
    const char* pResume = nullptr;
    while (*szName != '\0') {
        if (*szWild == '?' || (*szWild != '*' && *szWild == *szName)) {
            ++szWild;
            ++szName;
        } else if (*szWild == '*') {
            pStar = szWild++;
            pResume = szName;
        } else if (pStar != nullptr) {
            szWild = pStar + 1;
            szName = ++pResume;
        } else {
            return false;
        }
    }
    while (*szWild == '*')
        ++szWild;
    return *szWild == '\0';
}

bool IsDotEntry(const char* szName)
{
    return std::strcmp(szName, ".") == 0 || std::strcmp(szName, "..") == 0;
}

struct SplitPath
{
    std::string strDir;
    std::string strWild;
};

SplitPath SplitPattern(const std::string& strPattern)
{
    const size_t nSlash = strPattern.rfind('/');
    if (nSlash == std::string::npos)
        return {".", strPattern};
    return {nSlash == 0 ? "/" : strPattern.substr(0, nSlash), strPattern.substr(nSlash + 1)};
}
}  // namespace

bool FileExists(const char* szPath)
{
    return szPath != nullptr && szPath[0] != '\0' && access(szPath, F_OK) == 0;
}

bool MarkerFileExists(const char* szName)
{
    // Relative names resolve against the working directory.
    return FileExists(szName);
}

bool DeleteFile(const char* szPath)
{
    return szPath != nullptr && unlink(szPath) == 0;
}

long long FileSize(const char* szPath)
{
    if (szPath == nullptr)
        return -1;
    const int nFd = open(szPath, O_RDONLY | O_CLOEXEC);
    if (nFd < 0)
        return -1;
    struct stat st{};
    const bool bFile = fstat(nFd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(nFd);
    return bFile ? static_cast<long long>(st.st_size) : -1;
}

bool FindFirstFile(const char* szPattern, std::string* pName)
{
    if (szPattern == nullptr)
        return false;
    auto [strDir, strWild] = SplitPattern(szPattern);
    if (strWild.empty())
        return false;
    if (strWild == "*.*")
        strWild = "*";  // Windows lets "*.*" match names without a dot too
    DIR* pDir = opendir(strDir.c_str());
    if (pDir == nullptr)
        return false;
    // The directory's own order changes from one file system to the next;
    // the smallest name keeps the answer the same everywhere.
    std::string strBest;
    bool bFound = false;
    while (const dirent* pEntry = readdir(pDir)) {
        if (IsDotEntry(pEntry->d_name) || !MatchesWildcard(strWild.c_str(), pEntry->d_name))
            continue;
        if (!bFound || strBest > pEntry->d_name) {
            strBest = pEntry->d_name;
            bFound = true;
        }
    }
    closedir(pDir);
    if (bFound && pName != nullptr)
        *pName = strBest;
    return bFound;
}

}  // namespace platform
