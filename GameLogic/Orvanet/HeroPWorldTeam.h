#pragma once
#include <cstdint>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IActorMgr;
class IGameUI;
class ILoginMgr;
class ITeamLogic;
struct stEvent;

// The setup form of a hero personal world: the other team members with the
// picture each has locked, seven lock flags, and a wheel of five pictures
// that spins, stops on the picture the server picks and then, 10 s after the
// pick and only in a hero team (team mode 2), asks the server to enter the
// instance (message 43, request 15). A member of the core; its script
// functions reach it through the core or the singleton.
// Registrations: kLuaFunctions (HeroPWorldTeam.cpp).
// Messages: 27 with a zero result: team_msg (HeroPWorldTeam.cpp), by its type byte; 43 types 28 to 31
//   with a zero result, routed by the core's reply table (OrvanetPWorld.cpp): pworld_msg
//   (MessageRoute.h), then pworld_reply (HeroPWorldTeam.cpp).
class CHeroPWorldTeam : public CSingleton<CHeroPWorldTeam>
{
public:
    static constexpr int kMateSlots = 4;
    static constexpr int kLockCount = 7;

    CHeroPWorldTeam();
    ~CHeroPWorldTeam() = default;

    // Called by the core.
    // Takes the host modules, registers the script functions, clears the locks.
    void Init();
    // Turns the wheel.
    void Update(int nElapsedMs)
    {
        if (m_nRunState != kIdle)
            Step(nElapsedMs);
    }
    // Message 27: team changes (types 4, 9, 11, 12) and a new leader (type 8).
    int OnTeamMessage(const stEvent* pEvent);
    // Message 43 replies with a zero result: 28 the locks, 29 the server's pick
    // (starts the wait for the enter request), 30 a mate's choice, 31 form 2.
    void OnPWorldMessage(const BodyReader& body);

    // What the script functions do.
    // Takes the team's members into the slots and tells the script (UI event 149).
    void RefreshMates();
    // Message 43 request 13 for a picture 0 to 7; others send nothing.
    void LockSelect(int nPicture);
    // Message 43 request 14: start the instance.
    void StartPWorld();
    // Spins the wheel or stops it at once.
    void SetRunning(bool bRunning);

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    struct stHeroTeamMate
    {
        int64_t nGid;      // 0: an empty slot
        char szName[32];
        int32_t nChoice;   // the picture the mate locked
    };
    enum RunState
    {
        kIdle,
        kSpinning,
        kStopping,
        kStopped,
    };

    void DropDepartedMates();
    void TakeMember(int64_t nGid, const char* szName);
    void FireMates() const;
    // UI event 148: 1 with the start permission and the locks, any other form by its number.
    void FireForm(int nForm) const;
    int StartPermission() const;
    void StopWheel(int nTarget);
    void StepWheel();
    // Message 43 request 15, when the wait after the pick is over.
    void SendEnterRequest();
    static void ClearMate(stHeroTeamMate& mate, int nChoice);

    IActorMgr* m_pActorMgr = nullptr;
    IGameUI* m_pGameUI = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    int32_t m_Locks[kLockCount] = {};
    stHeroTeamMate m_Mates[kMateSlots];
    int32_t m_nRunState = kIdle;
    uint32_t m_nWaitMs = 0;  // milliseconds left until the enter request
    uint32_t m_nStopDelayMs = 0;
    uint32_t m_nStepMs = 0;
    uint32_t m_nElapsedMs = 0;
    uint32_t m_nStep = 0;
    int32_t m_nTarget = 0;
};
