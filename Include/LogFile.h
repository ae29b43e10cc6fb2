#pragma once
#include <cstdio>
#include <string>
#include <unordered_set>

// The kernel's timestamped log. It keeps every distinct text once, writes
// only while a file is open, and at start-up removes an oversized "client.log".
class CLogFile
{
public:
    static constexpr int kBufferSize = 1024;

    // Applies the size rule to "client.log" in the working directory.
    CLogFile();
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Append to szPath from now on; false when it cannot be opened.
    bool Open(const char* szPath);
    // Record szText and write it, unless the same text came before.
    void LogTextOnce(const char* szText);
    // Write szText every time.
    void WriteText(const char* szText);
    // The buffer every log function formats into (its last byte stays 0).
    char* GetBuffer() { return m_szBuffer; }

private:
    void WriteLine(const char* szText);

    std::unordered_set<std::string> m_Logged;
    std::FILE* m_pFile = nullptr;
    char m_szBuffer[kBufferSize] = {};
};

// Deletes szPath when it is longer than 0x100000 bytes.
void DeleteOversizedLog(const char* szPath);

// The kernel's log object.
CLogFile& GetLogFile();

// A timestamped line, once per distinct text.
void LogOnce(const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A timestamped line every time.
void WriteLog(const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
