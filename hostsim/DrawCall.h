#pragma once
#include <cstdint>
#include <string>

struct stCellDrawCtx;

// The line --draw prints for a draw a module makes: "draw", the call, the
// image's path, the text or the host object drawn, the position, then the
// other arguments in the call's order, then the state the draw is made with
// where it differs from the default.
class DrawCall
{
public:
    explicit DrawCall(const char* szCall) : m_strLine(std::string("draw ") + szCall) {}
    DrawCall& Path(const std::string& strPath) { return Word(strPath); }
    // In double quotes, since a text may hold spaces.
    DrawCall& Text(const std::string& strText) { return Word('"' + strText + '"'); }
    // A host object by its kind and number: "item 30001", "figure 2".
    DrawCall& Object(const char* szKind, int nId) { return Word(szKind).Number(nId); }
    // "x,y"
    DrawCall& At(int nX, int nY) { return Word(Pair(nX, nY)); }
    // An owner-drawn cell's box: "x,y w h"; "null" for no cell.
    DrawCall& Cell(const stCellDrawCtx* pCell);
    DrawCall& Number(int nValue) { return Word(NumberText(nValue)); }
    DrawCall& Number(float fValue) { return Word(NumberText(fValue)); }
    // A colour 0xAARRGGBB as "0x" and eight lower-case hex digits.
    DrawCall& Colour(uint32_t uColor);

    // The state a draw is made with, each only when it is not the default:
    // "name=value", "name=x,y" (default 0,0) or a switch's name alone.
    DrawCall& Setting(const char* szName, float fValue, float fDefault);
    template <class T>
    DrawCall& Point(const char* szName, T x, T y)
    {
        return x == 0 && y == 0 ? *this : Word(szName + ('=' + Pair(x, y)));
    }
    DrawCall& Switch(const char* szName, bool bOn) { return bOn ? Word(szName) : *this; }

    const std::string& Line() const { return m_strLine; }

private:
    DrawCall& Word(const std::string& strWord)
    {
        m_strLine.append(" ").append(strWord);
        return *this;
    }
    static std::string NumberText(int nValue) { return std::to_string(nValue); }
    // Six significant digits without trailing zeros, as C's %g: 0.8, 180, 9.795.
    static std::string NumberText(float fValue);
    template <class T>
    static std::string Pair(T x, T y)
    {
        return NumberText(x) + ',' + NumberText(y);
    }

    std::string m_strLine;
};
