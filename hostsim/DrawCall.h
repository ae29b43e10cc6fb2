#pragma once
#include <cstdint>
#include <string>

// The line --draw prints for a draw a module makes: "draw", the call, the
// image's path or the text, the position, then the other arguments in the
// call's order.
class DrawCall
{
public:
    explicit DrawCall(const char* szCall) : m_strLine(std::string("draw ") + szCall) {}
    DrawCall& Path(const std::string& strPath) { return Word(strPath); }
    // In double quotes, since a text may hold spaces.
    DrawCall& Text(const std::string& strText) { return Word('"' + strText + '"'); }
    // "x,y"
    DrawCall& At(int nX, int nY) { return Word(std::to_string(nX) + ',' + std::to_string(nY)); }
    DrawCall& Number(int nValue) { return Word(std::to_string(nValue)); }
    // A colour 0xAARRGGBB as "0x" and eight lower-case hex digits.
    DrawCall& Colour(uint32_t uColor);
    const std::string& Line() const { return m_strLine; }

private:
    DrawCall& Word(const std::string& strWord)
    {
        m_strLine.append(" ").append(strWord);
        return *this;
    }

    std::string m_strLine;
};
