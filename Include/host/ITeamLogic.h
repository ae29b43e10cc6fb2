#pragma once
#include <cstdint>
#include "IModule.h"

// One member of the player's team.
class ITeamMember
{
public:
    // True when the member may choose the instance setting.
    virtual bool MayChoose() = 0;
    // The member's level.
    virtual int GetLevel() = 0;
    // The member's 64-bit GID.
    virtual int64_t GetGid() = 0;
    // The member's name.
    virtual const char* GetName() = 0;
};

// The player's team.
class ITeam
{
public:
    // True when the character with the GID (low, high word) is a member.
    virtual bool IsMemberGid(uint32_t uLow, uint32_t uHigh) = 0;
    // False while the player is alone.
    virtual bool IsValid() = 0;
    // The leader's name.
    virtual const char* GetLeaderName() = 0;
    // The member whose character has that actor id (IActor::GetId), or null.
    virtual ITeamMember* FindMember(int nActorId) = 0;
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
    // The player's team object, or null.
    virtual ITeam* GetTeam() = 0;
    // The team's state record while the player is in a team, else null.
    virtual const void* GetTeamState() = 0;
    // The kind of team the player leads into an instance (2: a hero team).
    virtual int GetTeamMode() = 0;
};
