/*
 * Holds one wave activity's progress as an id, a current value and three int arrays, each reached
 * by a type code through a switch in Clear, Set and Read. Get is the public read: it goes through
 * Read and can also store the result through a pointer. The two sum codes have no storage of their
 * own; each read adds up a prefix of the item or wave array. The constructor calls Clear(kSlot),
 * the one code that resets every field.
 */
#include "GameLogic/Orvanet/ActCounter.h"

#include <algorithm>
#include <iterator>

namespace {
// Guards each array access: a negative index, or one equal to or above the count, fails.
bool InRange(int nIndex, int nCount)
{
    return nIndex >= 0 && nIndex < nCount;
}

// Sum of the elements 0..index; 0 for an index out of the array.
int PrefixSum(const int* pValues, int nCount, int nIndex)
{
    if (!InRange(nIndex, nCount))
        return 0;
    int nSum = 0;
    // The bound is inclusive, so index 2 adds elements 0, 1 and 2.
    for (int i = 0; i <= nIndex; ++i)
        nSum = static_cast<int>(static_cast<unsigned>(nSum) + static_cast<unsigned>(pValues[i]));  // wraps, never traps
    return nSum;
}
}  // namespace

void CActCounter::Clear(int nType)
{
    // The sum codes and unknown codes change nothing; only kSlot also clears the slot array.
    switch (nType) {
    case kId: m_nId = -1; break;
    case kValue: m_nValue = 0; break;
    case kItem: std::fill(std::begin(m_anItem), std::end(m_anItem), 0); break;
    case kWave: std::fill(std::begin(m_anWave), std::end(m_anWave), 0); break;
    case kSlot:
        m_nId = -1;
        m_nValue = 0;
        std::fill(std::begin(m_anItem), std::end(m_anItem), 0);
        std::fill(std::begin(m_anWave), std::end(m_anWave), 0);
        std::fill(std::begin(m_anSlot), std::end(m_anSlot), 0);
        break;
    }
}

void CActCounter::Set(int nType, int nIndex, int nValue)
{
    // kId and kValue ignore nIndex; the sum codes and unknown codes store nothing.
    switch (nType) {
    case kId: m_nId = nValue; break;
    case kValue: m_nValue = nValue; break;
    case kItem:
        if (InRange(nIndex, kItemCount))
            m_anItem[nIndex] = nValue;
        break;
    case kWave:
        if (InRange(nIndex, kWaveCount))
            m_anWave[nIndex] = nValue;
        break;
    case kSlot:
        if (InRange(nIndex, kSlotCount))
            m_anSlot[nIndex] = nValue;
        break;
    }
}

int CActCounter::Get(int nType, int nIndex, int* pOut) const
{
    const int nResult = Read(nType, nIndex);
    if (pOut != nullptr)
        *pOut = nResult;
    return nResult;
}

int CActCounter::Read(int nType, int nIndex) const
{
    // Codes 6 to 11 and any other unknown code fall to default and read 0.
    switch (nType) {
    case kId: return m_nId;
    case kValue: return m_nValue;
    case kItem: return InRange(nIndex, kItemCount) ? m_anItem[nIndex] : 0;
    case kWave: return InRange(nIndex, kWaveCount) ? m_anWave[nIndex] : 0;
    case kItemSum: return PrefixSum(m_anItem, kItemCount, nIndex);
    case kWaveSum: return PrefixSum(m_anWave, kWaveCount, nIndex);
    case kSlot: return InRange(nIndex, kSlotCount) ? m_anSlot[nIndex] : 0;
    default: return 0;
    }
}
