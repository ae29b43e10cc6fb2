#include "MapiMailer.h"

#include "platform/Platform.h"

namespace {
// The mail stand-in's own records: no mail library exists on this platform,
// so a library that offers these entry points takes the shapes below.
struct MailRecipient
{
    int nClass;
    const char* szName;
    const char* szAddress;
};

struct MailAttachment
{
    int nPosition;
    const char* szPath;
    const char* szName;
};

struct MailMessage
{
    const char* szSubject;
    const char* szNoteText;
    int nRecipientCount;
    const MailRecipient* pRecipients;
    int nAttachmentCount;
    const MailAttachment* pAttachments;
};

using MapiLogonFn = uint32_t (*)(uintptr_t uUIParam, char* szProfile, char* szPassword, uint32_t uFlags,
                                 uint32_t uReserved, uintptr_t* puSession);
using MapiLogoffFn = uint32_t (*)(uintptr_t uSession, uintptr_t uUIParam, uint32_t uFlags, uint32_t uReserved);
using MapiSendMailFn = uint32_t (*)(uintptr_t uSession, uintptr_t uUIParam, const MailMessage* pMessage, uint32_t uFlags,
                                    uint32_t uReserved);

constexpr uint32_t kSuccess = 0;
constexpr int kMapiTo = 1;
constexpr uint32_t kMapiLogonUI = 0x1;
constexpr uint32_t kMapiNewSession = 0x2;
constexpr uint32_t kMapiDialog = 0x8;
constexpr int kNoPosition = -1;

const char* const kEntryPointNames[CMapiMailer::kEntryPointCount] = {
    "MAPIAddress", "MAPIDetails",     "MAPIFindNext",      "MAPIFreeBuffer", "MAPILogoff",  "MAPILogon",
    "MAPIReadMail", "MAPIResolveName", "MAPISendDocuments", "MAPISendMail",   "MAPISaveMail",
};
constexpr int kLogoff = 4;
constexpr int kLogon = 5;
constexpr int kSendMail = 9;
}  // namespace

CMapiMailer::CMapiMailer(uintptr_t uOwnerWindow)
    : m_uOwnerWindow(uOwnerWindow)
{
    if (IsMapiEnabled())
        LoadMailLibrary();
}

bool CMapiMailer::IsMapiEnabled()
{
    return platform::GetProfileString("MAIL", "MAPI", "0") != "0";
}

// The library stays loaded for the life of the process.
void CMapiMailer::LoadMailLibrary()
{
    void* hLibrary = platform::LoadLibrary("MAPI32.dll");
    if (hLibrary == nullptr)
        return;
    for (int i = 0; i < kEntryPointCount; ++i)
        m_pEntryPoints[i] = platform::GetProcAddress(hLibrary, kEntryPointNames[i]);
    if (EntryPoint(kSendMail) != nullptr) {
        m_bEnabled = true;
        m_strProfile = "outlook";
    }
}

bool CMapiMailer::Logon()
{
    if (m_uSession != 0)
        return true;
    auto pfnLogon = reinterpret_cast<MapiLogonFn>(EntryPoint(kLogon));
    if (pfnLogon == nullptr)
        return false;
    uintptr_t uSession = 0;
    if (pfnLogon(m_uOwnerWindow, m_strProfile.data(), nullptr, kMapiNewSession, 0, &uSession) != kSuccess)
        return false;
    m_uSession = uSession;
    return true;
}

bool CMapiMailer::Logoff()
{
    if (m_uSession == 0)
        return true;
    auto pfnLogoff = reinterpret_cast<MapiLogoffFn>(EntryPoint(kLogoff));
    if (pfnLogoff == nullptr || pfnLogoff(m_uSession, m_uOwnerWindow, 0, 0) != kSuccess)
        return false;
    m_uSession = 0;
    return true;
}

bool CMapiMailer::Send()
{
    if (!m_bEnabled)
        return false;
    const std::string strAddress = "SMTP:" + m_strRecipAddress;
    const MailRecipient recipient = {kMapiTo, m_strRecipName.c_str(), strAddress.c_str()};
    const std::string strPath = m_strAttachDir + m_strAttachFile;
    const MailAttachment attachment = {kNoPosition, strPath.c_str(), m_strAttachFile.c_str()};
    const bool bAttach = !m_strAttachFile.empty();
    const MailMessage message = {m_strSubject.c_str(), m_strNoteText.c_str(), 1, &recipient,
                                 bAttach ? 1 : 0, bAttach ? &attachment : nullptr};
    // The mail program shows the message; the user sends it.
    auto pfnSendMail = reinterpret_cast<MapiSendMailFn>(EntryPoint(kSendMail));
    return pfnSendMail(m_uSession, m_uOwnerWindow, &message, kMapiLogonUI | kMapiDialog, 0) == kSuccess;
}

void CMapiMailer::SetSubject(const char* szSubject)
{
    m_strSubject = szSubject != nullptr ? szSubject : "";
}

void CMapiMailer::SetNoteText(const char* szText)
{
    m_strNoteText = szText != nullptr ? szText : "";
}

void CMapiMailer::SetRecipient(const char* szAddress, const char* szName)
{
    m_strRecipAddress = szAddress != nullptr ? szAddress : "";
    m_strRecipName = szName != nullptr ? szName : "";
}
