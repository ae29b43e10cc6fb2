#pragma once
#include <cstdint>
#include <string>
#include "HostHooks.h"

// Our stand-ins for the few operating-system calls the modules make.
namespace platform {

// The host's answers in place of the machine's (HostHooks.h), or null when
// the host exports none.
const host_hooks::stPlatformHooks* GetHostHooks();

// Unsigned 32-bit milliseconds that wrap.
uint32_t GetTickCount();
void Sleep(unsigned nMs);
// Give up the rest of the time slice (Sleep(0)).
void Yield();

// The wall clock: seconds since 1970 (the C library's time()).
int64_t GetWallTime();

struct SystemTime
{
    int nYear, nMonth, nDayOfWeek, nDay, nHour, nMinute, nSecond, nMilliseconds;
};
SystemTime GetLocalTime();

bool FileExists(const char* szPath);
// A marker file in the working directory.
bool MarkerFileExists(const char* szName);
bool DeleteFile(const char* szPath);
// Size in bytes, or -1 when the file cannot be opened.
long long FileSize(const char* szPath);
// The first name in the directory part of szPattern that matches its
// wildcard part ('*' and '?'); false when none does.
bool FindFirstFile(const char* szPattern, std::string* pName);

// WIN.INI's value of a key, read from the ini file named by the WIN_INI
// setting (environment; default "WIN.INI" in the working directory).
std::string GetProfileString(const char* szSection, const char* szKey, const char* szDefault);

void* LoadLibrary(const char* szPath);
void* GetProcAddress(void* hLibrary, const char* szName);
void FreeLibrary(void* hLibrary);

// Cursor position in the game window's client area; false when unknown.
bool GetCursorClientPos(int* pnX, int* pnY);
short GetAsyncKeyState(int nVirtualKey);

// Machine-wide named mutex: one lock file per name, released when its owner
// dies, recursive within a process.
class NamedMutex
{
public:
    enum class WaitResult { kAcquired, kAbandoned, kFailed };

    explicit NamedMutex(const char* szName);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool IsValid() const;
    // Block until owned; kAbandoned when the previous owner died holding it.
    WaitResult Wait();
    void Release();

private:
    std::string m_strName;
    std::string m_strPath;   // the lock file that stands for the name
    int m_nFd = -1;
};

// The folder (without a trailing slash) of the shared object or program that
// holds the address; "" when unknown or not known by an absolute path.
std::string LibraryFolderOf(const void* pAddress);

}  // namespace platform
