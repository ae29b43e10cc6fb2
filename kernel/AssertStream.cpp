#include "kernel/AssertStream.h"

namespace {
// A process that keeps failing an assertion must not grow without end.
constexpr size_t kMaxKeptText = 64 * 1024;
}  // namespace

std::streambuf::int_type CAssertStreamBuf::overflow(int_type nChar)
{
    if (traits_type::eq_int_type(nChar, traits_type::eof()))
        return traits_type::not_eof(nChar);
    const char cChar = traits_type::to_char_type(nChar);
    Append(&cChar, 1);
    return nChar;
}

std::streamsize CAssertStreamBuf::xsputn(const char* pText, std::streamsize nLen)
{
    if (nLen > 0)
        Append(pText, static_cast<size_t>(nLen));
    return nLen;
}

void CAssertStreamBuf::Append(const char* pText, size_t nLen)
{
    m_strText.append(pText, nLen);
    if (m_strText.size() > kMaxKeptText)
        m_strText.erase(0, m_strText.size() - kMaxKeptText / 2);  // keep the latest reports
}
