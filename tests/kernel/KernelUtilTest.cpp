/*
 * Tests kernel helpers: the bounded formatter FormatString, rectangle intersection, union and
 * relation, reference-counted release, the assertion report and its two outlets, and file length.
 * The assertion tests clear the shared assert stream first and switch the box off again
 * afterwards, because that state carries over between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "KernelUtil.h"
#include "TempWorkDir.h"
#include "kernel.h"

namespace {

TEST(FormatStringTest, ACutTextIsTerminatedAndReportedAsFailure)
{
    char szBuf[8];
    // Filling the buffer with x shows that the terminator was written and not left over from
    // before.
    std::memset(szBuf, 'x', sizeof(szBuf));
    // Twenty characters into 8 bytes: the first 7 are kept, a NUL ends them, and the result is
    // negative.
    EXPECT_LT(FormatString(szBuf, sizeof(szBuf), "%s", "twenty characters!!!"), 0);
    EXPECT_STREQ(szBuf, "twenty ");
}

TEST(FormatStringTest, ATextThatFitsGivesItsLength)
{
    char szBuf[8];
    // 12-abcd is 7 characters, exactly what 8 bytes hold with the terminator, so it counts as
    // fitting.
    EXPECT_EQ(FormatString(szBuf, sizeof(szBuf), "%d-%s", 12, "abcd"), 7);
    EXPECT_STREQ(szBuf, "12-abcd");
    EXPECT_EQ(FormatString(szBuf, sizeof(szBuf), "%s", ""), 0);
    EXPECT_STREQ(szBuf, "");
}

TEST(FormatStringTest, AnUnusableBufferIsAFailure)
{
    char szBuf[4] = "abc";
    // A size of 0 leaves the buffer untouched, with not even a terminator written.
    EXPECT_LT(FormatString(szBuf, 0, "%d", 1), 0);
    EXPECT_STREQ(szBuf, "abc");
    EXPECT_LT(FormatString(nullptr, 4, "%d", 1), 0);
}

// On a mismatch the message prints the rectangle actually returned, and EXPECT_TRUE shows it.
testing::AssertionResult RectIs(const stRect& rc, int x, int y, int w, int h)
{
    if (rc.x == x && rc.y == y && rc.w == w && rc.h == h)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << rc.x << ", " << rc.y << ", " << rc.w << ", " << rc.h << ")";
}

stRect Rect(int x, int y, int w, int h)
{
    stRect rc;
    rc.Set(x, y, w, h);
    return rc;
}

TEST(RectTest, IntersectionIsTheOverlapAndEmptyWhenOnlyTouching)
{
    // Rectangles are x, y, width, height. Sharing only an edge, as x 0..10 with x 10..15, gives
    // the all-zero rectangle. Overlap is the same in either order: 0..10 with 5..15 gives 5, 5, 5,
    // 5.
    const struct { stRect a, b; int x, y, w, h; } kCases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), 0, 0, 0, 0},
        {Rect(0, 0, 10, 10), Rect(0, 10, 5, 5), 0, 0, 0, 0},
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), 5, 5, 5, 5},
        {Rect(5, 5, 10, 10), Rect(0, 0, 10, 10), 5, 5, 5, 5},
        {Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), 2, 3, 4, 5},
        {Rect(-5, -5, 10, 10), Rect(20, 20, 1, 1), 0, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " & " << c.b.x << "," << c.b.y);
        EXPECT_TRUE(RectIs(IntersectRect(c.a, c.b), c.x, c.y, c.w, c.h));
    }
}

TEST(RectTest, UnionHoldsBoth)
{
    EXPECT_TRUE(RectIs(UnionRect(Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)), 0, 0, 15, 15));
    // x runs from 0 to 22 and y from -3 to 1, so the union is 0, -3, 22, 4.
    EXPECT_TRUE(RectIs(UnionRect(Rect(20, -3, 2, 2), Rect(0, 0, 1, 1)), 0, -3, 22, 4));
}

TEST(RectTest, RelationTellsApartInsideAndOverlapping)
{
    // 1 means the first lies inside the second, 2 the reverse, 3 overlap and 0 apart or only
    // touching; equal rectangles give 1.
    const struct { stRect a, b; int nRelation; } kCases[] = {
        {Rect(2, 2, 2, 2), Rect(0, 0, 10, 10), 1},
        {Rect(0, 0, 10, 10), Rect(2, 2, 2, 2), 2},
        {Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), 1},
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), 3},
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), 0},
        {Rect(0, 0, 10, 10), Rect(30, 30, 5, 5), 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.w << " vs " << c.b.x << "," << c.b.y
                                        << "," << c.b.w);
        EXPECT_EQ(GetRectRelation(c.a, c.b), c.nRelation);
    }
}

class CCounted : public CRefCounted
{
public:
    // Sets the count directly, so a test can start from 2 or from 0.
    explicit CCounted(bool* pbDeleted, int nRefCount = 1) : m_pbDeleted(pbDeleted) { m_RefCount = nRefCount; }
    // Marks deletion in the caller's flag, which must outlive the object.
    ~CCounted() override { *m_pbDeleted = true; }

private:
    bool* m_pbDeleted;
};

TEST(RefCountedTest, TheLastReleaseDeletesTheObject)
{
    bool bDeleted = false;
    CCounted* pObject = new CCounted(&bDeleted, 2);
    pObject->Release();
    EXPECT_FALSE(bDeleted);
    pObject->Release();
    EXPECT_TRUE(bDeleted);
}

TEST(RefCountedTest, ReleasingWithoutAReferenceIsReportedAndDeletesNothing)
{
    GetAssertStreamText().clear();
    bool bDeleted = false;
    // A stack object with a count of 0; Release must report the broken count instead of deleting
    // it.
    CCounted object(&bDeleted, 0);
    object.Release();
    EXPECT_FALSE(bDeleted);
    // The report names the failed check and the source line it sits on.
    EXPECT_NE(GetAssertStreamText().find("expression is: m_RefCount >= 0"), std::string::npos);
    EXPECT_NE(GetAssertStreamText().find("line=116"), std::string::npos);
}

TEST(KernelAssertTest, WithTheBoxOffTheReportGoesToTheAssertStreamOnly)
{
    GetAssertStreamText().clear();
    testing::internal::CaptureStderr();
    KernelAssert("p != nullptr", "Some/File", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The stream gets the whole report in this exact layout, ending with a blank line.
    EXPECT_EQ(GetAssertStreamText(), "ASSERT Detected:\n  expression is: p != nullptr\n  file = Some/File\n  line=42\n\n");
}

TEST(KernelAssertTest, WithTheBoxOnTheReportIsShownInsteadOfStreamed)
{
    GetAssertStreamText().clear();
    EnableAssertBox(true);
    testing::internal::CaptureStderr();
    KernelAssert("n > 0", "Some/File", 7);
    const std::string strShown = testing::internal::GetCapturedStderr();
    // Switched off before the checks, so a failing check cannot leave the box on for later tests.
    EnableAssertBox(false);
    EXPECT_NE(strShown.find(" expression: n > 0\n file: Some/File\n line: 7\n"), std::string::npos);
    EXPECT_EQ(GetAssertStreamText(), "");
}

class FileLengthTest : public TempWorkDirTest
{
};

TEST_F(FileLengthTest, GivesTheSizeOrZeroForAMissingFile)
{
    WriteFileOfSize("data.bin", 1234);
    WriteFileOfSize("empty.bin", 0);
    EXPECT_EQ(GetFileLength("data.bin"), 1234);
    EXPECT_EQ(GetFileLength("empty.bin"), 0);
    // A missing file and a null path both give 0, the same as an empty file.
    EXPECT_EQ(GetFileLength("missing.bin"), 0);
    EXPECT_EQ(GetFileLength(nullptr), 0);
}

}  // namespace
