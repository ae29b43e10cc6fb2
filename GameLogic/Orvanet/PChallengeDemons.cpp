/*
 * Runs the demon challenge: entering or leaving a map of the demon group resets the wave progress
 * and tells the UI, and leaving also empties the stored member records. Message 43 replies that
 * CWaveProgress accepts go to OnWave, which fills the counter slots and fires UI update kinds 1 to
 * 4. The Lua info-table function reads the same slots back by those kinds. Within the demon map,
 * actor events keep team members' host records in five slots keyed by GID and rename each shadow
 * demon after its owner, taken from those slots or from the main player. OnInit registers the Lua
 * functions only after every host module has been found.
 */
#include "GameLogic/Orvanet/PChallengeDemons.h"

#include <cstring>
#include <lua.hpp>
#include <string>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IPetSystem.h"
#include "IRecordLoader.h"
#include "IRemindSystem.h"
#include "IResTemplateMgr.h"
#include "IShortcutMgr.h"
#include "ITeamLogic.h"
#include "StringDecoder.h"

namespace {
// Sent in the request; replies are matched against kReplyActivityByte instead.
constexpr int kRequestActivityId = 24;
constexpr int kReplyActivityByte = 19;  // the server answers with another number than it was asked with
// Compared with MapGroupOf in IsDemonMap.
constexpr int kDemonMapGroup = 24;
// Initial argument of m_stProgress; wave 0 later sets kSlotMaxWave from the server's value.
constexpr int kDefaultWaves = 10;
// The wave number whose value carries the died times instead of CPC (see OnWave).
constexpr int kEndWave = 100;
constexpr int kChangeMapEvent = 406;  // "OnChallengeDemonsChangeMap"
constexpr int kUpdateEvent = 407;     // "OnChallengeDemonsUIUpdate"
// StoreShadowRecord keeps only records whose kind byte equals this.
constexpr int kMemberRecordKind = 1;

// Message 43, activity byte 19: the challenge's fields after wave_reply::kWave,
// whose value kEndWave ends the challenge; offsets from body byte 0.
namespace demons_reply {
constexpr size_t kNextWaveExp = 4;  // i32: experience of wave kWave + 1, stored at every wave, 0 or less too
// i32, by kWave: at 0 the number of waves; at kEndWave the died times; at the
// number of waves + 1 unused; at any other wave the CPC gained, added to the total.
constexpr size_t kValue = 8;
}  // namespace demons_reply

// OnActorEvent stores the records of member-class actors and renames shadow-class actors; other
// classes are passed over.
constexpr int kClassMember = 1;
constexpr int kClassShadow = 2;
// Set on a shadow before its new name is applied.
constexpr int kShadowNameMode = 1;
// Appended to the owner's name in ApplyShadowName.
const char kShadowSuffix[] = "的影魔";

// Each UI event carries one integer: 1 or 2 for a map change, the update kind for an update.
const char* const kEventFormat = DECODED("%d");
const char* const kResTemplateMgrName = DECODED("ActorSystem.ResTemplateMgr");
// Keys of the info tables besides the shared ones.
const char* const kKeyTotalCPC = DECODED("nTotalCPC");
// Used by info tables of kinds 1 and 3.
const char* const kKeyDiedTimes = DECODED("nCurDiedTimes");

// Registered under the module id in OnInit and removed by UnregisterAll in OnRelease.
const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_PChallengeDemons_GetInfoTable"), LuaMember<CPChallengeDemons, &CPChallengeDemons::PushInfoTable>},
    {DECODED("lua_PChallengeDemons_SendActivityReq"), LuaAction<CPChallengeDemons, &CPChallengeDemons::SendActivityReq>},
};

bool IsDemonMap(int nMapId)
{
    return MapGroupOf(nMapId) == kDemonMapGroup;
}
}  // namespace

// Views the raw record through BodyReader so its fields are read at their packed offsets.
BodyReader stShadowRecord::Reader() const
{
    return BodyReader(abData, kSize);
}

int32_t stShadowRecord::ActorId() const
{
    return Reader().I32(kActorIdOffset);
}

