#pragma once
#include <string>

// Keeps a prepared error-report mail. There is no mail library on this
// platform, and one found under the system library's name is not ours to
// load, whatever the mail setting says: no session opens and no mail goes.
class CMapiMailer
{
public:
    CMapiMailer() = default;
    ~CMapiMailer() = default;
    CMapiMailer(const CMapiMailer&) = delete;
    CMapiMailer& operator=(const CMapiMailer&) = delete;

    // Whether WIN.INI [MAIL] MAPI is set to anything but "0".
    static bool IsMapiEnabled();
    // Whether a mail library can send: never here.
    bool IsEnabled() const { return false; }
    // Open a session: none can open.
    bool Logon() { return false; }
    // Close the session: there is none to close.
    bool Logoff() { return true; }
    // Hand the prepared mail to the mail program: it always fails.
    bool Send() { return false; }
    void SetSubject(const char* szSubject);
    void SetNoteText(const char* szText);
    void SetRecipient(const char* szAddress, const char* szName);
    const std::string& GetSubject() const { return m_strSubject; }
    const std::string& GetNoteText() const { return m_strNoteText; }
    const std::string& GetRecipientAddress() const { return m_strRecipAddress; }

private:
    std::string m_strSubject;
    std::string m_strNoteText;
    std::string m_strRecipName;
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
