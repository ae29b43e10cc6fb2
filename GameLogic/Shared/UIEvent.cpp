/*
 * Turns a printf-style format and its arguments into the Lua argument text for a UI event. The
 * format is walked one character at a time. Literal characters are copied and fed to
 * CQuoteTracker, which knows whether the text stands inside a Lua string literal. Each '%' is
 * parsed into an stConversion, checked by IsSupported, has its '*' arguments read by ReadStars,
 * and is handed to AppendValue. AppendValue picks the argument type and rebuilds a plain snprintf
 * spec. Values for %s and %c are escaped when they stand inside quotes. Arguments are read from a
 * copy, strictly in format order.
 */
#include "GameLogic/Shared/UIEvent.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include "GameLogic/Shared/GbkText.h"

namespace {

// One conversion of the format, as written between '%' and its letter.
struct stConversion
{
    // The flags in the order written. ReadStars may add '-' for a negative '*' width.
    std::string strFlags;
    bool bWidthStar = false;
    int nWidth = -1;  // -1: none
    bool bPrecisionStar = false;
    int nPrecision = -1;  // -1: none
    std::string_view strLength;  // one of the static length texts
    // Stays '\0' when the format ends inside the conversion; IsSupported rejects that, so the rest
    // is copied as written.
    char cConv = '\0';
};

// Where the format's literal text stands with respect to Lua string quotes.
class CQuoteTracker
{
public:
    bool Inside() const { return m_cQuote != '\0'; }

    // An opening quote starts a region, and only the same quote character ends it. Inside a
    // region, a backslash escapes the next character, so in 'a\'b' the middle quote does not end
    // the string, and in 'x"y' the double quote is plain text.
    void See(char c)
    {
        if (m_cQuote == '\0') {
            if (c == '\'' || c == '"')
                m_cQuote = c;
        } else if (m_bEscaped) {
            m_bEscaped = false;
        } else if (c == '\\') {
            m_bEscaped = true;
        } else if (c == m_cQuote) {
            m_cQuote = '\0';
        }
    }

    // A value stands between a backslash and what follows it.
    void SeeValue() { m_bEscaped = false; }

private:
    char m_cQuote = '\0';
    bool m_bEscaped = false;
};

// Moves p past the digits. Above 214748363 another digit could pass INT_MAX, so the value sticks
// at INT_MAX: "99999999999" gives INT_MAX.
int ReadNumber(const char*& p)
{
    int nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        nValue = nValue <= (INT_MAX - 9) / 10 ? nValue * 10 + (*p - '0') : INT_MAX;
    return nValue;
}

// Parses the conversion after '%'; returns the position after its letter (or
// at the format's end when it ends inside the conversion).
const char* ParseConversion(const char* p, stConversion& conv)
{
    // The '\0' check comes first because strchr would find the terminator in its set.
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
        conv.strFlags += *p++;
    if (*p == '*') {
        conv.bWidthStar = true;
        ++p;
    } else if (*p >= '0' && *p <= '9') {
        conv.nWidth = ReadNumber(p);
    }
    // A '.' with no digits after it reads as precision 0, which is how printf takes "%.f".
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            conv.bPrecisionStar = true;
            ++p;
        } else {
            conv.nPrecision = ReadNumber(p);
        }
    }
    // Two-letter modifiers are tried before their one-letter prefixes; otherwise "%lld" would be
    // read as 'l' followed by the conversion letter 'l'.
    static const char* const kLengths[] = {"hh", "h", "ll", "l", "j", "z", "t", "L"};
    for (const char* szLength : kLengths) {
        const size_t nLen = std::strlen(szLength);
        if (std::strncmp(p, szLength, nLen) == 0) {
            conv.strLength = szLength;
            p += nLen;
            break;
        }
    }
    if (*p == '\0')
        return p;
    conv.cConv = *p;
    return p + 1;
}

// Anything that answers false here, including %n, a '\0' letter and integer conversions with 'L',
// is copied as written and takes no argument.
bool IsSupported(const stConversion& conv)
{
    const std::string_view strLen = conv.strLength;
    switch (conv.cConv) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        return strLen != "L";
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        // 'l' on a floating conversion is accepted and still reads a double; only 'L' reads a long
        // double.
        return strLen.empty() || strLen == "l" || strLen == "L";
    case 'c': case 's': case 'p': case '%':
        return strLen.empty();
    default:
        return false;
    }
}

