#pragma once
#include "IModule.h"

// A member of the player's team.
class ITeamMember
{
public:
    // The member's level.
    virtual int GetLevel() = 0;
};

// The player's team.
class ITeam
{
public:
    // The number of members.
    virtual int GetMemberCount() = 0;
    // The member at a 0-based position, or null.
    virtual ITeamMember* GetMember(int nIndex) = 0;
};

// The team logic ("TeamSystem.TeamLogic").
class ITeamLogic : public IModule
{
public:
    // The number of players in the player's team.
    virtual int GetTeamSize() = 0;
    // The player's team, or null.
    virtual ITeam* GetTeam() = 0;
};
