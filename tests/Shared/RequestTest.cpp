/*
 * Tests Request, which writes packed little-endian fields into the network module's shared send
 * buffer and then sends it with Send, or through a second sender with SendVia. kClearAll zeroes
 * the buffer before writing. kKeepRest leaves what an earlier request put there and sends the
 * whole buffer. Length is the furthest byte written, and At moves the write position. A write that
 * would run past the buffer's end is cut there and stops both kinds of send. The fixture's SimHost
 * records every message that goes out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include "GameLogic/Shared/Request.h"
#include "hostsim/SimHost.h"

namespace {

// Every size and offset check below is built from kSendBufferSize.
constexpr size_t kSize = kSendBufferSize;

class RequestTest : public testing::Test
{
protected:
    // What a previous request left in the shared buffer.
    void FillBufferWith(uint8_t uByte) { std::memset(host.loginMgr.GetSendBuffer(), uByte, kSize); }
    // Calls back() on the recorder's list, so at least one message must have been recorded first.
    const SentMessage& LastSent() const { return host.recorder.sent.back(); }

    SimHost host;
};

// The network module with a buffer of exactly its size on the heap, so a write
// past its end is caught rather than landing in a neighbouring member.
class ExactBufferLoginMgr : public SimLoginMgr
{
public:
    using SimLoginMgr::SimLoginMgr;
    unsigned char* GetSendBuffer() override { return m_pBuffer.get(); }
    // Counts the sends instead of recording them, so the test can check exactly how many requests
    // got through.
    int SendMessage(int, int, int, int) override { return ++nSends; }

    std::unique_ptr<unsigned char[]> m_pBuffer = std::make_unique<unsigned char[]>(kSize);
    int nSends = 0;
};

// A network module that does not get the message out.
class RefusingLoginMgr : public SimLoginMgr
{
public:
    using SimLoginMgr::SimLoginMgr;
    // Send must report this zero result as a failure.
    int SendMessage(int, int, int, int) override { return 0; }
};

}  // namespace

TEST_F(RequestTest, ClearAllLeavesOnlyZerosBehindAShorterBody)
{
    FillBufferWith(0xAB);
    Request req(&host.loginMgr, Request::kClearAll);
    req.U8(2).U16(136).U8(3);
    EXPECT_TRUE(req.Send(112));

    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(LastSent().nMsgId, 112);
    // Send reports kind -1, while SendVia passes on the kind it is given.
    EXPECT_EQ(LastSent().nKind, -1);
    EXPECT_EQ(LastSent().Hex(), "02 88 00 03");  // every byte after the body is zero
    // One U8, one U16 and one U8 make 1 + 2 + 1 = 4 bytes.
    EXPECT_EQ(req.Length(), 4u);
}

TEST_F(RequestTest, KeepRestOverwritesOnlyItsOwnBytes)
{
    FillBufferWith(0xAB);
    Request req(&host.loginMgr, Request::kKeepRest);
    req.U8(2).U16(122).U8(1);
    EXPECT_TRUE(req.Send(112));

    const std::vector<uint8_t>& body = LastSent().body;
    ASSERT_EQ(body.size(), kSize);
    // With kKeepRest the sent body is the whole kSize buffer, and the fifth byte, 0xab, is what
    // FillBufferWith left there.
    EXPECT_EQ(HexBytes(body.data(), 5), "02 7a 00 01 ab");
    EXPECT_EQ(body[kSize - 1], 0xAB);
}

TEST_F(RequestTest, WritesPackedLittleEndianValuesWithGidsLowHalfFirst)
{
    Request req(&host.loginMgr, Request::kClearAll);
    // Signed values go out as two's-complement bytes, so I16(-2) is "fe ff".
    // U64(0x0000000200000001) is "01 00 00 00 02 00 00 00", with its low 32-bit half first.
    req.U8(1).I8(-2).U16(0x1234).I16(-2).U32(0x12345678).I32(-1).U64(0x0000000200000001ull).I64(-2);
    const uint8_t kRaw[] = {0xCA, 0xFE};
    req.Bytes(kRaw, sizeof(kRaw)).Zeros(2).U8(9);
    EXPECT_TRUE(req.Send(160));
    EXPECT_EQ(LastSent().Hex(),
              "01 fe 34 12 fe ff 78 56 34 12 ff ff ff ff 01 00 00 00 02 00 00 00 "
              "fe ff ff ff ff ff ff ff ca fe 00 00 09");
    // The numbers take 1+1+2+2+4+4+8+8 = 30 bytes; adding 2 raw bytes, 2 zeros and 1 byte gives
    // 35.
    EXPECT_EQ(req.Length(), 35u);
}

TEST_F(RequestTest, TextFieldsKeepAtMostWidthMinusOneBytesOfWholeCharactersAndAreZeroPadded)
{
    // A field always takes nWidth bytes and holds at most nWidth-1 bytes of text, followed by
    // zeros. The cut steps back rather than split a two-byte character. At width 4,
    // "\xd5\xc5\xc8\xfd" keeps only its first pair, because the second pair would leave no room
    // for the terminating zero. A null text gives only zeros, and width 0 writes nothing at all.
    const struct
    {
        const char* szText;
        size_t nWidth;
        const char* szExpected;  // the field, then the marker written after it
    } kCases[] = {
        {"abc", 6, "61 62 63 00 00 00 ee"},
        {"abcdef", 4, "61 62 63 00 ee"},
        {"abc", 4, "61 62 63 00 ee"},
        {"\xd5\xc5\xc8\xfd", 5, "d5 c5 c8 fd 00 ee"},
        {"\xd5\xc5\xc8\xfd", 4, "d5 c5 00 00 ee"},  // no half character
        {"ab\x81(", 4, "61 62 81 00 ee"},            // a lone lead byte stays
        {nullptr, 3, "00 00 00 ee"},
        {"abc", 1, "00 ee"},
        {"abc", 0, "ee"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.szText ? c.szText : "null") << " / " << c.nWidth);
        FillBufferWith(0xAB);
        Request req(&host.loginMgr, Request::kKeepRest);
        req.Text(c.szText, c.nWidth).U8(0xEE);
        // The raw buffer is read up to Length, so the 0xee marker shows exactly where the field
        // ended.
        EXPECT_EQ(HexBytes(host.loginMgr.GetSendBuffer(), req.Length()), c.szExpected);
    }
}

TEST_F(RequestTest, AtMovesTheWritePositionAndLengthIsTheFurthestByteWritten)
{
    Request req(&host.loginMgr, Request::kClearAll);
    // After byte 0 and the U16 at bytes 5-6, At(1) writes 7 at byte 1. Length stays 7 because it
    // tracks the furthest byte written, not the current position.
    req.U8(2).At(5).U16(0x0102).At(1).U8(7);
    EXPECT_EQ(req.Length(), 7u);
    EXPECT_TRUE(req.Send(112));
    EXPECT_EQ(LastSent().Hex(), "02 07 00 00 00 02 01");
}

TEST_F(RequestTest, WritesPastTheBufferAreCutAtItsEndAndTheCutRequestIsNotSent)
{
    // This module shares the host's recorder and manager but owns a heap buffer of exactly kSize
    // bytes.
    ExactBufferLoginMgr loginMgr(host.recorder, host.manager);

    Request fits(&loginMgr, Request::kClearAll);
    // A U32 in the last 4 bytes fills the buffer exactly; Length becomes kSize and the request
    // still sends.
    fits.At(kSize - 4).U32(0x01020304);
    EXPECT_EQ(fits.Length(), kSize);
    EXPECT_TRUE(fits.Send(112));

    // Each case runs a write past the buffer's end. Several start near SIZE_MAX, where position
    // plus size would wrap around size_t.
    const struct
    {
        const char* szWhat;
        void (*pfnWrite)(Request&);
    } kCases[] = {
        {"u32 straddling the end", [](Request& r) { r.At(kSize - 2).U32(0x11223344); }},
        {"bytes straddling the end", [](Request& r) { static const char kData[8] = {}; r.At(kSize - 3).Bytes(kData, 8); }},
        {"text straddling the end", [](Request& r) { r.At(kSize - 1).Text("abc", 8); }},
        {"zeros from SIZE_MAX", [](Request& r) { r.At(SIZE_MAX).Zeros(SIZE_MAX); }},
        {"u64 near SIZE_MAX", [](Request& r) { r.At(SIZE_MAX - 3).U64(1); }},
        {"a huge zero run", [](Request& r) { r.U8(1).Zeros(SIZE_MAX); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        Request req(&loginMgr, Request::kKeepRest);
        c.pfnWrite(req);
        // Even when the position wrapped, Length must stay within the buffer.
        EXPECT_LE(req.Length(), kSize);
        EXPECT_FALSE(req.Send(112));
        EXPECT_FALSE(req.SendVia(&host.netSender, 6, 15));
    }
    // Only the request that fitted reached SendMessage.
    EXPECT_EQ(loginMgr.nSends, 1);

    Request straddling(&loginMgr, Request::kClearAll);
    straddling.At(kSize - 2).U32(0x11223344);
    // A write that straddles the end keeps the bytes that fit: the low two bytes of 0x11223344,
    // 0x44 then 0x33, fill the last two slots.
    EXPECT_EQ(loginMgr.m_pBuffer[kSize - 2], 0x44);
    EXPECT_EQ(loginMgr.m_pBuffer[kSize - 1], 0x33);
}

TEST_F(RequestTest, WithoutANetworkModuleOrBufferNothingIsWrittenOrSent)
{
    // With no module, the writes go nowhere and both kinds of send fail.
    Request noModule(nullptr, Request::kClearAll);
    noModule.U8(1).Text("abc", 8);
    EXPECT_FALSE(noModule.IsValid());
    EXPECT_FALSE(noModule.Send(112));
    EXPECT_FALSE(noModule.SendVia(&host.netSender, 6, 15));

    // When the module has no buffer, writes are dropped and Length stays 0.
    host.loginMgr.SetHasBuffer(false);
    Request noBuffer(&host.loginMgr, Request::kClearAll);
    noBuffer.U8(1).U32(5);
    EXPECT_FALSE(noBuffer.IsValid());
    EXPECT_EQ(noBuffer.Length(), 0u);
    EXPECT_FALSE(noBuffer.Send(112));
    EXPECT_FALSE(noBuffer.SendVia(&host.netSender, 6, 15));

    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(RequestTest, SendViaHandsTheSameBufferToTheSecondSender)
{
    FillBufferWith(0xAB);
    Request req(&host.loginMgr, Request::kClearAll);
    req.U8(47).U8(1);
    EXPECT_TRUE(req.SendVia(&host.netSender, 6, 15));
    // A null second sender fails without sending, so only one message is recorded.
    EXPECT_FALSE(req.SendVia(nullptr, 6, 15));

    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(LastSent().nKind, 6);
    EXPECT_EQ(LastSent().nMsgId, 15);
    // kClearAll cleared the 0xab bytes before the body was written.
    EXPECT_EQ(LastSent().Hex(), "2f 01");
}

TEST_F(RequestTest, SendReportsAMessageTheNetworkModuleDidNotSend)
{
    RefusingLoginMgr loginMgr(host.recorder, host.manager);
    Request req(&loginMgr, Request::kClearAll);
    req.U8(8);
    EXPECT_FALSE(req.Send(112));
}
