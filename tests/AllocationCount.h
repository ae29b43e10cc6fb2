#pragma once
// Counts every allocation of the program, so that a test or the benchmark can
// show that a per-frame call makes none. Include it in exactly one source of a
// program: it replaces the global operator new and delete. None of them is
// inlined: GCC would see free() take what operator new returned and warn of
// a mismatch.
#include <atomic>
#include <cstdlib>
#include <new>
#include "AllocationFailure.h"

namespace {
std::atomic<long> g_nAllocations{0};
}  // namespace

std::atomic<std::size_t> g_nFailingNothrowSize{0};

__attribute__((noinline)) void* operator new(std::size_t nSize)
{
    ++g_nAllocations;
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    ++g_nAllocations;
    if (nSize != 0 && nSize == g_nFailingNothrowSize)
        return nullptr;
    return std::malloc(nSize ? nSize : 1);
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
