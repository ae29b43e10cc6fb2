/*
 * Tests CRingBuffer, a 16-byte ring that stores length-prefixed records and also allows raw reads
 * and writes. Each record takes a 4-byte length plus its bytes, and one byte of the array always
 * stays free. A refused pop leaves the contents as they were and may report to the assert stream,
 * which SetUp clears.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include "KernelUtil.h"
#include "RingBuffer.h"

namespace {

class RingBufferTest : public testing::Test
{
protected:
    void SetUp() override { GetAssertStreamText().clear(); }

    bool Push(const std::string& strRecord)
    {
        // PushRecord writes the length prefix itself, so only the string's bytes and size are
        // passed.
        return ring.PushRecord(strRecord.data(), static_cast<int>(strRecord.size()));
    }

    std::string Pop(int nCapacity = 64)
    {
        std::string strOut(static_cast<size_t>(nCapacity), '\0');
        const int nLen = ring.PopRecord(strOut.data(), nCapacity);
        return nLen < 0 ? "<none>" : strOut.substr(0, static_cast<size_t>(nLen));
    }

    // Writes a bare length prefix, so a test can build a record whose bytes do not match it.
    void WritePrefix(int32_t nLen) { ring.WriteRaw(&nLen, sizeof(nLen)); }

    // True only when the stream holds both the expression and the line of the failed check.
    static bool Reported(const char* szExpr, int nLine)
    {
        const std::string& strText = GetAssertStreamText();
        return strText.find(std::string("expression is: ") + szExpr) != std::string::npos &&
               strText.find("line=" + std::to_string(nLine)) != std::string::npos;
    }

    CRingBuffer ring{16};
};

TEST_F(RingBufferTest, KeepsOneByteFreeSoSixteenBytesHoldFifteen)
{
    EXPECT_EQ(ring.GetFreeLen(), 15);
    // 12 bytes plus the 4-byte length is 16, more than the 15 free; 11 plus 4 fits exactly.
    EXPECT_FALSE(Push(std::string(12, 'a')));
    EXPECT_EQ(ring.GetDataLen(), 0);
    EXPECT_TRUE(Push(std::string(11, 'b')));
    EXPECT_EQ(ring.GetDataLen(), 15);
    EXPECT_EQ(ring.GetFreeLen(), 0);
    // Even an empty record needs 4 bytes for its length.
    EXPECT_FALSE(Push(""));
    EXPECT_EQ(Pop(), std::string(11, 'b'));
}

TEST_F(RingBufferTest, RecordsComeOutInTheOrderTheyWentIn)
{
    EXPECT_TRUE(Push("a"));
    // An empty record is a stored length of 0 and pops as an empty string.
    EXPECT_TRUE(Push(""));
    EXPECT_TRUE(Push("b"));
    EXPECT_EQ(Pop(), "a");
    EXPECT_EQ(Pop(), "");
    EXPECT_EQ(Pop(), "b");
    EXPECT_EQ(Pop(), "<none>");
}

TEST_F(RingBufferTest, AWriteEndingAtTheEndOfTheArrayContinuesAtItsStart)
{
    ASSERT_TRUE(Push("abcd"));
    ASSERT_EQ(Pop(), "abcd");
    ASSERT_TRUE(Push("efgh"));  // bytes 8..15: the write position comes back to 0
    EXPECT_EQ(ring.GetDataLen(), 8);
    // 16 minus the reserved byte minus 8 stored leaves 7, exactly what ijk's 4 + 3 bytes need.
    EXPECT_EQ(ring.GetFreeLen(), 7);
    ASSERT_TRUE(Push("ijk"));
    EXPECT_EQ(Pop(), "efgh");
    EXPECT_EQ(Pop(), "ijk");
}

TEST_F(RingBufferTest, ARecordThatWrapsAroundIsReadBackIntact)
{
    ASSERT_TRUE(Push("xyzuvw"));
    ASSERT_EQ(Pop(), "xyzuvw");
    ASSERT_TRUE(Push("123456789"));  // starts at byte 10, its bytes wrap
    // 4 + 9 = 13 bytes: 6 fit before the end of the array and the other 7 go to its start.
    EXPECT_EQ(ring.GetDataLen(), 13);
    EXPECT_EQ(Pop(), "123456789");
    EXPECT_EQ(ring.GetDataLen(), 0);
}

TEST_F(RingBufferTest, PoppingAnEmptyBufferFailsAndChangesNothing)
{
    ASSERT_TRUE(Push("ab"));
    ASSERT_EQ(Pop(), "ab");
    EXPECT_EQ(Pop(), "<none>");
    EXPECT_EQ(ring.GetDataLen(), 0);
    EXPECT_EQ(ring.GetFreeLen(), 15);
    EXPECT_TRUE(GetAssertStreamText().empty());
}

TEST_F(RingBufferTest, ARecordLongerThanTheDestinationStaysQueued)
{
    ASSERT_TRUE(Push("abcdef"));
    // The 6-byte record does not fit in 5 bytes, so the pop fails, reports the check and keeps all
    // 10 bytes.
    EXPECT_EQ(Pop(5), "<none>");
    EXPECT_TRUE(Reported("datalen <= maxdatalen", 265));
    EXPECT_EQ(ring.GetDataLen(), 10);
    EXPECT_EQ(Pop(6), "abcdef");
}

TEST_F(RingBufferTest, ABrokenRecordIsRefusedAndLeftAsItIs)
{
    // A length of 10 with only 3 bytes behind it is reported; a negative length is refused without
    // that report.
    const struct { const char* szCase; int32_t nPrefix; int nBytes; const char* szReported; } kCases[] = {
        {"fewer bytes than the length says", 10, 3, "GetDataLen() >= datalen"},
        {"negative length", -5, 3, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        ring.Clear();
        GetAssertStreamText().clear();
        WritePrefix(c.nPrefix);
        ring.WriteRaw("abc", c.nBytes);
        const int nStored = ring.GetDataLen();
        char szDest[64] = {};
        EXPECT_EQ(ring.PopRecord(szDest, sizeof(szDest)), -1);
        // A refused pop consumes nothing, not even the prefix, and writes nothing to the
        // destination.
        EXPECT_EQ(ring.GetDataLen(), nStored);
        EXPECT_EQ(szDest[0], '\0');
        if (c.szReported != nullptr) {
            EXPECT_TRUE(Reported(c.szReported, 229));
        }
    }
}

TEST_F(RingBufferTest, FewerBytesThanALengthPrefixAreNoRecord)
{
    // Two bytes cannot even hold the 4-byte length.
    ring.WriteRaw("ab", 2);
    EXPECT_EQ(Pop(), "<none>");
    EXPECT_TRUE(Reported("GetDataLen() >= datalen", 229));
    EXPECT_EQ(ring.GetDataLen(), 2);
}

TEST_F(RingBufferTest, RawReadsAndWritesNeverGoPastWhatIsThere)
{
    ring.WriteRaw("abcd", 4);
    char szDest[8] = {};
    // Asking for 5 of the 4 stored bytes reads nothing, consumes nothing and reports.
    ring.ReadRaw(szDest, 5);
    EXPECT_TRUE(Reported("GetDataLen() >= datalen", 229));
    EXPECT_EQ(ring.GetDataLen(), 4);
    EXPECT_EQ(szDest[0], '\0');

    const std::string strTooMuch(40, 'z');
    // 40 bytes exceed the 11 free, so none are written.
    ring.WriteRaw(strTooMuch.data(), static_cast<int>(strTooMuch.size()));
    EXPECT_EQ(ring.GetDataLen(), 4);
    // A negative length is refused and nothing is written.
    EXPECT_FALSE(ring.PushRecord("x", -1));
    EXPECT_EQ(ring.GetDataLen(), 4);
}

TEST_F(RingBufferTest, ClearEmptiesTheBuffer)
{
    ASSERT_TRUE(Push("abc"));
    ring.Clear();
    EXPECT_EQ(ring.GetDataLen(), 0);
    EXPECT_EQ(ring.GetFreeLen(), 15);
    EXPECT_EQ(Pop(), "<none>");
}

}  // namespace
