#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "ITeamLogic.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// A team member: whether it may choose the instance setting, its level, GID and name.
class SimTeamMember final : public ITeamMember
{
public:
    bool MayChoose() override { return bMayChoose; }
    int GetLevel() override { return nLevel; }
    int64_t GetGid() override { return nGid; }
    const char* GetName() override { return strName.c_str(); }

    bool bMayChoose = false;
    int nLevel = 0;
    int64_t nGid = 0;
    std::string strName;
};

// The player's team: the member GIDs tests set; every question is counted
// while the recorder keeps. It is valid once the player has mates.
class SimTeam : public ITeam
{
public:
    bool IsMemberGid(uint32_t uLow, uint32_t uHigh) override
    {
        RecordOnHost([&] { ++nQuestions; });
        return memberGids.count((int64_t(uHigh) << 32) | uLow) != 0;
    }

    bool IsValid() override { return nValidAnswer >= 0 ? nValidAnswer != 0 : bValid; }
    const char* GetLeaderName() override { return strLeader.c_str(); }
    ITeamMember* FindMember(int nActorId) override
    {
        auto it = members.find(nActorId);
        return it != members.end() ? &it->second : nullptr;
    }

    std::set<int64_t> memberGids;
    int nQuestions = 0;
    bool bValid = false;
    int nValidAnswer = -1;  // what IsValid answers when set (1/0); -1: bValid
    std::string strLeader;
    std::map<int, SimTeamMember> members;  // by actor id
    int GetMemberCount() override { return static_cast<int>(listed.size()); }
    ITeamMember* GetMember(int nIndex) override
    {
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= listed.size() || missingMembers.count(nIndex) != 0)
            return nullptr;
        return &listed[static_cast<size_t>(nIndex)];
    }
    // Members of these levels, in order, replacing the listed ones.
    void SetMemberLevels(std::initializer_list<int> levels)
    {
        listed.clear();
        for (int nLevel : levels)
            listed.emplace_back().nLevel = nLevel;
    }
    // Members with these GIDs, in order, replacing the listed ones.
    void SetMemberGids(std::initializer_list<int64_t> gids)
    {
        listed.clear();
        for (int64_t nGid : gids)
            listed.emplace_back().nGid = nGid;
    }

    std::vector<SimTeamMember> listed;   // the members by position
    std::set<int> missingMembers;        // positions that give no member object
};

// The team logic ("TeamSystem.TeamLogic"): the player is in a team when a test says so.
class SimTeamLogic : public TSimModule<ITeamLogic>
{
public:
    static constexpr int kNoActor = -1;

    SimTeamLogic() : TSimModule<ITeamLogic>("TeamSystem.TeamLogic") {}
    ITeam* GetTeam() override { return bInTeam ? &team : nullptr; }
    // The listed members' number unless a test sets another.
    int GetTeamSize() override { return nTeamSize >= 0 ? nTeamSize : team.GetMemberCount(); }
    const void* GetTeamState() override { return bInTeam ? &team : nullptr; }
    int GetTeamMode() override { return nTeamMode; }

    // A mate as a scenario gives it: the player is in a valid team with it,
    // listed in the order given and found by its actor id when it has one.
    void AddMate(int64_t nGid, const std::string& strName, int nLevel, bool bMayChoose, int nActorId = kNoActor)
    {
        bInTeam = true;
        team.bValid = true;
        SimTeamMember member;
        member.nGid = nGid;
        member.strName = strName;
        member.nLevel = nLevel;
        member.bMayChoose = bMayChoose;
        if (nActorId != kNoActor)
            team.members[nActorId] = member;
        team.memberGids.insert(nGid);
        team.listed.push_back(member);
        if (team.strLeader.empty())
            team.strLeader = strName;
    }

    // A team the player is in, valid or not (alone), with its mates or none.
    void SetTeamValid(bool bTeamValid)
    {
        bInTeam = true;
        team.nValidAnswer = bTeamValid ? 1 : 0;
    }

    SimTeam team;
    bool bInTeam = false;
    int nTeamSize = -1;
    int nTeamMode = 0;
};
