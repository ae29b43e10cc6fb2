/*
 * Looks up one key of an ini file for GetProfileString. The file named by WIN_INI, or the default,
 * is read line by line, and each "[name]" line decides whether the keys after it belong to the
 * asked section. The first "key=value" there whose key matches gives its trimmed value. Names
 * match without regard to ASCII case, while GBK double-byte characters must match byte for byte. A
 * missing file, a null section or key, or no match each give the default.
 */
#include <cstdlib>
#include <fstream>

#include "platform/Platform.h"

namespace platform {

namespace {
const char kDefaultIniFile[] = "WIN.INI";

// Trims blanks from str[nBegin, nEnd), with nEnd exclusive. For "key = v" with '=' at 4, (0, 4)
// gives "key" and (5, 7) gives "v"; an all-blank or empty range gives "".
std::string Trimmed(const std::string& str, size_t nBegin, size_t nEnd)
{
    const char* const kBlanks = " \t\r\n";
    nBegin = str.find_first_not_of(kBlanks, nBegin);
    if (nBegin == std::string::npos || nBegin >= nEnd)
        return std::string();
    const size_t nLast = str.find_last_not_of(kBlanks, nEnd - 1);
    return str.substr(nBegin, nLast + 1 - nBegin);
}

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-insensitive like Windows, but only for single-byte letters: the
// second byte of a GBK character may look like a letter and must match exactly.
bool SameName(const std::string& strA, const std::string& strB)
{
    if (strA.size() != strB.size())
        return false;
    for (size_t i = 0; i < strA.size(); ++i) {
        const unsigned char uByte = static_cast<unsigned char>(strA[i]);
        // A byte from 0x81 to 0xFE with a byte after it starts a pair; only strA is tested because
        // both names have the same length.
        if (uByte >= 0x81 && uByte <= 0xFE && i + 1 < strA.size()) {
            if (strA[i] != strB[i] || strA[i + 1] != strB[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(strA[i]) != FoldAscii(strB[i])) {
            return false;
        }
    }
    return true;
}

std::string IniFilePath()
{
    const char* szPath = std::getenv("WIN_INI");
    return (szPath != nullptr && szPath[0] != '\0') ? szPath : kDefaultIniFile;
}

// The section name of a "[name]" line; false for any other line.
bool ReadSectionLine(const std::string& strLine, std::string* pSection)
{
    const size_t nOpen = strLine.find_first_not_of(" \t");
    if (nOpen == std::string::npos || strLine[nOpen] != '[')
        return false;
    size_t nClose = strLine.find(']', nOpen + 1);
    if (nClose == std::string::npos)
        nClose = strLine.size();
    *pSection = Trimmed(strLine, nOpen + 1, nClose);
    return true;
}
}  // namespace

std::string GetProfileString(const char* szSection, const char* szKey, const char* szDefault)
{
    const std::string strDefault = szDefault != nullptr ? szDefault : "";
    if (szSection == nullptr || szKey == nullptr)
        return strDefault;
    std::ifstream file(IniFilePath());
    bool bInSection = false;
    std::string strLine;
    std::string strSection;
    while (std::getline(file, strLine)) {
        if (ReadSectionLine(strLine, &strSection)) {
            // Every header sets the flag again, so a section that appears twice is searched each
            // time it appears.
            bInSection = SameName(strSection, szSection);
            continue;
        }
        const size_t nEqual = strLine.find('=');
        if (!bInSection || nEqual == std::string::npos)
            continue;
        if (SameName(Trimmed(strLine, 0, nEqual), szKey))
            return Trimmed(strLine, nEqual + 1, strLine.size());
    }
    return strDefault;
}

}  // namespace platform
