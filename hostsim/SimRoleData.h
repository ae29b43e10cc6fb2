#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>
#include "IRoleData.h"
#include "hostsim/RecordFill.h"
#include "hostsim/SimModule.h"

// The character-data module: reputation values, ids, category keys and raw
// records, all set by the tests.
class SimRoleData : public TSimModule<IRoleData>
{
public:
    SimRoleData() : TSimModule<IRoleData>("ActorSystem.RoleData") {}

    const int* GetRepuValues() override { return values; }
    int GetRepuCategory(int nRepuId) override
    {
        auto it = keys.find(nRepuId);
        return it == keys.end() ? 0 : it->second;
    }
    void GetRepuIds(std::vector<int>& out) override { out = ids; }
    const void* GetRepuRecord(int nRepuId) override
    {
        auto it = records.find(nRepuId);
        return it == records.end() ? nullptr : it->second.data();
    }

    // A reputation as a scenario gives it: the value of an id within the
    // value block, its category key and its record (cut or padded to the
    // record size; none when empty). A new id joins the player's ids.
    void SetReputation(int nRepuId, int nValue, int nCategory, const char* pRecord, size_t nLen)
    {
        if (nRepuId >= 0 && nRepuId < static_cast<int>(std::size(values)))
            values[nRepuId] = nValue;
        if (std::find(ids.begin(), ids.end(), nRepuId) == ids.end())
            ids.push_back(nRepuId);
        keys[nRepuId] = nCategory;
        if (pRecord == nullptr || nLen == 0) {
            records.erase(nRepuId);
            return;
        }
        FillRecord(records[nRepuId], kRecordSize, pRecord, nLen);
    }

    static constexpr size_t kRecordSize = 1552;
    int values[100] = {};
    std::vector<int> ids;
    std::map<int, int> keys;                       // an id without a key has key 0
    std::map<int, std::vector<uint8_t>> records;   // handed out in place
};
