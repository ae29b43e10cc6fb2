/*
 * Builds a zero-filled byte record of fixed size for table tests, writing texts with no terminator
 * and integers little-endian in any width: Int(0, 300, 2) gives 0x2C, 0x01. Each offset plus its
 * width must stay within the size.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Host records are raw bytes: a text that fills its field has no zero.
class RecordBytes
{
public:
    explicit RecordBytes(size_t nSize) : m_bytes(nSize, 0) {}
    RecordBytes& Text(size_t nOffset, const std::string& strText)
    {
        std::memcpy(m_bytes.data() + nOffset, strText.data(), strText.size());
        return *this;
    }
    RecordBytes& Int(size_t nOffset, int nValue, size_t nWidth)
    {
        for (size_t i = 0; i < nWidth; ++i)
            m_bytes[nOffset + i] = static_cast<uint8_t>(static_cast<unsigned>(nValue) >> (8 * i));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
