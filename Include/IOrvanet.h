#pragma once
#include "IModule.h"

// The personal-world core module ("Orvanet"); its own operations follow the
// seventeen IModule operations in this slot order.
class IOrvanet : public IModule, public IEventListener, public IUpdateAble
{
public:
    // The current map id divided by 10000.
    virtual int GetCurMapGroup() = 0;
    // True when the player is married.
    virtual bool IsMarried() = 0;
    // Hands a preview state change to the activity preview board.
    virtual void UpdatePreffleState(int nType, int nState) = 0;
    // Copies up to nCount chaos-battle score entries; the number copied.
    virtual int GetChaosBattleEntries(void* pEntries, int nCount) = 0;
    // The pulse-training state.
    virtual int GetPulseTrainState() = 0;
};