// Must run before the value is read, because printf takes the '*' arguments first: width, then
// precision, then the value.
void ReadStars(stConversion& conv, va_list* pArgs)
{
    if (conv.bWidthStar) {
        const int nWidth = va_arg(*pArgs, int);
        if (nWidth < 0) {
            conv.strFlags += '-';  // as printf takes a negative '*' width
            // A negative width means left-justify; INT_MIN cannot be negated, so it becomes
            // INT_MAX.
            conv.nWidth = nWidth == INT_MIN ? INT_MAX : -nWidth;
        } else {
            conv.nWidth = nWidth;
        }
    }
    if (conv.bPrecisionStar) {
        const int nPrecision = va_arg(*pArgs, int);
        // A negative '*' precision counts as no precision, as in printf.
        conv.nPrecision = nPrecision < 0 ? -1 : nPrecision;
    }
}

// The conversion for snprintf, with '*' already resolved.
std::string SpecOf(const stConversion& conv)
{
    // Rebuilds the conversion with numbers in place of '*': "%*.*d" with the arguments -5 and 3
    // becomes "%-5.3d".
    std::string strSpec = "%" + conv.strFlags;
    if (conv.nWidth >= 0)
        strSpec += std::to_string(conv.nWidth);
    if (conv.nPrecision >= 0)
        strSpec.append(1, '.').append(std::to_string(conv.nPrecision));
    strSpec.append(conv.strLength).append(1, conv.cConv);
    return strSpec;
}

// A 128-byte buffer covers most values. When snprintf reports a longer length (for example "%300d"
// gives 300), a string of exactly that size is filled by a second call. A negative result appends
// nothing.
template <class T>
void AppendFormatted(std::string& strOut, const std::string& strSpec, T value)
{
    char szBuf[128];
    const int nLen = std::snprintf(szBuf, sizeof(szBuf), strSpec.c_str(), value);
    if (nLen < 0)
        return;
    if (static_cast<size_t>(nLen) < sizeof(szBuf)) {
        strOut.append(szBuf, static_cast<size_t>(nLen));
        return;
    }
    std::string strBig(static_cast<size_t>(nLen), '\0');
    // size() + 1 lets snprintf write its terminator onto the string's own terminating character.
    std::snprintf(strBig.data(), strBig.size() + 1, strSpec.c_str(), value);
    strOut += strBig;
}

void AppendSigned(std::string& strOut, const stConversion& conv, va_list* pArgs)
{
    const std::string strSpec = SpecOf(conv);
    const std::string_view strLen = conv.strLength;
    if (strLen == "l")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, long));
    else if (strLen == "ll")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, long long));
    else if (strLen == "j")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, intmax_t));
    else if (strLen == "z")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, std::make_signed_t<size_t>));
    else if (strLen == "t")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, ptrdiff_t));
    else
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, int));  // hh and h arrive promoted
}

void AppendUnsigned(std::string& strOut, const stConversion& conv, va_list* pArgs)
{
    const std::string strSpec = SpecOf(conv);
    const std::string_view strLen = conv.strLength;
    if (strLen == "l")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, unsigned long));
    else if (strLen == "ll")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, unsigned long long));
    else if (strLen == "j")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, uintmax_t));
    else if (strLen == "z")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, size_t));
    else if (strLen == "t")
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, std::make_unsigned_t<ptrdiff_t>));
    else
        AppendFormatted(strOut, strSpec, va_arg(*pArgs, unsigned int));
}

void AppendFloating(std::string& strOut, const stConversion& conv, va_list* pArgs)
{
    // A float argument arrives promoted to double, so only 'L' needs its own type.
    if (conv.strLength == "L")
        AppendFormatted(strOut, SpecOf(conv), va_arg(*pArgs, long double));
    else
        AppendFormatted(strOut, SpecOf(conv), va_arg(*pArgs, double));
}

// Byte-wise, as Lua's lexer reads: a GBK trail byte 0x5C becomes "\\" and
// reads back as the same byte.
void AppendLuaEscaped(std::string& strOut, const char* pText, size_t nLen)
{
    // Bytes from 0x80 up pass unchanged. A raw newline or carriage return would end a Lua quoted
    // string, so both are written as escapes.
    for (size_t i = 0; i < nLen; ++i) {
        switch (pText[i]) {
        case '\\': strOut += "\\\\"; break;
        case '\'': strOut += "\\'"; break;
        case '"':  strOut += "\\\""; break;
        case '\n': strOut += "\\n"; break;
        case '\r': strOut += "\\r"; break;
        case '\0': strOut += "\\000"; break;  // three digits: a digit may follow
        default:   strOut += pText[i]; break;
        }
    }
}

