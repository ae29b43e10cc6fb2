#include "StringDecoder.h"

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include "kernel/KernelGlobals.h"
#include "platform/Platform.h"

namespace {
constexpr int kMaxLockTries = 1000;

constexpr std::array<unsigned char, 256> kNibbleTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(string_decoder::NibbleValue(static_cast<char>(c)));
    return table;
}();

// Guards the cache: static initialisers and host calls may run on different threads.
std::atomic<int> g_nCacheLock{0};
// Handed out when the lock could not be had.
const char g_szEmpty[1] = {};

// Entries are never changed or removed, so their texts keep their addresses.
// A module's static data may decode before the kernel's own initialisers have
// run; the kernel globals still come first and go last.
// Looked up by the scrambled text itself, so a hit allocates nothing.
using DecodeCache = std::map<std::string, std::string, std::less<>>;

DecodeCache& Cache()
{
    StartKernelGlobals();
    static DecodeCache s_Cache;
    return s_Cache;
}

bool TakeCacheLock()
{
    int nTries = 0;
    while (g_nCacheLock.exchange(1) == 1) {
        platform::Yield();
        if (++nTries == kMaxLockTries)
            return false;
    }
    return true;
}

int NibbleOf(char c)
{
    return kNibbleTable[static_cast<unsigned char>(c)];
}

std::string Unscramble(const char* szScrambled)
{
    char szPlain[string_decoder::kMaxPlainLen + 1];
    int nLen = 0;
    // An odd last character has no partner and is dropped.
    for (const char* p = szScrambled; p[0] != '\0' && p[1] != '\0' && nLen < string_decoder::kMaxPlainLen; p += 2) {
        const int nByte = (16 * NibbleOf(p[0]) + NibbleOf(p[1])) & 0xFF;
        szPlain[nLen] = static_cast<char>(nByte ^ string_decoder::kKey[nLen % string_decoder::kKeyLen]);
        ++nLen;
    }
    szPlain[nLen] = '\0';
    return szPlain;
}
}  // namespace

const char* DecodeString(const char* szScrambled)
{
    if (szScrambled == nullptr)
        return nullptr;
    auto& cache = Cache();
    if (!TakeCacheLock())
        return g_szEmpty;
    auto it = cache.find(std::string_view(szScrambled));
    if (it == cache.end())
        it = cache.emplace(szScrambled, Unscramble(szScrambled)).first;
    const char* szPlain = it->second.c_str();
    g_nCacheLock.exchange(0);
    return szPlain;
}
