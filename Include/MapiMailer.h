#pragma once
#include <cstdint>
#include <string>

// Sends a prepared mail through Simple MAPI when the system's mail setting
// allows it and the mail library is there; otherwise it stays disabled.
class CMapiMailer
{
public:
    static constexpr int kEntryPointCount = 11;

    explicit CMapiMailer(uintptr_t uOwnerWindow);
    ~CMapiMailer() = default;
    CMapiMailer(const CMapiMailer&) = delete;
    CMapiMailer& operator=(const CMapiMailer&) = delete;

    // Whether WIN.INI [MAIL] MAPI is set to anything but "0".
    static bool IsMapiEnabled();
    // Whether the mail library is loaded and can send.
    bool IsEnabled() const { return m_bEnabled; }
    // Open a session unless one is open.
    bool Logon();
    // Close the session when one is open.
    bool Logoff();
    // Hand the prepared mail to the mail program.
    bool Send();
    void SetSubject(const char* szSubject);
    void SetNoteText(const char* szText);
    void SetRecipient(const char* szAddress, const char* szName);
    const std::string& GetSubject() const { return m_strSubject; }
    const std::string& GetNoteText() const { return m_strNoteText; }
    const std::string& GetRecipientAddress() const { return m_strRecipAddress; }

private:
    void LoadMailLibrary();
    void* EntryPoint(int nIndex) const { return m_pEntryPoints[nIndex]; }

    bool m_bEnabled = false;
    void* m_pEntryPoints[kEntryPointCount] = {};
    uintptr_t m_uOwnerWindow;
    uintptr_t m_uSession = 0;
    std::string m_strSubject;
    std::string m_strNoteText;
    std::string m_strAttachDir;
    std::string m_strAttachFile;
    std::string m_strRecipName;
    std::string m_strProfile;
    std::string m_strRecipAddress;
};

// The kernel's mailer, created at start-up.
CMapiMailer& GetMapiMailer();

// The name shown in report subjects; at most 256 characters are kept.
void SetReportUserName(const char* szName);
const char* GetReportUserName();
// Mail szMessage to the report recipient (ERROR_REPORT_RECIPIENT); keeps the
// current directory, which the mail program may change.
bool SendErrorReport(const char* szMessage);
// Report the formatted text and show it (on stderr); 1 as for "OK".
int ErrorBox(const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// As ErrorBox, then ends the process with exit code 1.
[[noreturn]] void FatalErrorBox(const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
