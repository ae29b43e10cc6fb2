#pragma once
#include <cstddef>
#include <cstdint>
#include "EventMap.h"
#include "GameLogic/Orvanet/WaveProgress.h"
#include "IPChallengeDemons.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActor;
class IActorMgr;
class IGameUI;
class IItemLogic;
class ILoginMgr;
class IPetSystemLogic;
class IRecordLoader;
class IRemindSystem;
class IResTemplateMgr;
class IScript;
class IShortcutMgr;
class ITeamLogic;

// The actor record of a team member seen in the demon map, kept as the host
// gave it (packed, 928 bytes).
struct stShadowRecord
{
    static constexpr size_t kSize = 928;
    static constexpr size_t kActorIdOffset = 0;  // i32: the member's actor id
    static constexpr size_t kKindOffset = 13;    // i8: only kind 1 is kept
    static constexpr size_t kGidOffset = 14;     // i64: the member's GID; 0 an empty slot
    static constexpr size_t kNameOffset = 22;    // char[kNameWidth]: the member's name
    static constexpr size_t kNameWidth = 906;
    static constexpr size_t kOwnerIdOffset = 22;  // i32: in a shadow demon's record, its owner's actor id

    uint8_t abData[kSize];

    BodyReader Reader() const;
    int32_t ActorId() const;
    int64_t Gid() const;
};

// The demon challenge: a wave activity on the maps of group 24 in which each
// team member's shadow demon is a monster named after its owner. The module
// keeps the wave progress of message 43 for the scripts and the records of
// up to five team members.
// Messages: by its own event row, 43 with activity byte 19 (pworld_msg::kType):
//   pworld_msg (MessageRoute.h), wave_reply (WaveProgress.h), then demons_reply
//   (PChallengeDemons.cpp). The host's actor record of (2600, 1807) is
//   stShadowRecord (above).
class CPChallengeDemons : public TModuleHelper<IPChallengeDemons>, public CSingleton<CPChallengeDemons>
{
    DECLARE_EVENT_MAP(CPChallengeDemons)

public:
    static constexpr int kShadowSlots = 5;

    CPChallengeDemons();
    ~CPChallengeDemons() override = default;

    bool IsInDemonMap() override;
    int Update(int nElapsedMs) override;

    // Lua "lua_PChallengeDemons_GetInfoTable" (kind): one table of a kind 1 to 4; the result count.
    int PushInfoTable(lua_State* L);
    // Lua "lua_PChallengeDemons_SendActivityReq": asks for the challenge progress.
    void SendActivityReq();

    // Keeps the record of a team member (kind 1) in its own or a free slot.
    void StoreShadowRecord(const BodyReader& record);
    // The kept record of that actor; null when none.
    const stShadowRecord* FindShadowRecord(int nActorId) const;
    // Names a shadow demon after its owner, when the owner is known.
    void NameShadow(IActor* pShadow, int nOwnerId);

    const CActCounter& Counter() const { return m_stProgress.Counter(); }

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnEnterMap(const stEvent* pEvent);
    int OnLeaveMap(const stEvent* pEvent);
    // Message 43, activity byte 19: the wave progress.
    int OnProgressMsg(const stEvent* pEvent);
    int OnActorEvent(const stEvent* pEvent);

    bool LookUpHostModules();
    void ClearShadowRecords();
    void ApplyShadowName(IActor* pShadow, const char* szOwnerName);
    void FireUpdate(int nKind);
    void OnWave(int nWave, int nValue);

    CWaveProgress m_stProgress;
    stShadowRecord m_aShadow[kShadowSlots] = {};
    IItemLogic* m_pItemLogic = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IRecordLoader* m_pRecordLoader = nullptr;
    IShortcutMgr* m_pShortcutMgr = nullptr;
    IGameUI* m_pGameUI = nullptr;
    IScript* m_pScript = nullptr;
    IPetSystemLogic* m_pPetLogic = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    IResTemplateMgr* m_pResTemplateMgr = nullptr;
};

// The exported factory.
MODULE_FACTORY IPChallengeDemons* CreatePChallengeDemons(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
