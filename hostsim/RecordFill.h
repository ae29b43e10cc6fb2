#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A host record given from its first byte: nSize bytes, zero past the bytes
// given, and the bytes past nSize cut.
inline void FillRecord(std::vector<uint8_t>& record, size_t nSize, const void* pBytes, size_t nLen)
{
    record.assign(nSize, 0);
    if (pBytes != nullptr)
        std::copy_n(static_cast<const uint8_t*>(pBytes), std::min(nLen, nSize), record.begin());
}
