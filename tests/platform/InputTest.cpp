/*
 * Checks the input helpers when no host hooks are present. Also checks that the calls made every
 * frame allocate nothing, as counted by g_nAllocations.
 */
#include <gtest/gtest.h>

#include "AllocationCount.h"
#include "platform/Platform.h"

namespace {

// The Windows virtual-key code of the Ctrl key.
const int kVkControl = 0x11;

TEST(InputTest, WithoutHostHooksTheCursorIsUnknownAndNoKeyIsDown)
{
    if (host_hooks::Find<host_hooks::PlatformHooksGetter>(host_hooks::kPlatformHooks) != nullptr)
        GTEST_SKIP() << "this program carries the stand-in host, whose hooks answer instead";
    int nX = 77;
    int nY = 88;
    EXPECT_FALSE(platform::GetCursorClientPos(&nX, &nY));
    // On failure both coordinates are set to zero rather than left as they were.
    EXPECT_EQ(nX, 0);
    EXPECT_EQ(nY, 0);
    EXPECT_FALSE(platform::GetCursorClientPos(nullptr, nullptr));
    EXPECT_EQ(platform::GetAsyncKeyState(kVkControl), 0);
}

TEST(InputTest, TheCallsMadeEveryFrameAllocateNothing)
{
    platform::GetTickCount();  // the one-time look-up of the host is not a per-frame cost
    // Any allocation inside the loop would raise the counter above this snapshot.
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