int64_t stShadowRecord::Gid() const
{
    return Reader().I64(kGidOffset);
}

// Routes host events by (category, id): init and release, map enter and leave, message 43, and the
// actor event whose second parameter holds the address of an actor record.
BEGIN_EVENT_MAP(CPChallengeDemons)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2200, 14, OnEnterMap)
    EVENT_ROW(2200, 12, OnLeaveMap)
    EVENT_ROW(2700, 43, OnProgressMsg)
    EVENT_ROW(2600, 1807, OnActorEvent)
END_EVENT_MAP()

MODULE_FACTORY IPChallengeDemons* CreatePChallengeDemons(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CPChallengeDemons>(pKernel, pOwner, szName);
}

CPChallengeDemons::CPChallengeDemons() : m_stProgress(kDefaultWaves) {}

int CPChallengeDemons::Update(int)
{
    return 0;
}

bool CPChallengeDemons::IsInDemonMap()
{
    // False while the actor manager is missing, so actor events are ignored until it is found.
    return m_pActorMgr != nullptr && IsDemonMap(m_pActorMgr->GetCurMapId());
}

int CPChallengeDemons::OnInit(const stEvent*)
{
    // Without a module manager the module stays idle and registers no Lua functions.
    if (!HasModuleManager(m_pKernel))
        return 0;
    // Returns 1 when any host module is missing; the Lua functions are then not registered.
    if (!LookUpHostModules())
        return 1;
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    return 0;
}

// True when every module the challenge needs is there.
bool CPChallengeDemons::LookUpHostModules()
{
    m_pGameUI = LookUpHost<IGameUI>(m_pKernel, DECODED("GameUI"));
    m_pLoginMgr = LookUpHost<ILoginMgr>(m_pKernel, DECODED("LoginMgr"));
    m_pActorMgr = LookUpHost<IActorMgr>(m_pKernel, DECODED("ActorSystem.ActorMgr"));
    m_pRemindSystem = LookUpHost<IRemindSystem>(m_pKernel, DECODED("RemindSystem"));
    m_pItemLogic = LookUpHost<IItemLogic>(m_pKernel, DECODED("ItemLogic"));
    m_pPetLogic = LookUpHost<IPetSystemLogic>(m_pKernel, DECODED("PetSystem2.PetSystemLogic"));
    m_pScript = LookUpHost<IScript>(m_pKernel, DECODED("Script"));
    m_pRecordLoader = LookUpHost<IRecordLoader>(m_pKernel, DECODED("RecordLoader"));
    m_pShortcutMgr = LookUpHost<IShortcutMgr>(m_pKernel, DECODED("ShortcutMgr"));
    // Looked up through kResTemplateMgrName, the same name OnActorEvent checks again later.
    m_pResTemplateMgr = LookUpHost<IResTemplateMgr>(m_pKernel, kResTemplateMgrName);
    m_pTeamLogic = LookUpHost<ITeamLogic>(m_pKernel, DECODED("TeamSystem.TeamLogic"));
    return m_pGameUI && m_pLoginMgr && m_pActorMgr && m_pRemindSystem && m_pItemLogic && m_pPetLogic && m_pScript &&
           m_pRecordLoader && m_pShortcutMgr && m_pResTemplateMgr && m_pTeamLogic;
}

int CPChallengeDemons::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

void CPChallengeDemons::ClearShadowRecords()
{
    // Zeroing sets every Gid to 0, which StoreShadowRecord treats as a free slot, and every
    // ActorId to 0, which FindShadowRecord never matches.
    for (stShadowRecord& record : m_aShadow)
        std::memset(record.abData, 0, sizeof(record.abData));
}

int CPChallengeDemons::OnEnterMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    // A map outside the demon group returns 0 and leaves the progress as it is.
    if (!IsDemonMap(static_cast<int>(pEvent->nParam1)))
        return 0;
    // Entering resets only the progress; member records are kept until the map is left.
    m_stProgress.Reset();
    FireUIEvent(m_pGameUI, kChangeMapEvent, kEventFormat, 1);
    return 1;
}

