#pragma once
#include "IModule.h"

// The sign-in and activity panel module of Orvanet.
class IMon4Act : public IModule, public IEventListener, public IUpdateAble
{
public:
    // Ask for the draw result and show the prize text of the nOrdinal-th NPC set in nMask of a period; -1 when there is none.
    virtual int ShowPrizeText(int nRecordKey, int nOrdinal, unsigned nMask) = 0;
};
