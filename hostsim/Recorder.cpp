#include "hostsim/Recorder.h"

std::string HexBytes(const uint8_t* pBytes, size_t nCount)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string strHex;
    strHex.reserve(nCount * 3);
    for (size_t i = 0; i < nCount; ++i) {
        if (i != 0)
            strHex += ' ';
        strHex += kDigits[pBytes[i] >> 4];
        strHex += kDigits[pBytes[i] & 15];
    }
    return strHex;
}

std::string SentMessage::Hex() const
{
    size_t nEnd = body.size();
    while (nEnd > 0 && body[nEnd - 1] == 0)
        --nEnd;
    return HexBytes(body.data(), nEnd);
}

void Recorder::Line(std::string strLine)
{
    lines.push_back(std::move(strLine));
    if (sink)
        sink(lines.back());
}

void Recorder::Clear()
{
    sent.clear();
    ui.clear();
    tips.clear();
    raised.clear();
    logs.clear();
    lines.clear();
}
