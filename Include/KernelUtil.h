#pragma once
#include <cstdarg>
#include <iosfwd>
#include <string>

// Bounded printf into szBuffer, always terminated; the text's length, or a
// negative value when it did not fit (or the buffer is unusable).
int FormatString(char* szBuffer, int nBufferSize, const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int FormatStringV(char* szBuffer, int nBufferSize, const char* szFormat, va_list args);

// Length of a file in bytes; 0 when it cannot be opened.
int GetFileLength(const char* szPath);

// Where KernelAssert writes its reports; kept in memory, never in a file.
std::ostream& GetAssertStream();
// The text written to the assert stream so far (may be cleared).
std::string& GetAssertStreamText();
// Whether KernelAssert shows its box (and logs) instead of writing to the stream.
void EnableAssertBox(bool bEnable);
bool IsAssertBoxEnabled();

// A rectangle covering x <= px < x + w and y <= py < y + h.
struct stRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    // All four fields 0.
    void Clear() { x = y = w = h = 0; }
    // Store the four values.
    void Set(int nX, int nY, int nW, int nH) { x = nX; y = nY; w = nW; h = nH; }
};

// The overlap of the two; all zero when they do not overlap (touching is not overlapping).
stRect IntersectRect(stRect a, stRect b);
// The smallest rectangle holding both.
stRect UnionRect(stRect a, stRect b);
// 0 apart (or only touching), 1 a inside b (also when equal), 2 b inside a, 3 overlapping.
int GetRectRelation(stRect a, stRect b);

// Base of objects that delete themselves when their last reference goes.
class CRefCounted
{
public:
    CRefCounted() = default;
    virtual ~CRefCounted() = default;
    CRefCounted(const CRefCounted&) = delete;
    CRefCounted& operator=(const CRefCounted&) = delete;

    // Drop one reference; the last one deletes the object.
    void Release();

protected:
    int m_RefCount = 1;  // the creator holds the first reference
};

// Seconds as days, hours, minutes and seconds ("1天05小时"), at most nPrecision
// units counted from days; bTrailing appends the zero units after the last
// non-zero one. The text stays valid until the next call.
const char* FormatTimeSpan(int nSeconds, int nPrecision, bool bTrailing);
