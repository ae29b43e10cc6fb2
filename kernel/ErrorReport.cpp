/*
 * Turns a printf-style message into an error report. The text is formatted into the log object's
 * shared buffer, mailed through the kernel mailer with the process-wide user name in the subject,
 * then printed to stderr. ErrorBox returns afterwards, while FatalErrorBox ends the process.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include "KernelUtil.h"
#include "LogFile.h"
#include "MapiMailer.h"

namespace {
constexpr size_t kMaxUserNameLen = 256;
// Every report of the process carries the same name.
char g_szReportUserName[kMaxUserNameLen + 1] = "...";

const char* ReportRecipient()
{
    // An unset variable yields an empty recipient rather than null.
    const char* szAddress = std::getenv("ERROR_REPORT_RECIPIENT");
    return szAddress != nullptr ? szAddress : "";
}

// There is no message box here; the box's text goes to stderr.
void ShowErrorBox(const char* szText)
{
    std::fprintf(stderr, "error: %s\n", szText);
}

void ReportAndShow(const char* szFormat, va_list args)
{
    char* szText = GetLogFile().GetBuffer();
    FormatStringV(szText, CLogFile::kBufferSize, szFormat, args);
    SendErrorReport(szText);
    ShowErrorBox(szText);
}
}  // namespace

void SetReportUserName(const char* szName)
{
    std::strncpy(g_szReportUserName, szName != nullptr ? szName : "", kMaxUserNameLen);
    // strncpy leaves no terminator when the name fills all 256 characters, so this last byte
    // always ends the string.
    g_szReportUserName[kMaxUserNameLen] = '\0';
}

const char* GetReportUserName()
{
    return g_szReportUserName;
}

bool SendErrorReport(const char* szMessage)
{
    // The mail program may change the current directory.
    std::error_code error;
    // The directory is restored below only when this read succeeded.
    const std::filesystem::path currentDir = std::filesystem::current_path(error);

    char szSubject[512];
    FormatString(szSubject, sizeof(szSubject), "Soravel错误报告by%s", g_szReportUserName);
    CMapiMailer& mailer = GetMapiMailer();
    mailer.SetSubject(szSubject);
    mailer.SetNoteText(szMessage);
    // The same text serves as both the address and the display name.
    mailer.SetRecipient(ReportRecipient(), ReportRecipient());
    const bool bSent = mailer.Send();

    if (!error)
        std::filesystem::current_path(currentDir, error);
    return bSent;
}

int ErrorBox(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    ReportAndShow(szFormat, args);
    va_end(args);
    return 1;  // "OK", the box's only button
}

void FatalErrorBox(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    ReportAndShow(szFormat, args);
    va_end(args);
    // std::exit runs static destructors, so the kernel globals are torn down after the report has
    // gone out.
    std::exit(1);
}
