#pragma once
#include <cstddef>
#include <cstdint>
#include "kernel.h"

struct lua_State;
struct stEvent;
class CVelmark;
class IScript;

// The player's achievement points block as the server last sent it in
// message 61: 21 little-endian int32 values.
// Messages: 61, handed over by CVelmark: honor_block (AchievePoints.cpp), the body kept whole.
class CAchievePoints : public CSingleton<CAchievePoints>
{
public:
    static constexpr size_t kBlockSize = 84;

    CAchievePoints() = default;

    // Announces the growth of the main counters, stores the new block and tells the UI script.
    int OnHonorMessage(CVelmark& module, const stEvent* pEvent);
    // Pushes the table of the common values and of one group (1 or 2).
    void PushHonorData(lua_State* L, IScript& script, int nGroup) const;
    const void* Block() const { return m_block; }

private:
    uint8_t m_block[kBlockSize] = {};
};

// Script: the achievement points of a group as a table, nil without the script service.
int lua_Achieve_GetHonorData(lua_State* L);
