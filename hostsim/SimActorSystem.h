#pragma once
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// The face an actor hands out; the id face sits one table pointer before it.
class SimSceneObjectFace
{
public:
    virtual ~SimSceneObjectFace() = default;
};

// A scene object with its id face first.
class SimSceneObject : public ISceneObjectId, public SimSceneObjectFace
{
public:
    int GetSceneObjectId() override { return nId; }
    ISceneObject* AsSceneObject() { return reinterpret_cast<ISceneObject*>(static_cast<SimSceneObjectFace*>(this)); }

    int nId = 7001;
};

class SimActor : public IActor
{
public:
    ISceneObject* GetSceneObject() override { return bHasSceneObject ? sceneObject.AsSceneObject() : nullptr; }

    SimSceneObject sceneObject;
    bool bHasSceneObject = true;
};

// The actor manager ("ActorSystem.ActorMgr"): the map the player is on and the player's actor.
class SimActorMgr : public TSimSecondFace<IActorMgr>
{
public:
    SimActorMgr() : TSimSecondFace<IActorMgr>("ActorSystem.ActorMgr") {}
    int GetCurMapId() override { return nCurMapId; }
    IActor* GetMainActor() override { return bHasMainActor ? &mainActor : nullptr; }

    int nCurMapId = 0;
    SimActor mainActor;
    bool bHasMainActor = true;
};
