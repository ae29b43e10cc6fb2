#pragma once
#include "IModule.h"

// The friends module ("RelationSystem.BosomBuddyUILogic").
class IBosomBuddyUILogic : public IModule
{
public:
    // The number of the player's bonds of the first kind.
    virtual int GetFirstCount() = 0;
    // The number of the player's bonds of the second kind.
    virtual int GetSecondCount() = 0;
};
