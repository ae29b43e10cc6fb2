#include "harness/MessageFuzz.h"

#include <algorithm>
#include <cstdlib>
#include "hostsim/SimHost.h"

namespace {
constexpr size_t kIdBytes = 2;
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
    const int nRaw = (nSize > 0 ? pData[0] : 0) | (nSize > 1 ? pData[1] << 8 : 0);
    if (std::binary_search(ids.begin(), ids.end(), nRaw))
        return nRaw;
    return ids[static_cast<size_t>(nRaw) % ids.size()];
}

bool DeliverFuzzInput(SimHost& host, const uint8_t* pData, size_t nSize, int nFixedId)
{
    const std::vector<int> ids = SubscribedMessageIds(host);
    if (ids.empty())
        return false;
    const bool bHasBody = nSize > kIdBytes;
    const int nMsgId = nFixedId != 0 ? nFixedId : PickMessageId(ids, pData, nSize);
    host.Message(nMsgId, bHasBody ? pData + kIdBytes : nullptr, bHasBody ? nSize - kIdBytes : 0);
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
    pData[0] = static_cast<uint8_t>(nMsgId);
    pData[1] = static_cast<uint8_t>(nMsgId >> 8);
    return std::max(nSize, kIdBytes);
}
