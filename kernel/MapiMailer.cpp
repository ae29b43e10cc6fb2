/*
 * Stores a mail's subject, body and recipient as owned strings, with each null argument becoming
 * empty.
 */
#include "MapiMailer.h"

#include "platform/Platform.h"

bool CMapiMailer::IsMapiEnabled()
{
    // Any stored value other than "0" counts as enabled; a missing entry reads as "0".
    return platform::GetProfileString("MAIL", "MAPI", "0") != "0";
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
