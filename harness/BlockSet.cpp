#include "harness/BlockSet.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {
constexpr size_t kFirstSlotBits = 13;
constexpr size_t kAddressBits = 64;
// The table's size is checked every this many clears: one input clears it twice.
constexpr size_t kClearsPerCheck = 256;
}  // namespace

BlockSet::BlockSet()
{
    Resize(size_t{1} << kFirstSlotBits);
}

// Blocks lie 16 bytes apart and more, often a power of two: the address's
// bits are mixed before the top ones are kept.
size_t BlockSet::Home(const void* p) const
{
    uint64_t n = reinterpret_cast<uintptr_t>(p);
    n ^= n >> 33;
    n *= 0xFF51AFD7ED558CCDull;
    n ^= n >> 33;
    n *= 0xC4CEB9FE1A85EC53ull;
    n ^= n >> 33;
    return static_cast<size_t>(n >> m_nShift);
}

// The slot that holds p, or the empty one where it would go.
size_t BlockSet::SlotOf(const void* p)
{
    const size_t nMask = m_slots.size() - 1;
    size_t nSlot = Home(p);
    for (;;) {
        ++m_nProbes;
        if (m_slots[nSlot].p == p || m_slots[nSlot].p == nullptr)
            return nSlot;
        nSlot = (nSlot + 1) & nMask;
    }
}

void BlockSet::Add(const void* p)
{
    if (p == nullptr)
        return;
    size_t nSlot = SlotOf(p);
    if (m_slots[nSlot].p == p)
        return;
    if ((m_blocks.size() + 1) * 2 > m_slots.size()) {
        Grow();
        nSlot = SlotOf(p);
    }
    m_slots[nSlot] = {p, m_blocks.size()};
    m_blocks.push_back(p);
    m_nPeak = std::max(m_nPeak, m_blocks.size());
}

bool BlockSet::Remove(const void* p)
{
    if (p == nullptr)
        return false;
    const size_t nSlot = SlotOf(p);
    if (m_slots[nSlot].p != p)
        return false;
    const size_t nIndex = m_slots[nSlot].nIndex;
    const void* pLast = m_blocks.back();
    if (pLast != p) {
        m_blocks[nIndex] = pLast;
        m_slots[SlotOf(pLast)].nIndex = nIndex;
    }
    m_blocks.pop_back();
    Vacate(nSlot);
    return true;
}

// A set that fills much of its table is wiped whole, in one sweep.
void BlockSet::Clear()
{
    if (m_blocks.size() * 4 >= m_slots.size())
        std::fill(m_slots.begin(), m_slots.end(), Slot{nullptr, 0});
    else
        for (const void* p : m_blocks)
            Vacate(SlotOf(p));
    m_blocks.clear();
    if (++m_nClears == kClearsPerCheck)
        ShrinkToRecentPeak();
}

// A table kept at the size of one large input would leave every later,
// smaller one missing the cache: it goes back to what the inputs since the
// last check needed at most.
void BlockSet::ShrinkToRecentPeak()
{
    size_t nSlots = size_t{1} << kFirstSlotBits;
    while (m_nPeak * 2 > nSlots)
        nSlots *= 2;
    if (nSlots * 4 <= m_slots.size())
        Resize(nSlots);
    m_nPeak = 0;
    m_nClears = 0;
}

// An empty table of nSlots, a power of two; the set must be empty.
void BlockSet::Resize(size_t nSlots)
{
    std::vector<Slot>(nSlots, Slot{nullptr, 0}).swap(m_slots);
    m_nShift = kAddressBits - static_cast<size_t>(std::countr_zero(nSlots));
    std::vector<const void*>().swap(m_blocks);
    m_blocks.reserve(nSlots / 2);
}

// Empties a slot and moves back into it each later entry of the run that
// would no longer be found past the gap, so no search stops short.
void BlockSet::Vacate(size_t nSlot)
{
    const size_t nMask = m_slots.size() - 1;
    size_t nGap = nSlot;
    for (size_t nNext = (nGap + 1) & nMask; m_slots[nNext].p != nullptr; nNext = (nNext + 1) & nMask) {
        const size_t nHome = Home(m_slots[nNext].p);
        // it stays when its home lies after the gap, up to where it is
        const bool bStays = nGap < nNext ? (nGap < nHome && nHome <= nNext) : (nGap < nHome || nHome <= nNext);
        if (bStays)
            continue;
        m_slots[nGap] = m_slots[nNext];
        nGap = nNext;
    }
    m_slots[nGap].p = nullptr;
}

void BlockSet::Grow()
{
    m_slots.assign(m_slots.size() * 2, Slot{nullptr, 0});
    --m_nShift;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        m_slots[SlotOf(m_blocks[i])] = {m_blocks[i], i};
    m_blocks.reserve(m_slots.size() / 2);
}
