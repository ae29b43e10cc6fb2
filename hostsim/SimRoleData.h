#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "IRoleData.h"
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

    int values[100] = {};
    std::vector<int> ids;
    std::map<int, int> keys;                       // an id without a key has key 0
    std::map<int, std::vector<uint8_t>> records;   // handed out in place
};
