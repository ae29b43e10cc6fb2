#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/Platform.h"

namespace {
// Counts the program's allocations, to show the per-frame calls make none.
std::atomic<long> g_nAllocations{0};
}  // namespace

void* operator new(std::size_t nSize)
{
    ++g_nAllocations;
    if (void* p = std::malloc(nSize ? nSize : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

const int kVkControl = 0x11;

TEST(InputTest, WithoutHostHooksTheCursorIsUnknownAndNoKeyIsDown)
{
    if (dlsym(RTLD_DEFAULT, "HostPlatformHooks") != nullptr)
        GTEST_SKIP() << "this program carries the stand-in host, whose hooks answer instead";
    int nX = 77;
    int nY = 88;
    EXPECT_FALSE(platform::GetCursorClientPos(&nX, &nY));
    EXPECT_EQ(nX, 0);
    EXPECT_EQ(nY, 0);
    EXPECT_FALSE(platform::GetCursorClientPos(nullptr, nullptr));
    EXPECT_EQ(platform::GetAsyncKeyState(kVkControl), 0);
}

TEST(InputTest, TheCallsMadeEveryFrameAllocateNothing)
{
    platform::GetTickCount();  // the one-time look-up of the host is not a per-frame cost
    const long nBefore = g_nAllocations;
    int nX = 0;
    int nY = 0;
    for (int i = 0; i < 1000; ++i) {
        platform::GetTickCount();
        platform::GetCursorClientPos(&nX, &nY);
        platform::GetAsyncKeyState(kVkControl);
    }
    EXPECT_EQ(g_nAllocations - nBefore, 0);
}

}  // namespace
