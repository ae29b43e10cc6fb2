#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include "Event.h"
#include "GameLogic/Shared/GbkText.h"

// A bounded little-endian view of a received server body. Every read past the
// received length answers as if the body were zero-padded, so a short or
// truncated message can never make a handler read foreign memory.
class BodyReader
{
public:
    BodyReader() = default;
    BodyReader(const void* pBody, size_t nLen)
        : m_pBody(static_cast<const uint8_t*>(pBody)), m_nLen(pBody ? nLen : 0)
    {
    }

    // The body of a server message event; empty without event or body.
    static BodyReader FromEvent(const stEvent* pEvent)
    {
        if (pEvent == nullptr)
            return BodyReader();
        return BodyReader(reinterpret_cast<const void*>(pEvent->nParam2), pEvent->nBodyLen);
    }

    // Number of bytes received.
    size_t Size() const { return m_nLen; }
    bool Empty() const { return m_nLen == 0; }

    // How many entries of nEntrySize bytes were wholly received from nFirst on:
    // a count the server announces may promise more.
    size_t EntriesFrom(size_t nFirst, size_t nEntrySize) const
    {
        return m_nLen > nFirst ? (m_nLen - nFirst) / nEntrySize : 0;
    }

    uint8_t U8(size_t nOffset) const { return static_cast<uint8_t>(ReadLE(nOffset, 1)); }
    int8_t I8(size_t nOffset) const { return static_cast<int8_t>(U8(nOffset)); }
    uint16_t U16(size_t nOffset) const { return static_cast<uint16_t>(ReadLE(nOffset, 2)); }
    int16_t I16(size_t nOffset) const { return static_cast<int16_t>(U16(nOffset)); }
    uint32_t U32(size_t nOffset) const { return static_cast<uint32_t>(ReadLE(nOffset, 4)); }
    int32_t I32(size_t nOffset) const { return static_cast<int32_t>(U32(nOffset)); }
    uint64_t U64(size_t nOffset) const { return ReadLE(nOffset, 8); }
    int64_t I64(size_t nOffset) const { return static_cast<int64_t>(U64(nOffset)); }

    // A fixed-width text field up to its first zero; a field without one ends at its width.
    std::string Text(size_t nOffset, size_t nWidth) const
    {
        const size_t nCount = TextLength(nOffset, nWidth);
        if (nCount == 0)
            return std::string();
        return std::string(reinterpret_cast<const char*>(m_pBody + nOffset), nCount);
    }

    // Text into a char array: never beyond the field or the array, always
    // terminated; a text too long for the array ends on a whole GBK character.
    void CopyText(size_t nOffset, size_t nWidth, char* szDst, size_t nDstSize) const
    {
        const size_t nCount = TextLength(nOffset, nWidth);
        const char* pText = nCount != 0 ? reinterpret_cast<const char*>(m_pBody + nOffset) : "";
        CopyGbkText(szDst, nDstSize, std::string_view(pText, nCount));
    }

    // Raw bytes into a record: what was received, zeros for the rest.
    void Copy(size_t nOffset, void* pDst, size_t nCount) const
    {
        if (pDst == nullptr || nCount == 0)
            return;
        const size_t nHave = Available(nOffset, nCount);
        if (nHave != 0)
            std::memcpy(pDst, m_pBody + nOffset, nHave);
        std::memset(static_cast<uint8_t*>(pDst) + nHave, 0, nCount - nHave);
    }

    // The rest of the body from the offset on; empty past the end.
    BodyReader From(size_t nOffset) const
    {
        if (nOffset >= m_nLen)
            return BodyReader();
        return BodyReader(m_pBody + nOffset, m_nLen - nOffset);
    }

private:
    // Bytes of [nOffset, nOffset + nCount) that were received; overflow-free.
    size_t Available(size_t nOffset, size_t nCount) const
    {
        if (nOffset >= m_nLen)
            return 0;
        const size_t nLeft = m_nLen - nOffset;
        return nCount < nLeft ? nCount : nLeft;
    }

    size_t TextLength(size_t nOffset, size_t nWidth) const
    {
        const size_t nHave = Available(nOffset, nWidth);
        if (nHave == 0)
            return 0;
        const void* pZero = std::memchr(m_pBody + nOffset, 0, nHave);
        return pZero ? static_cast<size_t>(static_cast<const uint8_t*>(pZero) - (m_pBody + nOffset)) : nHave;
    }

    // Missing high bytes stay zero, as in a zero-padded body.
    uint64_t ReadLE(size_t nOffset, size_t nBytes) const
    {
        const size_t nHave = Available(nOffset, nBytes);
        uint64_t uValue = 0;
        for (size_t i = 0; i < nHave; ++i)
            uValue |= static_cast<uint64_t>(m_pBody[nOffset + i]) << (8 * i);
        return uValue;
    }

    const uint8_t* m_pBody = nullptr;
    size_t m_nLen = 0;
};
