#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include "StringDecoder.h"

namespace {

struct stFirstDecode
{
    bool bDecoded = false;
    bool bOversizedLogKept = true;
};

// Runs while this program starts, before the kernel's own object file has
// come up (it is linked after the tests): the first decoded constant must
// bring the kernel globals up first, and with them the log-size rule.
stFirstDecode DecodeFirstBesideAnOversizedLog()
{
    stFirstDecode result;
    char szDir[] = "/tmp/startup.XXXXXX";
    if (mkdtemp(szDir) == nullptr)
        return result;
    const int nOldDir = open(".", O_RDONLY | O_DIRECTORY);
    if (nOldDir >= 0 && chdir(szDir) == 0) {
        const int nLog = open("client.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (nLog >= 0 && ftruncate(nLog, 0x100001) == 0) {
            result.bDecoded = DecodeString(SCRAMBLED("first")) != nullptr;
            result.bOversizedLogKept = access("client.log", F_OK) == 0;
        }
        if (nLog >= 0)
            close(nLog);
        unlink("client.log");
        if (fchdir(nOldDir) != 0)
            std::abort();
    }
    if (nOldDir >= 0)
        close(nOldDir);
    rmdir(szDir);
    return result;
}

const stFirstDecode kFirstDecode = DecodeFirstBesideAnOversizedLog();

TEST(StartUpOrderTest, TheKernelGlobalsComeUpBeforeTheFirstDecodedConstantWhateverTheLinkOrder)
{
    ASSERT_TRUE(kFirstDecode.bDecoded);
    EXPECT_FALSE(kFirstDecode.bOversizedLogKept);
}

}  // namespace
