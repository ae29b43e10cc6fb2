#pragma once
#include "IModule.h"

class IActor;

// The survival map module; other host code asks it about the map and stages.
class ISurvivor : public IModule, public IEventListener, public IUpdateAble
{
public:
    // True while the player is on a survival map.
    virtual bool IsInSurvivorMap() = 0;
    // 1 when the last countdown reply announced key time, else 0.
    virtual int GetKeyTimeFlag() = 0;
    // The stage value of the actor's stage; -1 without a stage.
    virtual int GetActorStageValue(IActor* pActor) = 0;
    // The name of the actor's stage; null without a stage.
    virtual const char* GetActorStageName(IActor* pActor) = 0;
    // The level of the actor's stage; 0 without a stage.
    virtual int GetActorStageLevel(IActor* pActor) = 0;
};
