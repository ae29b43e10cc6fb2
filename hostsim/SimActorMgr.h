#pragma once
#include <cstdint>
#include <map>
#include <string>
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

// The player's character: a settable name and GID, the VIP level the modules set and its scene object.
class SimActor : public IActor
{
public:
    const char* GetName() override { return strName.c_str(); }
    void SetVipLevel(int nLevel) override
    {
        nVipLevel = nLevel;
        ++nVipLevelSets;
    }
    ISceneObject* GetSceneObject() override { return bHasSceneObject ? sceneObject.AsSceneObject() : nullptr; }
    int64_t GetGid() override { return nGid; }
    int GetAttr(int nAttr, int) override
    {
        auto it = attrs.find(nAttr);
        return it == attrs.end() ? 0 : it->second;
    }
    void GetPosition(int& nOutX, int& nOutY) override
    {
        nOutX = nX;
        nOutY = nY;
    }
    bool IsBusy() override { return bBusy; }

    std::string strName = "Player";
    int nVipLevel = -1;     // -1 until a module sets it
    int nVipLevelSets = 0;  // how often a module set it
    SimSceneObject sceneObject;
    bool bHasSceneObject = true;
    int64_t nGid = 0;
    std::map<int, int> attrs{{103, 30}};  // level 30
    int nX = 0;
    int nY = 0;
    bool bBusy = false;
};

// The actor manager ("ActorSystem.ActorMgr"), reached through its second face.
class SimActorMgr : public TSimSecondFace<IActorMgr>
{
public:
    SimActorMgr() : TSimSecondFace<IActorMgr>("ActorSystem.ActorMgr") {}
    IActor* GetMainActor() override { return bHasMainActor ? &mainActor : nullptr; }
    int GetCurMapId() override { return nCurMapId; }
    unsigned char GetActorFlag() override { return cFlag; }
    bool IsInNormalScene() override { return bNormalScene; }

    SimActor mainActor;
    int nCurMapId = 0;
    bool bHasMainActor = true;
    unsigned char cFlag = 0;
    bool bNormalScene = true;
};
