#pragma once
// A host short of memory: while a FailingNothrowAllocations lives, every
// nothrow allocation of its size fails. Only in a test program whose one
// source includes AllocationCount.h, which owns the size.
#include <atomic>
#include <cstddef>

extern std::atomic<std::size_t> g_nFailingNothrowSize;

class FailingNothrowAllocations
{
public:
    explicit FailingNothrowAllocations(std::size_t nSize) { g_nFailingNothrowSize = nSize; }
    ~FailingNothrowAllocations() { g_nFailingNothrowSize = 0; }
    FailingNothrowAllocations(const FailingNothrowAllocations&) = delete;
    FailingNothrowAllocations& operator=(const FailingNothrowAllocations&) = delete;
};
