/*
 * Writes timestamped lines to a file opened by Open. LogOnce and WriteLog format into the log
 * object's shared buffer, and LogOnce drops any text that was already logged. Building the log
 * object first deletes client.log when it is too large.
 */
#include "LogFile.h"

#include <cstdarg>
#include "KernelUtil.h"
#include "platform/Platform.h"

namespace {
constexpr const char* kClientLog = "client.log";
constexpr int kMaxClientLogLen = 0x100000;
}  // namespace

void DeleteOversizedLog(const char* szPath)
{
    // 0x100000 is 1,048,576 bytes; a missing file measures 0 and is left alone.
    if (GetFileLength(szPath) > kMaxClientLogLen)
        platform::DeleteFile(szPath);
}

CLogFile::CLogFile()
{
    DeleteOversizedLog(kClientLog);
}

CLogFile::~CLogFile()
{
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

bool CLogFile::Open(const char* szPath)
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    // The previous file is closed first, so a failed open leaves no file and later lines are
    // silently dropped.
    m_pFile = szPath != nullptr ? std::fopen(szPath, "ab") : nullptr;
    if (m_pFile == nullptr)
        return false;
    // Two blank lines separate these lines from what the file already holds.
    std::fputs("\n\n", m_pFile);
    return true;
}

void CLogFile::LogTextOnce(const char* szText)
{
    // Remembered even while no file is open, so it is never written later either.
    if (!m_Logged.insert(szText).second)
        return;
    WriteLine(szText);
}

void CLogFile::WriteText(const char* szText)
{
    WriteLine(szText);
}

void CLogFile::WriteLine(const char* szText)
{
    if (m_pFile == nullptr)
        return;
    const platform::SystemTime now = platform::GetLocalTime();
    std::fprintf(m_pFile, "[%d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d]%s\n", now.nYear, now.nMonth, now.nDay, now.nHour,
                 now.nMinute, now.nSecond, now.nMilliseconds, szText);
    // Each line is flushed so that it reaches the system before the next call.
    std::fflush(m_pFile);
}

void LogOnce(const char* szFormat, ...)
{
    CLogFile& log = GetLogFile();
    va_list args;
    va_start(args, szFormat);
    // Text longer than kBufferSize is cut to fit, and the next call overwrites the buffer.
    FormatStringV(log.GetBuffer(), CLogFile::kBufferSize, szFormat, args);
    va_end(args);
    log.LogTextOnce(log.GetBuffer());
}

void WriteLog(const char* szFormat, ...)
{
    CLogFile& log = GetLogFile();
    va_list args;
    va_start(args, szFormat);
    FormatStringV(log.GetBuffer(), CLogFile::kBufferSize, szFormat, args);
    va_end(args);
    log.WriteText(log.GetBuffer());
}
