#pragma once
#include <cstddef>

// The ranking block of the exam as the server sends it (message 112, category
// 16, operation 3, with result 0): four bytes not read, the entry count, then
// 50 entries of 46 bytes. Offsets from the block's first byte, which is
// panel_reply::kData (body byte 4); the block is kept as received.
constexpr size_t kRankBlockSize = 2305;
constexpr int kRankEntries = 50;
constexpr size_t kRankCountOffset = 4;   // u8: entries, kRankEntrySize bytes each
constexpr size_t kRankEntryOffset = 5;
constexpr size_t kRankEntrySize = 46;
// In an entry, from its first byte:
constexpr size_t kRankEntryGid = 0;     // i64: the character's GID
constexpr size_t kRankEntryName = 8;    // char[kRankNameSize]
constexpr size_t kRankNameSize = 32;
constexpr size_t kRankEntryTime = 40;   // i32: the exam time
constexpr size_t kRankEntryLevel = 44;  // i16: the level

// A question record of table 72: the host's records hold 8-byte text pointers from byte 16.
constexpr int kQuestionTexts = 5;
constexpr size_t kQuestionTextsOffset = 16;
constexpr size_t kQuestionRecordSize = kQuestionTextsOffset + 8 * kQuestionTexts;
