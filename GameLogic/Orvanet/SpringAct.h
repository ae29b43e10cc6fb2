#pragma once
#include <cstdint>
#include <list>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IFileStream;
class IFileSystem;
class IGameUI;
class ISync;

// The spring activity (activity 117): while the player is on a map of group
// 4013 it adds up the gains the host reports and shows them with the state
// the server sends and a value worked out from that state and the player's
// level. A short absence does not lose the total: it is kept per character
// in a file with a time stamp and taken up again on the way back in.
// Registrations: none.
// Messages: 112 category 4, activity 117: activity_msg (MessageRoute.h), from its kData
//   spring_reply (SpringAct.cpp).
class CSpringAct : public CSingleton<CSpringAct>
{
public:
    static constexpr int kActivityId = 117;
    static constexpr int kMapGroup = 4013;

    CSpringAct();
    // Writes the totals file when the library goes while the player is on the activity map.
    ~CSpringAct();

    // Called by the core.
    // Takes the host modules and the base values of table 73.
    void Init();
    void Release() {}
    void OnEnterMap(int nMapId);
    void OnLeaveMap(int nMapId);
    // The player's character is known (again); another character starts from 0.
    void OnRoleDataReady();
    // A reply of activity 117 from its byte 5: the state in its first byte.
    void OnActivityMsg(const BodyReader& payload);
    // A gain the host reports; counted only on the activity map.
    void OnExpGain(int nValue);

private:
    // One character's total, the same 16 bytes in memory and in the file.
    struct stSpringRecord
    {
        int64_t nGid = 0;
        int32_t nTotal = 0;
        int32_t nTime = 0;  // server seconds
    };
    static constexpr int kTableInts = 150;

    static bool IsFresh(const stSpringRecord& record, int32_t nNow);
    static bool IsActivityMap(int nMapId) { return nMapId / 10000 == kMapGroup; }
    void LoadRecords();
    void ReadRecords(IFileStream* pStream);
    void SaveRecords();
    void RefreshValue();
    void FireState();
    void LeaveActivity();

    IGameUI* m_pGameUI = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    ISync* m_pSync = nullptr;
    bool m_bActive = false;
    stSpringRecord m_Current;
    std::list<stSpringRecord> m_Records;  // taken from the file, in the order read
    int m_nState = 0;
    int m_nValue = 0;
    int m_Base[kTableInts] = {};
};
