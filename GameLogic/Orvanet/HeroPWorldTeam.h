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
// that spins, stops on the picture the server picks and then asks the server
// to start the instance. A member of the core; its script functions reach
// it through the core or the singleton.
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
    // Message 27: team changes and a new leader.
    int OnTeamMessage(const stEvent* pEvent);
    // Message 43 replies of types 28 to 31 with a zero result.
    void OnPWorldMessage(const BodyReader& body);

    // What the script functions do.
    // Takes the team's members into the slots and tells the script (UI event 149).
    void RefreshMates();
    // Request 13 for a picture 0 to 7; others send nothing.
    void LockSelect(int nPicture);
    // Request 14.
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
    void SendStartRequest();
    static void ClearMate(stHeroTeamMate& mate, int nChoice);

    IActorMgr* m_pActorMgr = nullptr;
    IGameUI* m_pGameUI = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    int32_t m_Locks[kLockCount] = {};
    stHeroTeamMate m_Mates[kMateSlots];
    int32_t m_nRunState = kIdle;
    uint32_t m_nWaitMs = 0;
    uint32_t m_nStopDelayMs = 0;
    uint32_t m_nStepMs = 0;
    uint32_t m_nElapsedMs = 0;
    uint32_t m_nStep = 0;
    int32_t m_nTarget = 0;
};
