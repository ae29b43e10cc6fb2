#pragma once
#include "IModule.h"

// The demon-challenge module; its own operation follows the seventeen
// IModule operations.
class IPChallengeDemons : public IModule, public IEventListener, public IUpdateAble
{
public:
    // True while the player is on a map of the demon challenge.
    virtual bool IsInDemonMap() = 0;
};
