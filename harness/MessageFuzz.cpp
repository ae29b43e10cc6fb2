/*
 * Turns one fuzz input into one server message for the host. The subscribed ids are gathered
 * sorted and unique, and the first two bytes pick one of them. Flag bits on an unsubscribed raw id
 * may first shorten a host table and set the event's first parameter, then the remaining bytes go
 * out as the body and one frame runs. StampFuzzMessage writes a fixed id back into an input.
 */
#include "harness/MessageFuzz.h"

#include <algorithm>
#include <cstdlib>
#include "harness/HostTables.h"
#include "hostsim/SimHost.h"

namespace {
constexpr size_t kIdBytes = 2;
constexpr int kShortTableBit = 0x8000;
constexpr int kFirstParamBit = 0x4000;
constexpr int kFlagBits = kShortTableBit | kFirstParamBit;
constexpr size_t kShortTableBytes = 2;

// Missing bytes read as zero: a one-byte input 0x0F gives 15, and an empty one gives 0.
int RawId(const uint8_t* pData, size_t nSize)
{
    return (nSize > 0 ? pData[0] : 0) | (nSize > 1 ? pData[1] << 8 : 0);
}

bool IsSubscribed(const std::vector<int>& ids, int nId)
{
    return std::binary_search(ids.begin(), ids.end(), nId);
}

// The flag bits of the input's id: none when the id itself is subscribed.
int FlagsOf(const std::vector<int>& ids, const uint8_t* pData, size_t nSize)
{
    const int nRaw = RawId(pData, nSize);
    return IsSubscribed(ids, nRaw) ? 0 : nRaw & kFlagBits;
}

// pData holds the table's pick and its cut, zeros where the input ends.
void ShortenPickedTable(SimHost& host, const uint8_t* pData, size_t nSize)
{
    const std::vector<HostTable> tables = HostTables(host);
    if (tables.empty())
        return;
    // Example: with 3 tables, pick byte 7 selects index 1; cut byte 128 on 40-byte records asks
    // for 20 bytes, and cut 0 asks for 0.
    const HostTable& table = tables[(nSize > 0 ? pData[0] : 0) % tables.size()];
    const size_t nCut = nSize > 1 ? pData[1] : 0;
    ShortenHostTable(host, table, table.nRecordSize * nCut / 256);
}
}  // namespace

std::vector<int> SubscribedMessageIds(const SimHost& host)
{
    std::vector<int> ids;
    for (const SimModuleManager::Subscription& sub : host.manager.Subscriptions())
        if (sub.nCategory == kEvtCatServerMsg && sub.nEventId != 0)
            ids.push_back(sub.nEventId);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

int PickMessageId(const std::vector<int>& ids, const uint8_t* pData, size_t nSize)
{
    if (ids.empty())
        return 0;
    int nRaw = RawId(pData, nSize);
    if (IsSubscribed(ids, nRaw))
        return nRaw;
    // Example with ids {15, 30, 42}: raw 0x400F is unsubscribed, masks to 15 and gives 15, while
    // raw 100 gives ids[100 % 3], which is 30. A subscribed raw id is kept even with high bits
    // set, and then it carries no flags.
    nRaw &= ~kFlagBits;
    if (IsSubscribed(ids, nRaw))
        return nRaw;
    return ids[static_cast<size_t>(nRaw) % ids.size()];
}

bool DeliverFuzzInput(SimHost& host, const uint8_t* pData, size_t nSize, int nFixedId)
{
    const std::vector<int> ids = SubscribedMessageIds(host);
    if (ids.empty())
        return false;
    const int nMsgId = nFixedId != 0 ? nFixedId : PickMessageId(ids, pData, nSize);
    const int nFlags = FlagsOf(ids, pData, nSize);
    size_t nHead = std::min(nSize, kIdBytes);
    if ((nFlags & kShortTableBit) != 0) {
        ShortenPickedTable(host, pData + nHead, std::min(nSize - nHead, kShortTableBytes));
        nHead = std::min(nSize, kIdBytes + kShortTableBytes);
    }
    const bool bHasBody = nSize > nHead;
    host.Message(nMsgId, bHasBody ? pData + nHead : nullptr, nSize - nHead, (nFlags & kFirstParamBit) != 0 ? 1 : 0);
    host.Frames(1, 16);
    return true;
}

int FixedFuzzMessage()
{
    const char* szId = std::getenv("NIMBRA_FUZZ_MESSAGE");
    return szId != nullptr ? std::atoi(szId) : 0;
}

size_t StampFuzzMessage(int nMsgId, uint8_t* pData, size_t nSize, size_t nMaxSize)
{
    if (nMsgId == 0 || nMaxSize < kIdBytes)
        return nSize;
    // Example: stamping 15 onto an input whose second byte is 0x80 keeps 0x8000 and gives the
    // bytes 0x0F 0x80; a one-byte input grows to two.
    const int nKeptFlags = (nMsgId & kFlagBits) == 0 && nSize >= kIdBytes ? (pData[1] << 8) & kFlagBits : 0;
    pData[0] = static_cast<uint8_t>(nMsgId);
    pData[1] = static_cast<uint8_t>((nMsgId | nKeptFlags) >> 8);
    return std::max(nSize, kIdBytes);
}
