#pragma once
#include <cstdint>
#include <string>
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// The player's character: a settable name and GID, and the VIP level the modules set.
class SimActor : public IActor
{
public:
    const char* GetName() override { return strName.c_str(); }
    void SetVipLevel(int nLevel) override
    {
        nVipLevel = nLevel;
        ++nVipLevelSets;
    }
    int64_t GetGid() override { return nGid; }

    std::string strName = "Player";
    int nVipLevel = -1;     // -1 until a module sets it
    int nVipLevelSets = 0;  // how often a module set it
    int64_t nGid = 0;
};

// The actor manager ("ActorSystem.ActorMgr"), reached through its second face.
class SimActorMgr : public TSimSecondFace<IActorMgr>
{
public:
    SimActorMgr() : TSimSecondFace<IActorMgr>("ActorSystem.ActorMgr") {}
    IActor* GetMainActor() override { return bHasMainActor ? &mainActor : nullptr; }

    SimActor mainActor;
    bool bHasMainActor = true;
};
