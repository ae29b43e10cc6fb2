#pragma once

// GBK text: a lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE (not
// 0x7F) is one character, and its trail may look like '\' or '|'. Every
// other byte stands for itself.

// True when the two bytes form one GBK character.
constexpr bool IsGbkPair(char cLead, char cTrail)
{
    const auto uLead = static_cast<unsigned char>(cLead);
    const auto uTrail = static_cast<unsigned char>(cTrail);
    return uLead >= 0x81 && uLead <= 0xFE && uTrail >= 0x40 && uTrail <= 0xFE && uTrail != 0x7F;
}
