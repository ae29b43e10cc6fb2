#pragma once
#include <cstdint>
#include "IModule.h"

// One member of the player's team.
class ITeamMember
{
public:
    // True when the member may choose the instance setting.
    virtual bool MayChoose() = 0;
};

// The player's team as the team logic keeps it.
class ITeam
{
public:
    // False while the player is alone.
    virtual bool IsValid() = 0;
    // The leader's name.
    virtual const char* GetLeaderName() = 0;
    // The member with that 64-bit id, or null.
    virtual ITeamMember* FindMember(int64_t nGid) = 0;
};

// The team logic ("TeamSystem.TeamLogic").
class ITeamLogic : public IModule
{
public:
    // The player's team object, or null.
    virtual ITeam* GetTeam() = 0;
};