int CPChallengeDemons::OnLeaveMap(const stEvent* pEvent)
{
    if (pEvent == nullptr || m_pGameUI == nullptr)
        return 1;
    if (!IsDemonMap(static_cast<int>(pEvent->nParam1)))
        return 0;
    m_stProgress.Reset();
    // Leaving frees all five slots for the next challenge.
    ClearShadowRecords();
    FireUIEvent(m_pGameUI, kChangeMapEvent, kEventFormat, 2);
    return 1;
}

void CPChallengeDemons::FireUpdate(int nKind)
{
    FireUIEvent(m_pGameUI, kUpdateEvent, kEventFormat, nKind);
}

int CPChallengeDemons::OnProgressMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // A negative wave means the reply was not accepted; nothing is stored then.
    const int nWave = m_stProgress.AcceptReply(body, kReplyActivityByte, m_pRemindSystem);
    if (nWave < 0)
        return 0;
    // The counter keeps 128 waves; a later wave byte writes nothing.
    m_stProgress.SetWaveExp(nWave + 1, body.I32(demons_reply::kNextWaveExp));
    OnWave(nWave, body.I32(demons_reply::kValue));
    return 0;
}

// The value is the number of waves at wave 0, the died times at the end and
// the CPC gained otherwise; only a wave of the challenge moves it on.
void CPChallengeDemons::OnWave(int nWave, int nValue)
{
    // Wave 0 announces the number of waves.
    if (nWave == 0) {
        m_stProgress.SetSlot(CActCounter::kSlotMaxWave, nValue);
        FireUpdate(1);
    } else if (nWave == kEndWave) {
        m_stProgress.SetSlot(CActCounter::kSlotDiedTimes, nValue);
        FireUpdate(3);
    } else if (nWave == m_stProgress.MaxWave() + 1) {
        FireUpdate(4);
    } else {
        // The addition is done unsigned so a sum beyond INT_MAX wraps rather than overflowing a
        // signed int. For example, a total of 120 and a value of 30 store 150.
        const unsigned uTotal = static_cast<unsigned>(m_stProgress.Slot(CActCounter::kSlotTotalCPC)) + static_cast<unsigned>(nValue);
        m_stProgress.SetSlot(CActCounter::kSlotTotalCPC, static_cast<int>(uTotal));
        m_stProgress.SetCurWave(nWave);
        // Both the wave table (kind 1) and the CPC table (kind 2) have changed.
        FireUpdate(1);
        FireUpdate(2);
    }
}

int CPChallengeDemons::OnActorEvent(const stEvent* pEvent)
{
    // Outside the demon map, actor events are passed over with 0.
    if (pEvent == nullptr || !IsInDemonMap())
        return 0;
    IActor* pActor = m_pActorMgr->GetActor(static_cast<int>(pEvent->nParam1));
    if (pActor == nullptr || m_pActorMgr->GetMainActor() == nullptr)
        return 1;
    // nParam2 holds the address of the host's actor record; 0 means there is none.
    if (LookUpHostModule(m_pKernel, kResTemplateMgrName) == nullptr || pEvent->nParam2 == 0)
        return 1;
    // The host's actor record has a fixed size.
    const BodyReader record(reinterpret_cast<const void*>(pEvent->nParam2), stShadowRecord::kSize);
    switch (pActor->GetActorClass()) {
    // A shadow's record holds its owner's actor id at kOwnerIdOffset.
    case kClassShadow: NameShadow(pActor, record.I32(stShadowRecord::kOwnerIdOffset)); break;
    case kClassMember: StoreShadowRecord(record); break;
    }
    return 1;
}

