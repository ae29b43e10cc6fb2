#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "GameLogic/Shared/BodyReader.h"

namespace {

// A body in a heap block of exactly its length, so any read past it is caught.
class ExactBody
{
public:
    explicit ExactBody(std::vector<uint8_t> bytes) : m_nLen(bytes.size()), m_pBytes(new uint8_t[bytes.size() ? bytes.size() : 1])
    {
        if (!bytes.empty())
            std::memcpy(m_pBytes.get(), bytes.data(), bytes.size());
    }
    BodyReader Reader() const { return BodyReader(m_pBytes.get(), m_nLen); }

private:
    size_t m_nLen;
    std::unique_ptr<uint8_t[]> m_pBytes;
};

}  // namespace

TEST(BodyReaderTest, ReadsPackedLittleEndianIntegersOfEveryWidth)
{
    const ExactBody body({0x04, 0xFE, 0xFF, 0x88, 0x00, 0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x80});
    const BodyReader reader = body.Reader();
    EXPECT_EQ(reader.U8(0), 4);
    EXPECT_EQ(reader.I8(1), -2);
    EXPECT_EQ(reader.I16(1), -2);
    EXPECT_EQ(reader.U16(1), 0xFFFE);
    EXPECT_EQ(reader.U16(3), 136);
    EXPECT_EQ(reader.U32(5), 0x12345678u);
    EXPECT_EQ(reader.I32(1), static_cast<int32_t>(0x0088FFFE));
    // A 64-bit id travels as two 32-bit halves, low half first.
    EXPECT_EQ(reader.U64(9), 0x8000000200000001ull);
    EXPECT_EQ(reader.I64(9), static_cast<int64_t>(0x8000000200000001ull));
}

