#pragma once
#include "IModule.h"

// The friends module ("RelationSystem.BosomBuddyUILogic").
class IBosomBuddyUILogic : public IModule
{
};