// A %s or %c value: width pads with spaces (left-justified with '-').
void AppendTextValue(std::string& strOut, const stConversion& conv, const char* pText, size_t nLen, bool bQuoted)
{
    // Width counts bytes of the unescaped text, so escaping can make the output longer. %5s with
    // a'b pads two spaces, then writes a\'b.
    const size_t nWidth = conv.nWidth > 0 ? static_cast<size_t>(conv.nWidth) : 0;
    const size_t nPad = nWidth > nLen ? nWidth - nLen : 0;
    // The '0' flag and the other flags have no effect on text values.
    const bool bLeft = conv.strFlags.find('-') != std::string::npos;
    if (!bLeft)
        strOut.append(nPad, ' ');
    if (bQuoted)
        AppendLuaEscaped(strOut, pText, nLen);
    else
        strOut.append(pText, nLen);
    if (bLeft)
        strOut.append(nPad, ' ');
}

void AppendString(std::string& strOut, const stConversion& conv, va_list* pArgs, bool bQuoted)
{
    const char* szText = va_arg(*pArgs, const char*);
    if (szText == nullptr)
        szText = "";
    size_t nLen = 0;
    if (conv.nPrecision >= 0) {
        // the byte after the precision tells whether the last one begins a character
        const size_t nPrecision = static_cast<size_t>(conv.nPrecision);
        // strnlen reads at most precision + 1 bytes, so a longer text is never scanned to its end.
        // With two 2-byte GBK characters, %.3s keeps only the first 2 bytes.
        nLen = GbkFitLength(std::string_view(szText, strnlen(szText, nPrecision + 1)), nPrecision);
    } else {
        nLen = std::strlen(szText);
    }
    AppendTextValue(strOut, conv, szText, nLen, bQuoted);
}

void AppendChar(std::string& strOut, const stConversion& conv, va_list* pArgs, bool bQuoted)
{
    // A char argument arrives promoted to int.
    const char cValue = static_cast<char>(va_arg(*pArgs, int));
    AppendTextValue(strOut, conv, &cValue, 1, bQuoted);
}

void AppendValue(std::string& strOut, const stConversion& conv, va_list* pArgs, bool bQuoted)
{
    switch (conv.cConv) {
    case 'd': case 'i':
        AppendSigned(strOut, conv, pArgs);
        break;
    case 'u': case 'o': case 'x': case 'X':
        AppendUnsigned(strOut, conv, pArgs);
        break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        AppendFloating(strOut, conv, pArgs);
        break;
    case 'p':
        AppendFormatted(strOut, SpecOf(conv), va_arg(*pArgs, void*));
        break;
    case 's':
        AppendString(strOut, conv, pArgs, bQuoted);
        break;
    case 'c':
        AppendChar(strOut, conv, pArgs, bQuoted);
        break;
    // Only '%' reaches here, since IsSupported lets through no other letter; any width given to it
    // is dropped.
    default:
        strOut += '%';
        break;
    }
}

}  // namespace

// Works on a copy, so the caller's va_list is not advanced.
std::string FormatUIEventArgs(const char* szFormat, va_list args)
{
    std::string strOut;
    // A null format reads no arguments and gives empty text.
    if (szFormat == nullptr)
        return strOut;
    va_list argsCopy;
    va_copy(argsCopy, args);
    CQuoteTracker quotes;
    const char* p = szFormat;
    while (*p != '\0') {
        if (*p != '%') {
            quotes.See(*p);
            strOut += *p++;
            continue;
        }
        stConversion conv;
        const char* pEnd = ParseConversion(p + 1, conv);
        // The whole unsupported conversion passes through the quote tracker, so a quote character
        // inside it still opens or closes a region.
        if (!IsSupported(conv)) {
            for (; p != pEnd; ++p) {
                quotes.See(*p);
                strOut += *p;
            }
            continue;
        }
        ReadStars(conv, &argsCopy);
        // Whether the value is escaped depends only on the quote state at this '%'.
        AppendValue(strOut, conv, &argsCopy, quotes.Inside());
        // A value written right after a backslash counts as the escaped character. In '\%s' the
        // closing quote therefore still ends the string.
        quotes.SeeValue();
        p = pEnd;
    }
    va_end(argsCopy);
    return strOut;
}

void FireUIEvent(IGameUI* pGameUI, int nEventId, const char* szFormat, ...)
{
    // Without a UI module no argument is read.
    if (pGameUI == nullptr)
        return;
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatUIEventArgs(szFormat, args);
    va_end(args);
    // The finished text goes in as a "%s" argument, so any '%' it contains is not formatted a
    // second time.
    pGameUI->FireEvent(nEventId, "%s", strText.c_str());
}