TEST(BodyReaderTest, ReadsPastTheReceivedLengthAsIfTheBodyWereZeroPadded)
{
    // The bytes after the third are not part of the message and must never show.
    const uint8_t kBytes[] = {0x11, 0x22, 0x33, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    const BodyReader reader(kBytes, 3);
    const struct
    {
        const char* szWhat;
        uint64_t uGot;
        uint64_t uExpected;
    } kCases[] = {
        {"U8 at the end", reader.U8(3), 0},
        {"U16 straddling", reader.U16(2), 0x33},
        {"I16 straddling", static_cast<uint64_t>(reader.I16(2)), 0x33},
        {"U32 straddling", reader.U32(1), 0x3322},
        {"U64 from 0", reader.U64(0), 0x332211},
        {"I32 far away", static_cast<uint64_t>(reader.I32(1000)), 0},
        {"U64 at SIZE_MAX", reader.U64(SIZE_MAX), 0},
        {"U32 at SIZE_MAX - 2", reader.U32(SIZE_MAX - 2), 0},
        {"U16 at SIZE_MAX", reader.U16(SIZE_MAX), 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(c.uGot, c.uExpected);
    }
}

TEST(BodyReaderTest, EmptyBodiesReadAsZerosEverywhere)
{
    stEvent event{};
    event.nBodyLen = 40;  // a length without a body is no body
    const BodyReader readers[] = {BodyReader(), BodyReader(nullptr, 16), BodyReader::FromEvent(nullptr), BodyReader::FromEvent(&event)};
    for (const BodyReader& reader : readers) {
        EXPECT_TRUE(reader.Empty());
        EXPECT_EQ(reader.Size(), 0u);
        EXPECT_EQ(reader.U32(0), 0u);
        EXPECT_EQ(reader.Text(0, 8), "");
        char szName[4] = "xyz";
        reader.CopyText(0, 8, szName, sizeof(szName));
        EXPECT_STREQ(szName, "");
        EXPECT_TRUE(reader.From(0).Empty());
    }
}

TEST(BodyReaderTest, FromEventTakesTheBodyPointerAndReceivedLength)
{
    const uint8_t kBytes[] = {26, 0x34, 0x12, 0xEE};
    stEvent event{};
    event.nCategory = kEvtCatServerMsg;
    event.nEventId = 112;
    event.nParam2 = reinterpret_cast<intptr_t>(kBytes);
    event.nBodyLen = 3;
    const BodyReader reader = BodyReader::FromEvent(&event);
    EXPECT_EQ(reader.Size(), 3u);
    EXPECT_EQ(reader.U8(0), 26);
    EXPECT_EQ(reader.U16(1), 0x1234);
    EXPECT_EQ(reader.U8(3), 0);
}

TEST(BodyReaderTest, TextEndsAtItsZeroAtItsWidthOrAtTheEndOfTheBody)
{
    const ExactBody body({'a', 'b', 0, 'z', 'c', 'd', 'e', 'f', 'g', 'h'});
    const BodyReader reader = body.Reader();
    const struct
    {
        size_t nOffset;
        size_t nWidth;
        const char* szExpected;
    } kCases[] = {
        {0, 8, "ab"},         // terminated inside the field
        {3, 4, "zcde"},       // no terminator: the width bounds it
        {4, 16, "cdefgh"},    // the body ends inside the field
        {9, 1, "h"},
        {10, 4, ""},          // field starts at the end
        {SIZE_MAX, 8, ""},
        {2, SIZE_MAX, ""},
        {3, SIZE_MAX, "zcdefgh"},
        {0, 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nOffset << " / " << c.nWidth);
        EXPECT_EQ(reader.Text(c.nOffset, c.nWidth), c.szExpected);
    }
}

TEST(BodyReaderTest, CopyTextNeverPassesTheFieldOrTheArrayAndAlwaysTerminates)
{
    const ExactBody body({0xD5, 0xC5, 'a', 'b', 'c', 'd', 'e'});
    const BodyReader reader = body.Reader();
    const struct
    {
        size_t nOffset;
        size_t nWidth;
        size_t nDstSize;
        const char* szExpected;
    } kCases[] = {
        {0, 16, 8, "\xd5\xc5" "abcde"},   // the body ends first
        {0, 16, 4, "\xd5\xc5" "a"},       // the array ends first
        {2, 2, 8, "ab"},                  // the field ends first
        {2, 16, 1, ""},
        {SIZE_MAX - 1, 16, 8, ""},
        {0, 16, 2, ""},                   // the array would split the character
        {0, 16, 3, "\xd5\xc5"},
        {0, 1, 8, "\xd5"},                // a lone high byte where its field ends stays
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nOffset << " / " << c.nWidth << " / " << c.nDstSize);
        char szDst[9];
        std::memset(szDst, 'X', sizeof(szDst));
        reader.CopyText(c.nOffset, c.nWidth, szDst, c.nDstSize);
        EXPECT_STREQ(szDst, c.szExpected);
        EXPECT_EQ(szDst[c.nDstSize], 'X');  // nothing written past the array's size
    }

    char cUntouched = 'X';
    reader.CopyText(0, 16, &cUntouched, 0);
    EXPECT_EQ(cUntouched, 'X');
}

TEST(BodyReaderTest, CopyFillsARecordWithWhatWasReceivedAndZerosTheRest)
{
    const ExactBody body({1, 2, 3, 4, 5});
    const BodyReader reader = body.Reader();
    uint8_t record[6];

    std::memset(record, 0xAA, sizeof(record));
    reader.Copy(2, record, sizeof(record));
    EXPECT_EQ(std::vector<uint8_t>(record, record + 6), (std::vector<uint8_t>{3, 4, 5, 0, 0, 0}));

    std::memset(record, 0xAA, sizeof(record));
    reader.Copy(SIZE_MAX, record, sizeof(record));
    EXPECT_EQ(std::vector<uint8_t>(record, record + 6), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));

    std::memset(record, 0xAA, sizeof(record));
    reader.Copy(1, record, 2);
    EXPECT_EQ(std::vector<uint8_t>(record, record + 3), (std::vector<uint8_t>{2, 3, 0xAA}));
}

TEST(BodyReaderTest, FromReadsTheRestOfTheBodyWithOffsetsStartingAgainAtZero)
{
    const ExactBody body({4, 0, 0, 136, 0, 7, 0x2C, 0x01});
    const BodyReader data = body.Reader().From(5);
    EXPECT_EQ(data.Size(), 3u);
    EXPECT_EQ(data.U8(0), 7);
    EXPECT_EQ(data.U16(1), 300);
    EXPECT_EQ(data.U16(2), 1);  // straddles the end of the original body too
    EXPECT_TRUE(body.Reader().From(8).Empty());
    EXPECT_TRUE(body.Reader().From(SIZE_MAX).Empty());
    EXPECT_EQ(data.From(2).U8(0), 1);
}

TEST(BodyReaderTest, EntriesFromCountsOnlyEntriesWhollyReceived)
{
    const ExactBody body(std::vector<uint8_t>(11, 0));
    const struct
    {
        size_t nFirst;
        size_t nEntrySize;
        size_t nEntries;
    } kCases[] = {
        {1, 5, 2},   // 10 bytes after the count: two whole entries
        {2, 5, 1},   // 9 bytes: the second entry is cut
        {11, 5, 0},  // nothing after the count
        {40, 5, 0},  // the first entry lies past the body
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nFirst);
        EXPECT_EQ(body.Reader().EntriesFrom(c.nFirst, c.nEntrySize), c.nEntries);
    }
    EXPECT_EQ(BodyReader().EntriesFrom(0, 4), 0u);
}
