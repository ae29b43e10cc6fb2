#pragma once
#include "IModule.h"

// The NPC dialogue module ("NPCSystem").
class INPCSystem : public IModule
{
public:
    // The actor id of the NPC the player is talking to.
    virtual int GetCurNpcId() = 0;
};
