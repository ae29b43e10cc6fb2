#pragma once
#include <cstddef>
#include <cstdint>

// The host's event record. Parameters are pointer-wide because several events
// carry pointers; a server message (category 2700) carries its body in nParam2
// and the number of bytes received in nBodyLen.
struct stEvent
{
    int32_t nHeader[5];  // host bookkeeping, never read by modules
    int32_t nCategory;
    int32_t nEventId;
    intptr_t nParam1;
    intptr_t nParam2;
    intptr_t nParam3;
    intptr_t nParam4;
    size_t nBodyLen;
};

enum : int32_t
{
    kEvtCatLifeCycle = 2,
    kEvtLifeInit = 1,
    kEvtLifeRelease = 4,
    kEvtCatMap = 2200,
    kEvtMapEnter = 14,
    kEvtMapLeave = 12,
    kEvtCatServerMsg = 2700,
};
