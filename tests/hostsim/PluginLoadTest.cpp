#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "HostTest.h"

namespace {

// Loading a plug-in alone, with no module created, applies the log-size rule
// in the working folder.
TEST(PluginLoadTest, LoadingAPluginDeletesAClientLogOverOneMegabyteAndKeepsOneOfExactlyThat)
{
    const struct { const char* szLibrary; off_t nSize; bool bKept; } kCases[] = {
        {"libVelmark.so", 0x100000, true},  // kept first: the next load must run the rule again
        {"libVelmark.so", 0x100001, false},
        {"libOrvanet.so", 0x100000, true},
        {"libOrvanet.so", 0x100001, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.szLibrary << " " << c.nSize);
        ScopedWorkDir dir;
        std::ofstream("client.log").close();
        ASSERT_EQ(truncate("client.log", c.nSize), 0);
        const std::string strPath = std::string(HOSTSIM_LIB_DIR) + "/" + c.szLibrary;
        void* hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(hLibrary, nullptr) << dlerror();
        EXPECT_EQ(std::filesystem::exists("client.log"), c.bKept);
        dlclose(hLibrary);
    }
}

}  // namespace
