#include <cstdio>
#include <ostream>
#include "KernelUtil.h"
#include "LogFile.h"
#include "kernel.h"

namespace {
// Off by default: the box waits for someone at the screen.
bool g_bAssertBox = false;

// There is no message box here; the box's text goes to stderr.
void ShowAssertBox(const char* szText)
{
    std::fprintf(stderr, "ASSERT\n%s\n", szText);
}
}  // namespace

void EnableAssertBox(bool bEnable)
{
    g_bAssertBox = bEnable;
}

bool IsAssertBoxEnabled()
{
    return g_bAssertBox;
}

void KernelAssert(const char* szExpr, const char* szFile, int nLine)
{
    if (szExpr == nullptr)
        szExpr = "";
    if (szFile == nullptr)
        szFile = "";
    if (!g_bAssertBox) {
        GetAssertStream() << "ASSERT Detected:\n  expression is: " << szExpr << "\n  file = " << szFile
                          << "\n  line=" << nLine << "\n\n";
        return;
    }
    char szText[256];
    FormatString(szText, sizeof(szText),
                 " expression: %s\n file: %s\n line: %d\n \"OK\" to debug(Only in debug mode), \"Cancel\" to continue.",
                 szExpr, szFile, nLine);
    ShowAssertBox(szText);
    LogOnce("%s", szText);
}
