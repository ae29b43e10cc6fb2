/*
 * Checks the LoadLibrary, GetProcAddress and FreeLibrary wrappers: exports resolve only from a
 * library actually loaded, and null or missing names give null.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace {

TEST(DynamicLibraryTest, ResolvesExportsOfALoadedLibraryAndNullOtherwise)
{
    void* hLibrary = platform::LoadLibrary("libm.so.6");
    ASSERT_NE(hLibrary, nullptr);
    auto pfnCos = reinterpret_cast<double (*)(double)>(platform::GetProcAddress(hLibrary, "cos"));
    ASSERT_NE(pfnCos, nullptr);
    // cos(0) is exactly 1.0, which shows the pointer reaches the real function.
    EXPECT_EQ(pfnCos(0.0), 1.0);
    EXPECT_EQ(platform::GetProcAddress(hLibrary, "MAPISendMail"), nullptr);
    platform::FreeLibrary(hLibrary);
}

TEST(DynamicLibraryTest, NullHandlesAndMissingLibrariesFindNothing)
{
    EXPECT_EQ(platform::LoadLibrary("MAPI32.dll"), nullptr);
    EXPECT_EQ(platform::LoadLibrary(nullptr), nullptr);   // not the program itself
    EXPECT_EQ(platform::LoadLibrary(""), nullptr);
    EXPECT_EQ(platform::GetProcAddress(nullptr, "cos"), nullptr);  // not every loaded library
    // FreeLibrary must accept a null handle.
    platform::FreeLibrary(nullptr);
}

}  // namespace
