/*
 * Records what modules print to the text window and answers role lookups from maps a test fills
 * in. The print calls skip even the formatting unless the recorder keeps, and each kept line goes
 * into printed and into the transcript.
 */
#include "hostsim/SimInfoSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include "hostsim/SimGameUI.h"

void SimInfoSystem::Print(const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    printed.push_back(FormatV(szFormat, args));
    va_end(args);
    m_recorder.Line("info " + printed.back());
}

void SimInfoSystem::PrintF(const char* szFormat, ...)
{
    if (!m_recorder.Keeps())
        return;
    va_list args;
    va_start(args, szFormat);
    printedF.push_back(FormatV(szFormat, args));
    va_end(args);
    // PrintF text is kept twice, in printedF and in printed.
    printed.push_back(printedF.back());
    m_recorder.Line("info " + printed.back());
}

void SimInfoSystem::PrintText(const char* szText)
{
    if (!m_recorder.Keeps())
        return;
    printed.push_back(szText ? szText : "");
    m_recorder.Line("info " + printed.back());
}

int64_t SimInfoSystem::GetRoleIdByName(const char* szName, bool* pbFlag, int)
{
    // The flag is always cleared, and an unknown or null name gives id 0.
    if (pbFlag != nullptr)
        *pbFlag = false;
    auto it = roleIdsByName.find(szName ? szName : "");
    return it != roleIdsByName.end() ? it->second : 0;
}

int64_t SimInfoSystem::GetRoleIdByPair(int nFirst, int nSecond, bool* pbFlag)
{
    if (pbFlag != nullptr)
        *pbFlag = false;
    auto it = roleIdsByPair.find({nFirst, nSecond});
    return it != roleIdsByPair.end() ? it->second : 0;
}

void SimInfoSystem::ReplaceText(char* szText, int nSize, const char* szFrom, const char* szTo)
{
    m_recorder.Record([&] { ++nReplaceCalls; });
    if (szText == nullptr || nSize <= 0 || szFrom == nullptr || *szFrom == '\0' || szTo == nullptr)
        return;
    std::string strText(szText, strnlen(szText, static_cast<size_t>(nSize)));
    // The search resumes after the inserted text, so replacing "a" with "aa" in "a" gives "aa" and
    // stops instead of looping.
    for (size_t nAt = strText.find(szFrom); nAt != std::string::npos; nAt = strText.find(szFrom, nAt + strlen(szTo)))
        strText.replace(nAt, strlen(szFrom), szTo);
    // The result is cut so its terminator fits: with nSize 5, "hello" becomes "hell".
    const size_t nCopy = std::min(strText.size(), static_cast<size_t>(nSize) - 1);
    std::memcpy(szText, strText.data(), nCopy);
    szText[nCopy] = '\0';
}
