#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>

#include "platform/Platform.h"

namespace platform {

namespace {
const char kLockFolder[] = "/tmp/nimbra-mutex";
const size_t kMaxEncodedName = 200;  // leaves room for the hash within NAME_MAX

// What this process holds of one name. Ownership belongs to the process, so
// every NamedMutex object of that name shares one entry.
struct Holding
{
    int nLockFd = -1;        // the open description that carries the flock
    int nCount = 0;          // Waits not yet matched by a Release
    bool bTaking = false;    // a thread of ours is blocked taking the lock
};

struct HoldingTable
{
    std::mutex mtx;
    std::condition_variable cvTaken;
    std::map<std::string, Holding> holdings;
};

void LockTableBeforeFork();
void UnlockTableInParent();
void ForgetHoldingsInChild();

// Never destroyed: objects with static storage may release in their
// destructors. Kept outside the heap, and holding no entries once every
// name is released, so that a plug-in unloaded with it leaves nothing behind.
HoldingTable& Table()
{
    alignas(HoldingTable) static unsigned char s_storage[sizeof(HoldingTable)];
    static HoldingTable* s_pTable = [] {
        pthread_atfork(LockTableBeforeFork, UnlockTableInParent, ForgetHoldingsInChild);
        return new (s_storage) HoldingTable;
    }();
    return *s_pTable;
}

void LockTableBeforeFork()
{
    Table().mtx.lock();
}

void UnlockTableInParent()
{
    Table().mtx.unlock();
}

// A forked child is a new process and owns nothing; its copies of our lock
// descriptors would otherwise keep the locks alive after we die.
void ForgetHoldingsInChild()
{
    HoldingTable& table = Table();
    for (auto& [strPath, holding] : table.holdings) {
        if (holding.nLockFd >= 0)
            close(holding.nLockFd);
        holding = Holding{};
    }
    table.mtx.unlock();
}

// Bytes outside [A-Za-z0-9_-] become %XX, so no name can leave the folder and
// no two names share a file; very long names end in a hash of the whole name.
std::string LockFileName(const std::string& strName)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string strFile;
    uint64_t uHash = 14695981039346656037ull;
    for (const char c : strName) {
        const unsigned char uByte = static_cast<unsigned char>(c);
        uHash = (uHash ^ uByte) * 1099511628211ull;
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (bPlain) {
            strFile += c;
        } else {
            strFile += '%';
            strFile += kHex[uByte >> 4];
            strFile += kHex[uByte & 15];
        }
    }
    if (strFile.size() > kMaxEncodedName) {
        char szHash[24];
        std::snprintf(szHash, sizeof(szHash), "#%016llx", static_cast<unsigned long long>(uHash));
        strFile.resize(kMaxEncodedName);
        strFile += szHash;
    }
    return strFile;
}

void EnsureLockFolder()
{
    // Every user of the machine shares the folder; the umask must not narrow it.
    if (mkdir(kLockFolder, 0777) == 0)
        chmod(kLockFolder, 0777);
}

int OpenLockFile(const std::string& strPath)
{
    const int nFd = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (nFd >= 0)
        fchmod(nFd, 0666);  // fails harmlessly on another user's file
    return nFd;
}

bool LockWholeFile(int nFd)
{
    int nResult;
    do {
        nResult = flock(nFd, LOCK_EX);
    } while (nResult != 0 && errno == EINTR);
    return nResult == 0;
}

// A lock file unlinked while we waited guards nothing any more.
bool IsStillNamedBy(const std::string& strPath, int nFd)
{
    struct stat byPath{};
    struct stat byFd{};
    if (stat(strPath.c_str(), &byPath) != 0 || fstat(nFd, &byFd) != 0)
        return false;
    return byPath.st_dev == byFd.st_dev && byPath.st_ino == byFd.st_ino;
}

// An owner writes its pid after taking the lock and clears it on release,
// so a record still present means the last owner died holding the lock.
bool HasOwnerRecord(int nFd)
{
    struct stat st{};
    return fstat(nFd, &st) == 0 && st.st_size > 0;
}

void WriteOwnerRecord(int nFd)
{
    char szPid[24];
    const int nLen = std::snprintf(szPid, sizeof(szPid), "%ld\n", static_cast<long>(getpid()));
    if (ftruncate(nFd, 0) != 0 || pwrite(nFd, szPid, static_cast<size_t>(nLen), 0) != nLen)
        return;  // the lock itself still holds; only the abandonment report is lost
}

void ClearOwnerRecord(int nFd)
{
    if (ftruncate(nFd, 0) != 0)
        return;  // the next owner will take us for a dead one, the safe mistake
}

// Blocks until this process holds the file lock; -1 on failure.
int TakeLockFile(const std::string& strPath, bool* pbAbandoned)
{
    for (;;) {
        const int nFd = OpenLockFile(strPath);
        if (nFd < 0)
            return -1;
        if (!LockWholeFile(nFd)) {
            close(nFd);
            return -1;
        }
        if (IsStillNamedBy(strPath, nFd)) {
            *pbAbandoned = HasOwnerRecord(nFd);
            WriteOwnerRecord(nFd);
            return nFd;
        }
        close(nFd);
    }
}
}  // namespace

NamedMutex::NamedMutex(const char* szName)
{
    if (szName == nullptr || szName[0] == '\0')
        return;
    m_strName = szName;
    m_strPath = std::string(kLockFolder) + "/" + LockFileName(m_strName);
    EnsureLockFolder();
    m_nFd = OpenLockFile(m_strPath);
}

NamedMutex::~NamedMutex()
{
    // Like closing a handle on Windows: what this process holds stays held.
    if (m_nFd >= 0)
        close(m_nFd);
}

bool NamedMutex::IsValid() const
{
    return m_nFd >= 0;
}

NamedMutex::WaitResult NamedMutex::Wait()
{
    if (!IsValid())
        return WaitResult::kFailed;
    HoldingTable& table = Table();
    std::unique_lock lock(table.mtx);
    // an entry may be dropped by a release while we wait: look it up afterwards
    table.cvTaken.wait(lock, [&] { return !table.holdings[m_strPath].bTaking; });
    Holding* pHolding = &table.holdings[m_strPath];
    if (pHolding->nCount > 0) {
        ++pHolding->nCount;
        return WaitResult::kAcquired;
    }
    // The flock may block for long; other names must stay usable meanwhile.
    pHolding->bTaking = true;
    lock.unlock();
    bool bAbandoned = false;
    const int nLockFd = TakeLockFile(m_strPath, &bAbandoned);
    lock.lock();
    pHolding->bTaking = false;
    table.cvTaken.notify_all();
    if (nLockFd < 0) {
        table.holdings.erase(m_strPath);
        return WaitResult::kFailed;
    }
    pHolding->nLockFd = nLockFd;
    pHolding->nCount = 1;
    return bAbandoned ? WaitResult::kAbandoned : WaitResult::kAcquired;
}

void NamedMutex::Release()
{
    if (!IsValid())
        return;
    HoldingTable& table = Table();
    std::lock_guard lock(table.mtx);
    auto it = table.holdings.find(m_strPath);
    if (it == table.holdings.end() || it->second.nCount == 0 || --it->second.nCount > 0)
        return;
    const int nLockFd = it->second.nLockFd;
    if (!it->second.bTaking)
        table.holdings.erase(it);
    else
        it->second.nLockFd = -1;
    ClearOwnerRecord(nLockFd);
    flock(nLockFd, LOCK_UN);
    close(nLockFd);
}

}  // namespace platform
