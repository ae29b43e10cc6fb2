#pragma once
#include <cstdint>
#include <set>
#include "ITeamLogic.h"
#include "hostsim/SimModule.h"

// The player's team: the member GIDs tests set; every question is counted.
class SimTeam : public ITeam
{
public:
    bool IsMemberGid(uint32_t uLow, uint32_t uHigh) override
    {
        ++nQuestions;
        return memberGids.count((int64_t(uHigh) << 32) | uLow) != 0;
    }

    std::set<int64_t> memberGids;
    int nQuestions = 0;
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
