#pragma once
#include <cstdint>
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// The player's character: its GID is what tests set.
class SimActor : public IActor
{
public:
    int64_t GetGid() override { return nGid; }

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
