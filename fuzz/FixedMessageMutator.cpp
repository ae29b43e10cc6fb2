// libFuzzer's own mutations, then the fixed message (scripts/fuzz --message N)
// written into the first two bytes, so that what is found replays as it ran.
#include <cstddef>
#include <cstdint>
#include "harness/MessageFuzz.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* pData, size_t nSize, size_t nMaxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t nSize, size_t nMaxSize, unsigned int)
{
    static const int s_nFixedMessage = FixedFuzzMessage();
    return StampFuzzMessage(s_nFixedMessage, pData, LLVMFuzzerMutate(pData, nSize, nMaxSize), nMaxSize);
}
