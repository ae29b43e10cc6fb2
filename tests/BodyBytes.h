#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A body of its head bytes then the rest. Copied into a body of its final
// size: GCC 12 takes an insert after a list-built vector for an overrun.
inline std::vector<uint8_t> WithHead(std::initializer_list<uint8_t> head, const std::vector<uint8_t>& rest)
{
    std::vector<uint8_t> body(head.size() + rest.size());
    std::copy(head.begin(), head.end(), body.begin());
    std::copy(rest.begin(), rest.end(), body.begin() + static_cast<std::ptrdiff_t>(head.size()));
    return body;
}

// A message 15 reply long enough to carry its i16 result at byte 10251; the
// result stays 0 (success) where the body did not reach it.
inline std::vector<uint8_t> WithMiscResult(std::vector<uint8_t> body)
{
    body.resize(std::max<size_t>(body.size(), 10253));
    return body;
}

// A little-endian server body written field by field.
struct BodyBytes
{
    std::vector<uint8_t> bytes;

    BodyBytes& Le(uint64_t uValue, int nBytes)
    {
        for (int i = 0; i < nBytes; ++i)
            bytes.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
        return *this;
    }
    BodyBytes& U8(int n) { return Le(static_cast<uint64_t>(n), 1); }
    BodyBytes& U16(int n) { return Le(static_cast<uint64_t>(n), 2); }
    BodyBytes& I32(int n) { return Le(static_cast<uint32_t>(n), 4); }
    BodyBytes& U64(uint64_t u) { return Le(u, 8); }
    // A fixed-width text field, zero-padded; a text that fills it has no zero.
    BodyBytes& Text(const std::string& str, size_t nWidth)
    {
        for (size_t i = 0; i < nWidth; ++i)
            bytes.push_back(i < str.size() ? static_cast<uint8_t>(str[i]) : 0);
        return *this;
    }
    BodyBytes& Zeros(size_t nCount) { return Text("", nCount); }
    BodyBytes& Append(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};
