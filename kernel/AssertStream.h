#pragma once
#include <ostream>
#include <streambuf>
#include <string>

// Collects what is written to it in memory; never reaches a file.
class CAssertStreamBuf : public std::streambuf
{
public:
    std::string& Text() { return m_strText; }

protected:
    int_type overflow(int_type nChar) override;
    std::streamsize xsputn(const char* pText, std::streamsize nLen) override;

private:
    void Append(const char* pText, size_t nLen);

    std::string m_strText;
};

// The kernel's assert stream.
class CAssertStream : private CAssertStreamBuf, public std::ostream
{
public:
    CAssertStream() : std::ostream(static_cast<CAssertStreamBuf*>(this)) {}
    using CAssertStreamBuf::Text;
};
