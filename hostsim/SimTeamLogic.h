#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include "ITeamLogic.h"
#include "hostsim/SimModule.h"

// A team member: whether it may choose the instance setting.
class SimTeamMember : public ITeamMember
{
public:
    bool MayChoose() override { return bMayChoose; }

    bool bMayChoose = false;
};

// The player's team: the member GIDs tests set; every question is counted.
// It is valid once the player has mates.
class SimTeam : public ITeam
{
public:
    bool IsMemberGid(uint32_t uLow, uint32_t uHigh) override
    {
        ++nQuestions;
        return memberGids.count((int64_t(uHigh) << 32) | uLow) != 0;
    }

    bool IsValid() override { return bValid; }
    const char* GetLeaderName() override { return strLeader.c_str(); }
    ITeamMember* FindMember(int64_t nGid) override
    {
        auto it = members.find(nGid);
        return it != members.end() ? &it->second : nullptr;
    }

    std::set<int64_t> memberGids;
    int nQuestions = 0;
    bool bValid = false;
    std::string strLeader;
    std::map<int64_t, SimTeamMember> members;  // by GID
};

// The team logic ("TeamSystem.TeamLogic"): the player is in a team when a test says so.
class SimTeamLogic : public TSimModule<ITeamLogic>
{
public:
    SimTeamLogic() : TSimModule<ITeamLogic>("TeamSystem.TeamLogic") {}
    ITeam* GetTeam() override { return bInTeam ? &team : nullptr; }

    SimTeam team;
    bool bInTeam = false;
};
