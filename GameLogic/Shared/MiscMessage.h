#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include "GameLogic/Shared/BodyReader.h"

// Message 15, the misc channel: the envelope of every reply, offsets in the body.
namespace misc_msg {
constexpr size_t kSubCommand = 0;  // u8: whose reply it is; its data follow, laid out by that owner
constexpr size_t kResult = 10251;  // i16: 0 ok, else a tip string id
}  // namespace misc_msg

// A reply's result; none when the body ends before it, because the zeros
// read past the end would pass for a success. None equals no code, so
// MiscResult(body) == 0 holds only for a success the server sent.
inline std::optional<int> MiscResult(const BodyReader& body)
{
    if (body.Size() < misc_msg::kResult + sizeof(int16_t))
        return std::nullopt;
    return body.I16(misc_msg::kResult);
}
