/*
 * Checks platform::NamedMutex across forked processes. A holder blocks other processes until its
 * last release, a holder that dies leaves the next owner a kAbandoned result, and distinct names
 * get distinct locks. Pipe carries single bytes between parent and child, and Child forks a body
 * and reaps it. Contender combines them into a process that reports whether it got the mutex, and
 * TookItAtOnce decides this once the process is asleep or finished. Names carry a per-process tag,
 * and TearDown removes the entries of kLockFolder that contain it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace {

using platform::NamedMutex;
using WaitResult = NamedMutex::WaitResult;

// TearDown clears this folder of the test's entries, and the escaping-name test checks that a ../
// name creates nothing in its parent.
const char kLockFolder[] = "/tmp/nimbra-mutex";

// One byte at a time between a parent and its forked child.
class Pipe
{
public:
    Pipe()
    {
        int fds[2];
        // If pipe fails, both ends stay -1, so Receive returns 0 at once and Send does nothing.
        if (pipe(fds) == 0) {
            m_nRead = fds[0];
            m_nWrite = fds[1];
        }
    }
    ~Pipe()
    {
        CloseWriteEnd();
        if (m_nRead >= 0)
            close(m_nRead);
    }
    void Send(char c) { (void)!write(m_nWrite, &c, 1); }
    // The next byte, or 0 when every writer has closed its end.
    char Receive()
    {
        char c = 0;
        // read returns 0 only once every copy of the write end is closed, including copies a
        // forked child inherited, and then Receive gives 0.
        return read(m_nRead, &c, 1) == 1 ? c : 0;
    }
    bool HasByte()
    {
        pollfd p{m_nRead, POLLIN, 0};
        return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
    }
    void CloseWriteEnd()
    {
        if (m_nWrite >= 0)
            close(m_nWrite);
        m_nWrite = -1;
    }

private:
    int m_nRead = -1;
    int m_nWrite = -1;
};

// A forked process running a body; killed and reaped if the test ends early.
class Child
{
public:
    explicit Child(const std::function<int()>& body)
    {
        m_nPid = fork();
        // In the child the body's result becomes the exit code; _exit skips atexit handlers and
        // static destructors, so the copied program's exit-time cleanup never runs there.
        if (m_nPid == 0)
            _exit(body());
    }
    ~Child()
    {
        if (m_nPid > 0) {
            // A child still running when the test ends is killed, then reaped so no zombie
            // remains.
            kill(m_nPid, SIGKILL);
            Reap();
        }
    }
    pid_t Pid() const { return m_nPid; }
    void Kill() { kill(m_nPid, SIGKILL); }
    // The exit code; -1 when the child died from a signal.
    int Reap()
    {
        int nStatus = 0;
        waitpid(m_nPid, &nStatus, 0);
        // Clearing the pid keeps the destructor from killing or waiting a second time.
        m_nPid = -1;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    // Returns once the child sleeps in a blocking call or has ended.
    void WaitUntilAsleepOrGone() const
    {
        for (;;) {
            const char cState = State();
            // S means blocked in an interruptible wait such as the mutex wait, Z means exited but
            // not yet reaped, and no letter means the stat file could not be read; any other state
            // is polled again.
            if (cState == 'S' || cState == 'Z' || cState == '\0')
                return;
            sched_yield();
        }
    }

private:
    char State() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_nPid) + "/stat");
        std::string strStat;
        std::getline(stat, strStat);
        // The state letter follows the last ')' and a space; searching from the end copes with a
        // command name that itself contains ')'.
        const size_t nParen = strStat.rfind(')');
        return nParen != std::string::npos && nParen + 2 < strStat.size() ? strStat[nParen + 2] : '\0';
    }

    pid_t m_nPid = -1;
};

class NamedMutexTest : public testing::Test
{
protected:
    // Names unique to this process, so parallel test runs never meet.
    std::string Name(const std::string& strBase) const { return m_strTag + "-" + strBase; }

    void TearDown() override
    {
        DIR* pDir = opendir(kLockFolder);
        if (pDir == nullptr)
            return;
        while (const dirent* pEntry = readdir(pDir)) {
            // Matching anywhere in the name, not only at the start, also removes entries that
            // carry a prefix before the tag.
            if (std::strstr(pEntry->d_name, m_strTag.c_str()) != nullptr)
                unlink((std::string(kLockFolder) + "/" + pEntry->d_name).c_str());
        }
        closedir(pDir);
    }

    // A process that announces itself, then waits for the mutex and reports
    // 'A' (acquired), 'B' (abandoned) or 'F' (failed) once it has it.
    struct Contender
    {
        Pipe ready;
        Pipe taken;
        // Declared after the pipes: members are built in order, and the fork in this constructor
        // uses ready and taken, so they must exist first. On destruction the child is killed
        // before the pipes close.
        Child child;

        explicit Contender(const std::string& strName)
            : child([this, strName] {
                  NamedMutex mutex(strName.c_str());
                  // Sent after the mutex object is built but before Wait, so the parent's
                  // constructor returns while the child is about to wait.
                  ready.Send('R');
                  const WaitResult eResult = mutex.Wait();
                  taken.Send(eResult == WaitResult::kAcquired ? 'A' : eResult == WaitResult::kAbandoned ? 'B' : 'F');
                  // Released before the child exits, so it does not die as the holder.
                  mutex.Release();
                  return 0;
              })
        {
            // Blocks until the child has built its mutex.
            ready.Receive();
        }

        bool TookItAtOnce()
        {
            // Once the child sleeps, it is either blocked in Wait or done, so a byte in taken
            // means it got the mutex without waiting.
            child.WaitUntilAsleepOrGone();
            return taken.HasByte();
        }
    };

    void ExpectHeldByUs(const std::string& strName)
    {
        // When it leaves scope, the contender is still waiting and is killed and reaped.
        Contender other(strName);
        EXPECT_FALSE(other.TookItAtOnce()) << "another process took " << strName << " while we held it";
    }

    std::string m_strTag = std::string("t").append(std::to_string(getpid()));
};

TEST_F(NamedMutexTest, AnotherProcessWaitsUntilTheHolderReleases)
{
    NamedMutex mutex(Name("Live").c_str());
    ASSERT_TRUE(mutex.IsValid());
    ASSERT_EQ(mutex.Wait(), WaitResult::kAcquired);

    Contender other(Name("Live"));
    EXPECT_FALSE(other.TookItAtOnce());
    mutex.Release();
    // Receive blocks until the contender, freed by the release, reports.
    EXPECT_EQ(other.taken.Receive(), 'A');
    EXPECT_EQ(other.child.Reap(), 0);
}

TEST_F(NamedMutexTest, TheNextOwnerLearnsThatTheHolderDiedWithIt)
{
    const struct { const char* szHow; bool bKill; } kCases[] = {
        {"killed", true},
        {"exited", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szHow);
        const std::string strName = Name(c.szHow);
        Pipe held;
        // The holder takes the mutex and signals, then either sleeps until killed or returns and
        // exits while still holding it.
        Child holder([&] {
            NamedMutex mutex(strName.c_str());
            if (mutex.Wait() != WaitResult::kAcquired)
                return 1;
            held.Send('H');
            while (c.bKill)
                pause();
            return 0;
        });
        ASSERT_EQ(held.Receive(), 'H');
        if (c.bKill)
            holder.Kill();
        // Reaping first makes sure the holder is dead before the parent waits.
        holder.Reap();

        NamedMutex mutex(strName.c_str());
        // The parent becomes the owner, but with kAbandoned because the holder died while owning
        // the mutex.
        EXPECT_EQ(mutex.Wait(), WaitResult::kAbandoned);
        ExpectHeldByUs(strName);
        mutex.Release();
        EXPECT_EQ(mutex.Wait(), WaitResult::kAcquired) << "a release must leave no trace of abandonment";
        mutex.Release();
    }
}

TEST_F(NamedMutexTest, WaitsNestWithinAProcessUntilTheLastRelease)
{
    const struct { const char* szHow; bool bSecondObject; } kCases[] = {
        {"same object", false},
        {"two objects of one name", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szHow);
        const std::string strName = Name(c.bSecondObject ? "Two" : "One");
        NamedMutex first(strName.c_str());
        NamedMutex second(strName.c_str());
        // again is first itself in one case and a second object of the same name in the other.
        NamedMutex& again = c.bSecondObject ? second : first;
        ASSERT_EQ(first.Wait(), WaitResult::kAcquired);
        ASSERT_EQ(again.Wait(), WaitResult::kAcquired);

        // With one of two acquisitions released, the process must still hold the mutex.
        first.Release();
        ExpectHeldByUs(strName);
        Contender other(strName);
        // The contender may only get it after the second release.
        EXPECT_FALSE(other.TookItAtOnce());
        again.Release();
        EXPECT_EQ(other.taken.Receive(), 'A');
    }
}

TEST_F(NamedMutexTest, ProcessesAppendingUnderTheMutexLoseNoRecord)
{
    // Eight processes append 500 records each, so the file must end with a count of 4000 and 4000
    // distinct pairs.
    const int kProcesses = 8;
    const int kRecords = 500;
    const std::string strData = testing::TempDir() + Name("records");
    const std::string strName = Name("Records");
    unlink(strData.c_str());

    // Read the count, write the record after the last one, write the count:
    // two writers without the lock would overwrite each other's records.
    const auto appendRecord = [&](int nProcess, int nRecord) {
        const int nFd = open(strData.c_str(), O_RDWR | O_CREAT, 0644);
        if (nFd < 0)
            return false;
        int32_t nCount = 0;
        if (pread(nFd, &nCount, sizeof(nCount), 0) != sizeof(nCount))
            nCount = 0;
        const int32_t record[2] = {nProcess, nRecord};
        // Records are 8 bytes each after the 4-byte count; for example, with 3 records the next
        // goes at offset 4 + 24 = 28.
        const off_t nAt = static_cast<off_t>(sizeof(nCount) + sizeof(record) * nCount);
        ++nCount;
        const bool bOk = pwrite(nFd, record, sizeof(record), nAt) == sizeof(record) &&
                         pwrite(nFd, &nCount, sizeof(nCount), 0) == sizeof(nCount);
        close(nFd);
        return bOk;
    };

    Pipe start;
    std::vector<std::unique_ptr<Child>> writers;
    for (int p = 0; p < kProcesses; ++p) {
        writers.push_back(std::make_unique<Child>([&, p] {
            // Each child closes its inherited copy of the write end; otherwise no child could ever
            // see end of file.
            start.CloseWriteEnd();
            start.Receive();  // all start together
            NamedMutex mutex(strName.c_str());
            for (int r = 0; r < kRecords; ++r) {
                if (mutex.Wait() != WaitResult::kAcquired || !appendRecord(p, r))
                    return 1;
                mutex.Release();
            }
            return 0;
        }));
    }
    // Closing the last write end releases every child at once.
    start.CloseWriteEnd();
    for (auto& pWriter : writers)
        EXPECT_EQ(pWriter->Reap(), 0);

    std::ifstream file(strData, std::ios::binary);
    int32_t nCount = 0;
    file.read(reinterpret_cast<char*>(&nCount), sizeof(nCount));
    EXPECT_EQ(nCount, kProcesses * kRecords);
    std::set<std::pair<int, int>> seen;
    int32_t record[2];
    while (file.read(reinterpret_cast<char*>(record), sizeof(record)))
        seen.insert({record[0], record[1]});
    // Every (process, record) pair must appear once; a lost write would make the set smaller than
    // the count.
    EXPECT_EQ(seen.size(), size_t(kProcesses * kRecords));
    unlink(strData.c_str());
}

TEST_F(NamedMutexTest, EveryNameGetsItsOwnLockInsideTheLockFolder)
{
    // ../ must not lead out of kLockFolder, so no lock may appear in its parent /tmp.
    const std::string strEscaping = "../" + m_strTag + "-escape";
    NamedMutex mutex(strEscaping.c_str());
    ASSERT_TRUE(mutex.IsValid());
    ASSERT_EQ(mutex.Wait(), WaitResult::kAcquired);
    EXPECT_NE(access(("/tmp/" + m_strTag + "-escape").c_str(), F_OK), 0);

    // Names that a careless mapping to file names would fold together.
    const std::string kOthers[] = {"..%2F" + m_strTag + "-escape", ".._" + m_strTag + "-escape", "..%" + m_strTag + "-escape",
                                   "../" + m_strTag + "-Escape", strEscaping + std::string(300, 'x')};
    // Each name differs from strEscaping by an encoded or replaced slash, a bare %, letter case,
    // or 300 extra characters, so each must get its own lock at once.
    for (const std::string& strOther : kOthers) {
        SCOPED_TRACE(strOther.substr(0, 40));
        Contender other(strOther);
        EXPECT_TRUE(other.TookItAtOnce());
    }
    ExpectHeldByUs(strEscaping);
    mutex.Release();
}

TEST_F(NamedMutexTest, LongNamesThatDifferOnlyAtTheEndAreDistinct)
{
    // Names of over 400 characters that differ only in the last one must map to separate locks.
    const std::string strLong = Name(std::string(400, 'n'));
    NamedMutex mutex((strLong + "1").c_str());
    ASSERT_TRUE(mutex.IsValid());
    ASSERT_EQ(mutex.Wait(), WaitResult::kAcquired);
    Contender other(strLong + "2");
    EXPECT_TRUE(other.TookItAtOnce());
    ExpectHeldByUs(strLong + "1");
    mutex.Release();
}

TEST_F(NamedMutexTest, AMutexWithoutANameCannotBeTaken)
{
    for (const char* szName : {static_cast<const char*>(nullptr), ""}) {
        // A null or empty name yields an invalid mutex whose Wait fails, and Release is still
        // called on it.
        NamedMutex mutex(szName);
        EXPECT_FALSE(mutex.IsValid());
        EXPECT_EQ(mutex.Wait(), WaitResult::kFailed);
        mutex.Release();
    }
}

}  // namespace
