#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// An effect instance that plays until a test ends it.
class SimSceneEffect : public ISceneEffect
{
public:
    bool IsPlaying() override { return bPlaying; }

    bool bPlaying = true;
};

// The face an actor hands out; the id face sits one table pointer before it.
class SimSceneObjectFace : public ISceneObject
{
public:
    virtual ~SimSceneObjectFace() = default;
    bool IsInState(int nState) override { return states.count(nState) != 0; }
    ISceneEffect* GetPlayingEffect(int nHandle) override
    {
        auto it = effects.find(nHandle);
        return it != effects.end() ? &it->second : nullptr;
    }

    std::map<int, bool> states;            // the states the object is in
    std::map<int, SimSceneEffect> effects;  // effect instances by play handle
};

// A scene object with its id face first.
class SimSceneObject : public ISceneObjectId, public SimSceneObjectFace
{
public:
    int GetSceneObjectId() override { return nId; }
    ISceneObject* AsSceneObject() { return static_cast<SimSceneObjectFace*>(this); }

    int nId = 7001;
};

// A character's statuses: the ids it carries; what modules add and remove is recorded.
class SimStatusList : public IStatusList
{
public:
    bool HasStatus(int nStatusId) override { return statuses.count(nStatusId) != 0; }
    IStatus* FindStatus(int nStatusId) override
    {
        auto it = statuses.find(nStatusId);
        return it != statuses.end() ? &it->second : nullptr;
    }
    int AddStatus(int nStatusId, int, int, int, int) override
    {
        statuses[nStatusId];
        added.push_back(nStatusId);
        return 0;
    }
    void RemoveStatus(int nStatusId) override
    {
        statuses.erase(nStatusId);
        removed.push_back(nStatusId);
    }

    std::map<int, IStatus> statuses;  // carried, by id
    std::vector<int> added;           // AddStatus calls, in order
    std::vector<int> removed;         // RemoveStatus calls, in order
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
    int GetKind() override { return nKind; }
    bool IsVisible() override { return bVisible; }
    int GetTemplateId() override { return nTemplateId; }
    IStatusList* GetStatusList() override { return bHasStatusList ? &statusList : nullptr; }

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
    int nKind = 1;
    bool bVisible = true;
    int nTemplateId = 0;
    SimStatusList statusList;
    bool bHasStatusList = true;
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
    IActor* GetActor(int nActorId) override
    {
        if (nActorId == nMainActorId)
            return GetMainActor();
        auto it = actors.find(nActorId);
        return it != actors.end() ? it->second.get() : nullptr;
    }
    IActor* GetActorByGid(uint32_t uLow, uint32_t uHigh) override
    {
        const int64_t nGid = static_cast<int64_t>(uint64_t(uHigh) << 32 | uLow);
        if (bHasMainActor && mainActor.nGid == nGid)
            return &mainActor;
        for (auto& [nId, pActor] : actors)
            if (pActor->nGid == nGid)
                return pActor.get();
        return nullptr;
    }

    // A character in the scene under that id (replacing an earlier one).
    SimActor& AddActor(int nActorId)
    {
        actors[nActorId] = std::make_unique<SimActor>();
        return *actors[nActorId];
    }
    // The character leaves the scene.
    void RemoveActor(int nActorId) { actors.erase(nActorId); }

    SimActor mainActor;
    int nMainActorId = -1;  // the id GetActor knows the player by; -1: none
    int nCurMapId = 0;
    bool bHasMainActor = true;
    unsigned char cFlag = 0;
    bool bNormalScene = true;
    std::map<int, std::unique_ptr<SimActor>> actors;
};
