#pragma once
#include <map>
#include <string>
#include "IActorMgr.h"
#include "hostsim/SimModule.h"

// The player's character: a settable name and the VIP level the modules set;
// attributes, position and busy state the test sets.
class SimActor : public IActor
{
public:
    const char* GetName() override { return strName.c_str(); }
    void SetVipLevel(int nLevel) override
    {
        nVipLevel = nLevel;
        ++nVipLevelSets;
    }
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
    unsigned char GetActorFlag() override { return cFlag; }
    bool IsInNormalScene() override { return bNormalScene; }

    SimActor mainActor;
    bool bHasMainActor = true;
    unsigned char cFlag = 0;
    bool bNormalScene = true;
};
