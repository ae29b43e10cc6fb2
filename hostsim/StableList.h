#pragma once
#include <array>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

// A list of records the stand-in host hands out pointers to: an element stays
// where it was made, and growing frees nothing that was there before, so a
// snapshot of the host taken by the fuzzer can be put back after an input
// that added elements. Chunk k holds kFirstChunk << k elements.
template <class T>
class StableList
{
public:
    StableList() = default;
    ~StableList() { clear(); }
    StableList(const StableList&) = delete;
    StableList& operator=(const StableList&) = delete;

    // The chunk the next element goes to is made as soon as the last one
    // fills: adding an element then allocates nothing, unless it fills a chunk.
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        const Place place = PlaceOf(m_nSize);
        T* pElement = new (MakeChunk(place.nChunk) + place.nIndex) T(std::forward<Args>(args)...);
        ++m_nSize;
        MakeChunk(PlaceOf(m_nSize).nChunk);
        return *pElement;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    T& operator[](size_t i) { return At(i); }
    const T& operator[](size_t i) const { return const_cast<StableList&>(*this).At(i); }
    T& at(size_t i)
    {
        if (i >= m_nSize)
            throw std::out_of_range("StableList::at");
        return At(i);
    }
    const T& at(size_t i) const { return const_cast<StableList&>(*this).at(i); }
    T& front() { return At(0); }
    T& back() { return At(m_nSize - 1); }
    const T& back() const { return const_cast<StableList&>(*this).At(m_nSize - 1); }

    void clear()
    {
        for (size_t i = m_nSize; i > 0; --i)
            At(i - 1).~T();
        m_nSize = 0;
        for (size_t k = 0; k < kChunks; ++k) {
            if (m_chunks[k] != nullptr)
                ::operator delete(m_chunks[k], std::align_val_t(alignof(T)));
            m_chunks[k] = nullptr;
        }
    }

    template <class List, class Element>
    class Iterator
    {
    public:
        Iterator(List* pList, size_t i) : m_pList(pList), m_i(i) {}
        Element& operator*() const { return (*m_pList)[m_i]; }
        Element* operator->() const { return &(*m_pList)[m_i]; }
        Iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_i == other.m_i; }
        bool operator!=(const Iterator& other) const { return m_i != other.m_i; }

    private:
        List* m_pList;
        size_t m_i;
    };
    using iterator = Iterator<StableList, T>;
    using const_iterator = Iterator<const StableList, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_nSize}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_nSize}; }

private:
    static constexpr size_t kFirstChunk = 16;
    static constexpr size_t kChunks = 40;
    struct Place
    {
        size_t nChunk;
        size_t nIndex;
    };
    // Chunks 0..k-1 hold kFirstChunk * (2^k - 1) elements.
    static Place PlaceOf(size_t i)
    {
        const size_t nBlocks = i / kFirstChunk + 1;
        const size_t nChunk = static_cast<size_t>(63 - __builtin_clzll(nBlocks));
        return {nChunk, i - kFirstChunk * ((size_t{1} << nChunk) - 1)};
    }
    T* MakeChunk(size_t nChunk)
    {
        if (m_chunks[nChunk] == nullptr)
            m_chunks[nChunk] = static_cast<T*>(::operator new(sizeof(T) * (kFirstChunk << nChunk), std::align_val_t(alignof(T))));
        return m_chunks[nChunk];
    }
    T& At(size_t i)
    {
        const Place place = PlaceOf(i);
        return m_chunks[place.nChunk][place.nIndex];
    }

    std::array<T*, kChunks> m_chunks{};
    size_t m_nSize = 0;
};
