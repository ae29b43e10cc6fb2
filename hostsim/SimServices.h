#pragma once
#include "IAutoNavi.h"
#include "IBosomBuddyUILogic.h"
#include "IClock.h"
#include "IDevice.h"
#include "IGameLogic.h"
#include "IGameMap.h"
#include "IInputMgr.h"
#include "IItemSystem.h"
#include "IRideSystem.h"
#include "IScreenInfo.h"
#include "ITeamLogic.h"
#include "IZephTalkSystem.h"
#include "hostsim/SimFamily.h"
#include "hostsim/SimInfoSystem.h"
#include "hostsim/SimModule.h"

class SimModuleManager;

// The millisecond clock ("TimeSystem.Clock"): the host's tick count.
class SimClock : public TSimSecondFace<IClock>
{
public:
    SimClock() : TSimSecondFace<IClock>("TimeSystem.Clock") {}
    int GetTimeMs() override;
};

class SimScreenInfo : public TSimSecondFace<IScreenInfo>
{
public:
    SimScreenInfo() : TSimSecondFace<IScreenInfo>("ScreenInfo") { rect.w = 1024; rect.h = 768; }
    const stUIRect* GetScreenRect() override { return &rect; }

    stUIRect rect;
};

class SimGameMap : public TSimSecondFace<IGameMap>
{
public:
    SimGameMap() : TSimSecondFace<IGameMap>("GameMap") {}
    const stMapInfo* GetMapInfo() override { return bHasInfo ? &info : nullptr; }

    stMapInfo info{0, 1024, 1024};
    bool bHasInfo = true;
};

// The input module ("InputMgr"): the cursor the host was given.
class SimInputMgr : public TSimSecondFace<IInputMgr>
{
public:
    SimInputMgr() : TSimSecondFace<IInputMgr>("InputMgr") {}
    void GetCursorPos(int* pnX, int* pnY) override;
};

class SimDevice : public TSimSecondFace<IDevice>
{
public:
    SimDevice() : TSimSecondFace<IDevice>("Device") {}
    void* GetWindowHandle() override { return this; }
};

// The host modules that game modules look up and keep without this host
// needing to answer anything of theirs yet, and the service modules known
// only by their role.
struct SimKeptServices
{
    TSimModule<IModule> sceneMgr{"SceneSystem.SceneMgr"};
    TSimModule<IModule> estimation{"PWorldSystem.Estimation"};
    SimClock clock;
    SimScreenInfo screenInfo;
    TSimModule<IItemSystem> itemSystem{"ItemSystem"};
    TSimModule<IModule> pworldNotice{"PWorldSystem.PWorldNotice"};
    TSimModule<IGameLogic> gameLogic{"GameLogic"};
    TSimModule<ITeamLogic> teamLogic{"TeamSystem.TeamLogic"};
    TSimModule<IBosomBuddyUILogic> bosomBuddy{"RelationSystem.BosomBuddyUILogic"};
    TSimModule<IAutoNavi> autoNavi{"AutoNavi"};
    SimGameMap gameMap;
    TSimModule<IModule> participant{"FamilySystem.Participant"};
    TSimModule<IRideSystem> rideSystem{"RideSystem"};
    SimInputMgr inputMgr;
    TSimModule<IZephTalkSystem> zephTalk{"ZephTalkSystem"};
    SimFamily family;
    SimDevice device;
    TSimModule<IModule> examNotifier{"ExamNotifier"};

    // Registers each under its own name.
    void AddTo(SimModuleManager& manager);
};
