/*
 * Assembles a test message body by writing little-endian integers and raw text bytes at given
 * offsets. Each write first grows the zero-filled vector so it reaches the end of the field, then
 * returns the builder so writes can be chained. A later write at the same offset overwrites an
 * earlier one, which lets tests build a reply and then patch a single field.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Builds a little-endian server body or host record at fixed offsets.
class BodyBuilder
{
public:
    explicit BodyBuilder(size_t nSize = 0) : m_bytes(nSize) {}

    BodyBuilder& U8(size_t nAt, uint8_t uValue) { return Put(nAt, uValue, 1); }
    BodyBuilder& U16(size_t nAt, uint16_t uValue) { return Put(nAt, uValue, 2); }
    // Signed values are cast to the unsigned type of the same width, so their two's-complement
    // bytes are written: -3 as I16 gives fd ff.
    BodyBuilder& I16(size_t nAt, int16_t nValue) { return Put(nAt, static_cast<uint16_t>(nValue), 2); }
    BodyBuilder& I32(size_t nAt, int32_t nValue) { return Put(nAt, static_cast<uint32_t>(nValue), 4); }
    BodyBuilder& I64(size_t nAt, int64_t nValue) { return Put(nAt, static_cast<uint64_t>(nValue), 8); }
    // The text's bytes without a terminator; the body grows to hold them.
    BodyBuilder& Text(size_t nAt, const std::string& strText)
    {
        Grow(nAt + strText.size());
        std::copy(strText.begin(), strText.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(nAt));
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    BodyBuilder& Put(size_t nAt, uint64_t uValue, size_t nCount)
    {
        Grow(nAt + nCount);
        for (size_t i = 0; i < nCount; ++i)
            m_bytes[nAt + i] = static_cast<uint8_t>(uValue >> (8 * i));
        return *this;
    }
    void Grow(size_t nSize)
    {
        // The vector only ever grows, so a body sized larger at construction keeps its trailing
        // zeros.
        if (m_bytes.size() < nSize)
            m_bytes.resize(nSize);
    }

    std::vector<uint8_t> m_bytes;
};
