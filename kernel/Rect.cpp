/*
 * Rectangle arithmetic on x, y, width and height, with the right and bottom edges computed in 64
 * bits.
 */
#include <algorithm>
#include "KernelUtil.h"

namespace {
// Edges in 64 bits so that x + w cannot overflow.
long long Right(const stRect& rc)
{
    return static_cast<long long>(rc.x) + rc.w;
}

long long Bottom(const stRect& rc)
{
    return static_cast<long long>(rc.y) + rc.h;
}

bool Overlap(const stRect& a, const stRect& b)
{
    // The comparisons are strict, so rectangles that only touch do not overlap: for {0,0,10,10}
    // and {10,0,5,5}, the test 10 < 10 fails.
    return std::max(a.x, b.x) < std::min(Right(a), Right(b)) && std::max(a.y, b.y) < std::min(Bottom(a), Bottom(b));
}

bool Inside(const stRect& inner, const stRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer) && Bottom(inner) <= Bottom(outer);
}
}  // namespace

stRect IntersectRect(stRect a, stRect b)
{
    stRect rc;
    // Without overlap, rc is returned as default-constructed.
    if (!Overlap(a, b))
        return rc;
    const int nX = std::max(a.x, b.x);
    const int nY = std::max(a.y, b.y);
    // For {0,0,10,10} and {5,5,10,10}: x=5, y=5, w=10-5=5, h=5.
    rc.Set(nX, nY, static_cast<int>(std::min(Right(a), Right(b)) - nX),
           static_cast<int>(std::min(Bottom(a), Bottom(b)) - nY));
    return rc;
}

stRect UnionRect(stRect a, stRect b)
{
    // Gives the bounding box of both, so {0,0,10,10} and {5,5,10,10} give {0,0,15,15}.
    stRect rc;
    const int nX = std::min(a.x, b.x);
    const int nY = std::min(a.y, b.y);
    rc.Set(nX, nY, static_cast<int>(std::max(Right(a), Right(b)) - nX),
           static_cast<int>(std::max(Bottom(a), Bottom(b)) - nY));
    return rc;
}

// Returns 0 when disjoint, 1 when a lies within b, 2 when b lies within a, and 3 when they partly
// overlap.
int GetRectRelation(stRect a, stRect b)
{
    if (!Overlap(a, b))
        return 0;
    // Equal rectangles count as a inside b.
    if (Inside(a, b))
        return 1;
    if (Inside(b, a))
        return 2;
    return 3;
}