void CPChallengeDemons::StoreShadowRecord(const BodyReader& record)
{
    ITeam* pTeam = m_pTeamLogic ? m_pTeamLogic->GetTeam() : nullptr;
    // A record is kept only while the player has a team and its kind byte is 1.
    if (pTeam == nullptr || record.I8(stShadowRecord::kKindOffset) != kMemberRecordKind)
        return;
    const int64_t nGid = record.I64(stShadowRecord::kGidOffset);
    stShadowRecord* pFree = nullptr;
    // One pass both finds the slot already holding this GID and remembers the first free slot.
    for (stShadowRecord& slot : m_aShadow) {
        if (slot.Gid() == nGid) {
            // A member already stored gets its record refreshed in place, with no team check.
            record.Copy(0, slot.abData, stShadowRecord::kSize);
            return;
        }
        if (pFree == nullptr && slot.Gid() == 0)
            pFree = &slot;
    }
    const uint64_t uGid = static_cast<uint64_t>(nGid);
    // The GID goes to IsMemberGid as low and high 32-bit halves; 0x0000000200000001 passes 1 and
    // 2. A new record needs both a free slot and current membership; with all five slots taken it
    // is dropped.
    if (pFree == nullptr || !pTeam->IsMemberGid(static_cast<uint32_t>(uGid), static_cast<uint32_t>(uGid >> 32)))
        return;
    record.Copy(0, pFree->abData, stShadowRecord::kSize);
}

const stShadowRecord* CPChallengeDemons::FindShadowRecord(int nActorId) const
{
    // Every empty slot has actor id 0, so 0 is refused rather than matched.
    if (nActorId == 0)
        return nullptr;
    for (const stShadowRecord& slot : m_aShadow)
        if (slot.ActorId() == nActorId)
            return &slot;
    return nullptr;
}

void CPChallengeDemons::NameShadow(IActor* pShadow, int nOwnerId)
{
    // Stored team members are searched first, then the main player.
    if (const stShadowRecord* pOwner = FindShadowRecord(nOwnerId)) {
        // The stored name need not end within its field.
        const std::string strName = pOwner->Reader().Text(stShadowRecord::kNameOffset, stShadowRecord::kNameWidth);
        ApplyShadowName(pShadow, strName.c_str());
        return;
    }
    IActor* pPlayer = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    // An owner who is neither stored nor the player leaves the shadow's name unchanged.
    if (pPlayer != nullptr && pPlayer->GetId() == nOwnerId) {
        const char* szName = pPlayer->GetName();
        // A null player name leaves only the suffix.
        ApplyShadowName(pShadow, szName ? szName : "");
    }
}

void CPChallengeDemons::ApplyShadowName(IActor* pShadow, const char* szOwnerName)
{
    // An owner named "Ann" gives "Ann" followed by kShadowSuffix.
    const std::string strName = std::string(szOwnerName) + kShadowSuffix;
    pShadow->SetNameMode(kShadowNameMode);
    pShadow->SetName(strName.c_str());
    // The actor manager is asked to apply the name only after the mode and the name are set.
    if (m_pActorMgr != nullptr)
        m_pActorMgr->ApplyActorName(pShadow);
}

void CPChallengeDemons::SendActivityReq()
{
    CWaveProgress::SendRequest(m_pLoginMgr, kRequestActivityId);
}

int CPChallengeDemons::PushInfoTable(lua_State* L)
{
    // Without the script module nothing is pushed and the call returns 0 results.
    if (m_pScript == nullptr)
        return 0;
    const CWaveProgress& p = m_stProgress;
    const int nDiedTimes = p.Slot(CActCounter::kSlotDiedTimes);
    // The kinds match the update kinds fired by OnWave, so a UI handler for kind n can fetch table
    // n.
    switch (LuaArgInt(L, 1)) {
    case 1:
        // Kind 1: the current wave, the number of waves and the died times.
        return CWaveProgress::PushTable(L, m_pScript,
                                        {{CWaveProgress::kKeyCurWave, p.CurWave()},
                                         {CWaveProgress::kKeyMaxWave, p.MaxWave()},
                                         {kKeyDiedTimes, nDiedTimes}});
    // Kind 2: the progress table plus the total CPC.
    case 2: return p.PushProgressTable(L, m_pScript, {{kKeyTotalCPC, p.Slot(CActCounter::kSlotTotalCPC)}});
    case 3: return CWaveProgress::PushTable(L, m_pScript, {{kKeyDiedTimes, nDiedTimes}});
    // Kind 4 pushes the totals only once the current wave has reached the number of waves; before
    // that, 0 results.
    case 4: return p.CurWave() < p.MaxWave() ? 0 : p.PushTotalTable(L, m_pScript);
    default: return 0;
    }
}
