#pragma once
#include <cstdint>
#include "ISync.h"
#include "hostsim/SimModule.h"

// The server clock ("Sync"): seconds the test or scenario sets.
class SimSync : public TSimSecondFace<ISync>
{
public:
    SimSync() : TSimSecondFace<ISync>("Sync") {}
    void GetServerTime(int* pnSeconds, int* pnMicroseconds) override
    {
        *pnSeconds = static_cast<int>(nSeconds);
        *pnMicroseconds = 0;
    }

    int64_t nSeconds = 1700000000;
};
