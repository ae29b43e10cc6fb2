#pragma once
#include <cstdint>
#include "IModule.h"

// The player's team.
class ITeam
{
public:
    // True when the character with the GID (low, high word) is a member.
    virtual bool IsMemberGid(uint32_t uLow, uint32_t uHigh) = 0;
};

// The team logic ("TeamSystem.TeamLogic").
class ITeamLogic : public IModule
{
public:
    // The player's team, or null outside a team.
    virtual ITeam* GetTeam() = 0;
};
