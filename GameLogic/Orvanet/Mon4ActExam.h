#pragma once
#include <cstddef>

// The ranking block of the exam as the server sends it: four bytes, the
// entry count, then 50 entries of 46 bytes.
constexpr size_t kRankBlockSize = 2305;
constexpr int kRankEntries = 50;
constexpr size_t kRankCountOffset = 4;
constexpr size_t kRankEntryOffset = 5;
constexpr size_t kRankEntrySize = 46;
constexpr size_t kRankNameSize = 32;

// A question record of table 72: the host's records hold 8-byte text pointers from byte 16.
constexpr int kQuestionTexts = 5;
constexpr size_t kQuestionTextsOffset = 16;
constexpr size_t kQuestionRecordSize = kQuestionTextsOffset + 8 * kQuestionTexts;
