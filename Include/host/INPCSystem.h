#pragma once
#include "IModule.h"

// The NPC module ("NPCSystem").
class INPCSystem : public IModule
{
public:
    // The actor id of the NPC the player talks to; 0 when none.
    virtual int GetCurNpcId() = 0;
};
