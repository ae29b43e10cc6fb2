#pragma once
#include <map>
#include <string>
#include <vector>
#include "IAutoNavi.h"
#include "IBosomBuddyUILogic.h"
#include "IClock.h"
#include "IDevice.h"
#include "IExamNotifier.h"
#include "IGameLogic.h"
#include "IGameMap.h"
#include "hostsim/SimItemLogic.h"
#include "IInputMgr.h"
#include "INPCSystem.h"
#include "IPWorldEstimation.h"
#include "IPWorldNotice.h"
#include "IRideSystem.h"
#include "IScreenInfo.h"
#include "IShortcutMgr.h"
#include "IZephTalkSystem.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimFamily.h"
#include "hostsim/SimInfoSystem.h"
#include "hostsim/SimItemLogic.h"
#include "hostsim/SimModule.h"
#include "hostsim/SimTeamLogic.h"

class SimModuleManager;

// The messenger ("ZephTalkSystem"): while the recorder keeps, the texts
// offered for sharing, and every offer with its values.
class SimZephTalk : public TSimModule<IZephTalkSystem>
{
public:
    struct Share
    {
        int nKind;
        std::string strText;
        int nLength;
        std::string strLink;
        int nFlag;
    };

    SimZephTalk() : TSimModule<IZephTalkSystem>("ZephTalkSystem") {}
    void ShareText(int nKind, const char* szText, int nLength, const char* szLink, int nFlag) override
    {
        RecordOnHost([&] {
            shared.push_back(szText ? szText : "");
            shares.push_back({nKind, shared.back(), nLength, szLink ? szLink : "", nFlag});
        });
    }

    std::vector<std::string> shared;
    std::vector<Share> shares;
};

// The personal-world notice service: the last notice it took.
class SimPWorldNotice : public TSimModule<IPWorldNotice>
{
public:
    SimPWorldNotice() : TSimModule<IPWorldNotice>("PWorldSystem.PWorldNotice") {}
    void SetNotice(int nValue, bool bFlag) override
    {
        nNoticeValue = nValue;
        bNoticeFlag = bFlag;
    }

    int nNoticeValue = 0;
    bool bNoticeFlag = false;
};

// The game logic ("GameLogic"): the elapsed time and client size a test sets.
class SimGameLogic : public TSimModule<IGameLogic>
{
public:
    SimGameLogic() : TSimModule<IGameLogic>("GameLogic") {}
    int GetElapsedTime() override { return nElapsedTime; }
    void GetClientSize(int& nWidth, int& nHeight) override
    {
        nWidth = nClientWidth;
        nHeight = nClientHeight;
    }

    int nElapsedTime = 0;
    int nClientWidth = 1024;
    int nClientHeight = 768;
};

// The friends module ("RelationSystem.BosomBuddyUILogic"): counts a test sets.
class SimBosomBuddy : public TSimModule<IBosomBuddyUILogic>
{
public:
    SimBosomBuddy() : TSimModule<IBosomBuddyUILogic>("RelationSystem.BosomBuddyUILogic") {}
    int GetFirstCount() override { return nFirstCount; }
    int GetSecondCount() override { return nSecondCount; }

    int nFirstCount = 0;
    int nSecondCount = 0;
};

// The instance-evaluation service: a settable enter id.
class SimPWorldEstimation : public TSimModule<IPWorldEstimation>
{
public:
    SimPWorldEstimation() : TSimModule<IPWorldEstimation>("PWorldSystem.Estimation") {}
    int GetEnterId() override { return nEnterId; }

    int nEnterId = 0;
};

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

// The display device ("Device"): its clock is the host's tick count.
class SimDevice : public TSimSecondFace<IDevice>
{
public:
    SimDevice() : TSimSecondFace<IDevice>("Device") {}
    void* GetWindowHandle() override { return this; }
    uint32_t GetTickMs() override;
};

// The NPC module ("NPCSystem"): the actor id of the NPC the player talks to.
class SimNPCSystem : public TSimModule<INPCSystem>
{
public:
    SimNPCSystem() : TSimModule<INPCSystem>("NPCSystem") {}
    int GetCurNpcId() override { return nCurNpcId; }

    int nCurNpcId = 0;
};

// The shortcut bars ("ShortcutMgr"): a bar's handle is its id + 1000 unless
// the id is refused; while the recorder keeps, the ids asked for and the bars
// shown are kept and the restores counted.
class SimShortcutMgr : public TSimModule<IShortcutMgr>
{
public:
    SimShortcutMgr() : TSimModule<IShortcutMgr>("ShortcutMgr") {}
    int CreateShortcut(int nShortcutId) override
    {
        RecordOnHost([&] { created.push_back(nShortcutId); });
        return refused.count(nShortcutId) != 0 ? -1 : nShortcutId + 1000;
    }
    void ShowShortcut(int nHandle) override
    {
        RecordOnHost([&] { shown.push_back(nHandle); });
    }
    void RestoreShortcuts() override
    {
        RecordOnHost([&] { ++nRestores; });
    }

    std::map<int, bool> refused;  // ids that get no bar
    std::vector<int> created;     // every id asked for, in order
    std::vector<int> shown;       // every handle shown, in order
    int nRestores = 0;
};

// The exam notifier ("ExamNotifier"): every notification, in order, while the recorder keeps.
class SimExamNotifier : public TSimModule<IExamNotifier>
{
public:
    SimExamNotifier() : TSimModule<IExamNotifier>("ExamNotifier") {}
    void Notify(int nKind, int nValue) override
    {
        RecordOnHost([&] { notified.push_back({nKind, nValue}); });
    }

    std::vector<std::pair<int, int>> notified;
};

// The host modules that game modules look up and keep without this host
// needing to answer anything of theirs yet, and the service modules known
// only by their role.
struct SimKeptServices
{
    TSimModule<IModule> sceneMgr{"SceneSystem.SceneMgr"};
    SimPWorldEstimation estimation;
    SimClock clock;
    SimScreenInfo screenInfo;
    SimItemSystem itemSystem;
    SimPWorldNotice pworldNotice;
    SimGameLogic gameLogic;
    SimTeamLogic teamLogic;
    SimBosomBuddy bosomBuddy;
    TSimModule<IAutoNavi> autoNavi{"AutoNavi"};
    SimGameMap gameMap;
    SimFamilyParticipant participant;
    TSimModule<IRideSystem> rideSystem{"RideSystem"};
    SimInputMgr inputMgr;
    SimZephTalk zephTalk;
    SimFamily family;
    SimDevice device;
    SimExamNotifier examNotifier;
    SimNPCSystem npcSystem;

    // Registers each under its own name.
    void AddTo(SimModuleManager& manager);
};
