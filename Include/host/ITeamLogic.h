#pragma once
#include "IModule.h"

// The team logic ("TeamSystem.TeamLogic").
class ITeamLogic : public IModule
{
};
