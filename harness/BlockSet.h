#pragma once
#include <cstddef>
#include <vector>

// The addresses of the heap blocks an input made and has not freed. Called
// from the allocation hooks on every allocation and free, so each of them
// costs the same however many blocks the input holds, and walking or
// emptying the set costs what it holds, not what it once held. It
// allocates only when its table changes size.
class BlockSet
{
public:
    BlockSet();

    // Adds p; nothing when it is there already.
    void Add(const void* p);
    // Forgets p; false when it was not there.
    bool Remove(const void* p);
    void Clear();

    size_t Size() const { return m_blocks.size(); }
    std::vector<const void*>::const_iterator begin() const { return m_blocks.begin(); }
    std::vector<const void*>::const_iterator end() const { return m_blocks.end(); }
    // The slots looked at by every Add and Remove so far.
    size_t Probes() const { return m_nProbes; }
    size_t Slots() const { return m_slots.size(); }

private:
    struct Slot
    {
        const void* p;
        size_t nIndex;
    };

    size_t Home(const void* p) const;
    size_t SlotOf(const void* p);
    void Vacate(size_t nSlot);
    void Grow();
    void Resize(size_t nSlots);
    void ShrinkToRecentPeak();

    // The blocks in no order: what is walked.
    std::vector<const void*> m_blocks;
    // Open addressing, linear probing, at most half full; an empty slot holds null.
    std::vector<Slot> m_slots;
    size_t m_nShift = 0;
    size_t m_nProbes = 0;
    // The most blocks held at once since the table last had its size checked, and the clears since.
    size_t m_nPeak = 0;
    size_t m_nClears = 0;
};
