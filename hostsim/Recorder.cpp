#include "hostsim/Recorder.h"

#include <iconv.h>

std::string HexBytes(const uint8_t* pBytes, size_t nCount)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string strHex;
    strHex.reserve(nCount * 3);
    for (size_t i = 0; i < nCount; ++i) {
        if (i != 0)
            strHex += ' ';
        // High nibble first, then low, with one space between pairs: bytes 0x0a 0xff give "0a ff".
        strHex += kDigits[pBytes[i] >> 4];
        strHex += kDigits[pBytes[i] & 15];
    }
    return strHex;
}

std::string SentMessage::Hex() const
{
    size_t nEnd = body.size();
    // Trailing zero bytes are dropped first, so an all-zero body gives an empty string.
    while (nEnd > 0 && body[nEnd - 1] == 0)
        --nEnd;
    return HexBytes(body.data(), nEnd);
}

void Recorder::Line(std::string strLine)
{
    lines.push_back(std::move(strLine));
    // The sink sees the stored copy, since the argument was moved into the list.
    if (sink)
        sink(lines.back());
}

void Recorder::Clear()
{
    sent.clear();
    ui.clear();
    tips.clear();
    confirms.clear();
    raised.clear();
    logs.clear();
    lines.clear();
}

// Bytes that are not GBK are shown as "?" rather than dropped.
std::string GbkToUtf8(const std::string& strGbk)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return strGbk;
    std::string strOut;
    std::vector<char> out(strGbk.size() * 4 + 16);
    char* pIn = const_cast<char*>(strGbk.data());
    size_t nIn = strGbk.size();
    while (nIn > 0) {
        char* pOut = out.data();
        size_t nOut = out.size();
        const size_t nDone = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        strOut.append(out.data(), pOut);
        // On a failure with input still left, one byte becomes "?" and is skipped, then conversion
        // resumes; if iconv_open fails, the input comes back unchanged.
        if (nDone == static_cast<size_t>(-1) && nIn > 0) {
            strOut += '?';
            ++pIn;
            --nIn;
        }
    }
    iconv_close(cd);
    return strOut;
}
