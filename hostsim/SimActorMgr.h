#pragma once
#include <string>
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// The player's character: a settable name and the VIP level the modules set.
class SimActor : public IActor
{
public:
    const char* GetName() override { return strName.c_str(); }
    void SetVipLevel(int nLevel) override
    {
        nVipLevel = nLevel;
        ++nVipLevelSets;
    }

    std::string strName = "Player";
    int nVipLevel = -1;     // -1 until a module sets it
    int nVipLevelSets = 0;  // how often a module set it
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
