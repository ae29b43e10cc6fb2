/*
 * Runs the horse race on maps of group 18 while the UI state matches kRaceUIState. The first entry
 * starts the race: it resets the progress, shows the race shortcut, tells the UI, sets item
 * activity state 1 and posts a start event for the current pet. Leaving undoes each of these
 * steps, and m_bInRace keeps entry and leave paired. Message 43 replies update the wave, the wave
 * experience, the number of waves and the next-wave time, then fire UI update kinds 1 and 2, which
 * the Lua info-table function reads back. A leave-activity message replays the map entry for the
 * current map, and message 19 only checks two stage values.
 */
#include "GameLogic/Orvanet/PHorseRace.h"

#include <cstring>
#include <lua.hpp>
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
#include "IRemindSystem.h"
#include "IShortcutMgr.h"
#include "StringDecoder.h"

namespace {
// Passed to LogAssert when a stage value is out of range.
const char kSourcePath[] = "GameLogic/Orvanet/CPHorseRace";
// Used both as the request's activity id and as the reply's activity byte.
constexpr int kActivityId = 18;
constexpr int kRaceMapGroup = 18;
constexpr int kDefaultWaves = 20;
constexpr int kRaceShortcut = 1101;
constexpr int kChangeMapEvent = 369;  // "OnHorseRaceChangeMap"
constexpr int kUpdateEvent = 370;     // "OnHorseRaceUIUpdate"
// A stage value at or above this logs an assert.
constexpr int kStageValueLimit = 10000;

// Message 19: two stage values, only checked.
namespace stage_msg {
constexpr size_t kValue1 = 0;  // u16: below kStageValueLimit
constexpr size_t kValue2 = 2;  // u16: below kStageValueLimit
}  // namespace stage_msg

// Message 43, activity byte 18: the race's fields after wave_reply::kWave,
// offsets from body byte 0.
namespace race_reply {
constexpr size_t kWaveInfo = 4;     // u8, by kWave: 0 the number of waves (the time to the next wave is then 0); else that time
constexpr size_t kNextWaveExp = 5;  // i32: experience of wave kWave + 1, which also clears kWave + 2; 0 or less is ignored
}  // namespace race_reply
// (5200, 26): which pet races; 1 entering, 2 leaving.
constexpr int kPetEventCategory = 5200;
constexpr int kPetEventId = 26;

// The UI state name IsRaceUIState compares against.
const char* const kRaceUIState = DECODED("gameui");
const char* const kEventFormat = DECODED("%d");
// Keys of the info tables besides the shared ones.
const char* const kKeyNextWaveTime = DECODED("nNextWaveTime");
// Keys for Item(0) to Item(3), used by info tables of kinds 2 and 3.
const char* const kKeyIceCnt = DECODED("nIceCnt");
const char* const kKeyEarthCnt = DECODED("nEarthCnt");
const char* const kKeyAeroliteCnt = DECODED("nAeroliteCnt");
const char* const kKeyRepairCnt = DECODED("nRepairCnt");

// Registered under the module id in OnInit and removed by UnregisterAll in OnRelease.
const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_PHorseRace_GetInfoTable"), LuaMember<CPHorseRace, &CPHorseRace::PushInfoTable>},
    {DECODED("lua_PHorseRace_SendActivityReq"), LuaAction<CPHorseRace, &CPHorseRace::SendActivityReq>},
};

bool IsRaceMap(intptr_t nMapId)
{
    return MapGroupOf(static_cast<int>(nMapId)) == kRaceMapGroup;
}
}  // namespace

// Routes host events by (category, id): init and release, the stage message, map enter and leave,
// message 43 and the leave-activity message.
BEGIN_EVENT_MAP(CPHorseRace)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2700, 19, OnStageMsg)
    EVENT_ROW(2200, 14, OnEnterMap)
    EVENT_ROW(2200, 12, OnLeaveMap)
    EVENT_ROW(2700, 43, OnProgressMsg)
    EVENT_ROW(2700, 2708, OnLeaveActivityMsg)
END_EVENT_MAP()

MODULE_FACTORY IPHorseRace* CreatePHorseRace(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CPHorseRace>(pKernel, pOwner, szName);
}

CPHorseRace::CPHorseRace() : m_stProgress(kDefaultWaves) {}

int CPHorseRace::Update(int)
{
    return 0;
}

int CPHorseRace::OnInit(const stEvent*)
{
    if (!HasModuleManager(m_pKernel))
        return 0;
    LookUpHostModules();
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    // -1 means no shortcut has been made yet; ShowRaceShortcut creates it at the first entry.
    m_nShortcut = -1;
    m_stProgress.Reset();
    return 0;
}

void CPHorseRace::LookUpHostModules()
{
    m_pGameUI = LookUpHost<IGameUI>(m_pKernel, DECODED("GameUI"));
    m_pLoginMgr = LookUpHost<ILoginMgr>(m_pKernel, DECODED("LoginMgr"));
    m_pActorMgr = LookUpHost<IActorMgr>(m_pKernel, DECODED("ActorSystem.ActorMgr"));
    m_pRemindSystem = LookUpHost<IRemindSystem>(m_pKernel, DECODED("RemindSystem"));
    m_pItemLogic = LookUpHost<IItemLogic>(m_pKernel, DECODED("ItemLogic"));
    m_pPetLogic = LookUpHost<IPetSystemLogic>(m_pKernel, DECODED("PetSystem2.PetSystemLogic"));
    m_pScript = LookUpHost<IScript>(m_pKernel, DECODED("Script"));
    m_pShortcutMgr = LookUpHost<IShortcutMgr>(m_pKernel, DECODED("ShortcutMgr"));
}

int CPHorseRace::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

// The server's stage values are only checked; the stage itself is shown elsewhere.
int CPHorseRace::OnStageMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // An empty body is skipped; otherwise either value reaching kStageValueLimit logs an assert.
    if (!body.Empty() && (body.U16(stage_msg::kValue1) >= kStageValueLimit || body.U16(stage_msg::kValue2) >= kStageValueLimit))
        LogAssert(m_pKernel, kSourcePath, 118);
    return 0;
}

bool CPHorseRace::IsRaceUIState()
{
    const char* szState = m_pGameUI ? m_pGameUI->GetStateName() : nullptr;
    // A null state name never matches.
    return szState != nullptr && std::strcmp(szState, kRaceUIState) == 0;
}

int CPHorseRace::OnEnterMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    // The entry is ignored with 0 when the map is not a race map, the UI is in another state, or
    // the race is already on. The last test stops a second entry from starting the race twice.
    if (!IsRaceMap(pEvent->nParam1) || !IsRaceUIState() || m_bInRace)
        return 0;
    m_stProgress.Reset();
    // Without the shortcut bar the race does not start; the next entry tries again.
    if (m_pShortcutMgr == nullptr)
        return 1;
    ShowRaceShortcut();
    FireUIEvent(m_pGameUI, kChangeMapEvent, kEventFormat, 1);
    SetItemActivityState(1);
    // Runs after the UI is told, and only when there is a current pet.
    StartRaceWithPet();
    // Set last, and only on this path, so an entry that stopped at the shortcut check can start
    // later.
    m_bInRace = true;
    return 1;
}

// The shortcut is made once and shown again at every entry.
void CPHorseRace::ShowRaceShortcut()
{
    // When CreateShortcut returns -1, nothing is shown and the next entry tries again.
    if (m_nShortcut == -1)
        m_nShortcut = m_pShortcutMgr->CreateShortcut(kRaceShortcut);
    if (m_nShortcut != -1)
        m_pShortcutMgr->ShowShortcut(m_nShortcut);
}

void CPHorseRace::SetItemActivityState(int nState)
{
    if (m_pItemLogic == nullptr)
        return;
    m_pItemLogic->SetActivityState(nState);
    m_pItemLogic->SetActivityStateEx(nState);
}

void CPHorseRace::StartRaceWithPet()
{
    IPet* pPet = m_pPetLogic ? m_pPetLogic->GetCurPet() : nullptr;
    if (pPet == nullptr)
        return;
    // The pet id is stored so OnLeaveMap posts the leave event (2) for the same pet.
    m_stProgress.SetId(pPet->GetId());
    PostEvent(kPetEventCategory, kPetEventId, pPet->GetId(), 1, 0, 0);
}

int CPHorseRace::OnLeaveMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    // Only a leave that follows a started race undoes it.
    if (!IsRaceMap(pEvent->nParam1) || !IsRaceUIState() || !m_bInRace)
        return 0;
    if (m_pShortcutMgr != nullptr)
        m_pShortcutMgr->RestoreShortcuts();
    FireUIEvent(m_pGameUI, kChangeMapEvent, kEventFormat, 2);
    SetItemActivityState(0);
    const int nPetId = m_stProgress.Id();
    // No leave event is posted when the stored id is -1.
    if (nPetId != -1)
        PostEvent(kPetEventCategory, kPetEventId, nPetId, 2, 0, 0);
    // The progress is reset only after the pet id has been read from it.
    m_stProgress.Reset();
    m_bInRace = false;
    return 1;
}

// After leaving an activity the player may still stand on a race map.
int CPHorseRace::OnLeaveActivityMsg(const stEvent*)
{
    if (m_pActorMgr == nullptr)
        return 0;
    // Builds a map-enter event for the current map so OnEnterMap applies its usual checks; while
    // the race is on it does nothing.
    stEvent current{};
    current.nCategory = kEvtCatMap;
    current.nEventId = kEvtMapEnter;
    current.nParam1 = m_pActorMgr->GetCurMapId();
    OnEnterMap(&current);
    return 0;
}

int CPHorseRace::OnProgressMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // A negative wave means the reply was not accepted; nothing is stored then.
    const int nWave = m_stProgress.AcceptReply(body, kActivityId, m_pRemindSystem);
    if (nWave < 0)
        return 0;
    // Set for every accepted reply, wave 0 included.
    m_stProgress.SetCurWave(nWave);
    // The counter keeps 128 waves; a later wave byte writes nothing.
    if (const int nExp = body.I32(race_reply::kNextWaveExp); nExp > 0) {
        // Wave 4 with experience 300 stores 300 for wave 5 and 0 for wave 6.
        m_stProgress.SetWaveExp(nWave + 1, nExp);
        m_stProgress.SetWaveExp(nWave + 2, 0);
    }
    // At wave 0 the byte is the number of waves and the next-wave time goes to 0; at any other
    // wave the byte is that time.
    if (nWave != 0) {
        m_stProgress.SetSlot(CActCounter::kSlotNextWaveTime, body.U8(race_reply::kWaveInfo));
    } else {
        m_stProgress.SetSlot(CActCounter::kSlotMaxWave, body.U8(race_reply::kWaveInfo));
        m_stProgress.SetSlot(CActCounter::kSlotNextWaveTime, 0);
    }
    // Both the wave table (kind 1) and the item table (kind 2) are refreshed.
    FireUIEvent(m_pGameUI, kUpdateEvent, kEventFormat, 1);
    FireUIEvent(m_pGameUI, kUpdateEvent, kEventFormat, 2);
    return 0;
}

void CPHorseRace::SendActivityReq()
{
    CWaveProgress::SendRequest(m_pLoginMgr, kActivityId);
}

int CPHorseRace::PushInfoTable(lua_State* L)
{
    // Needs exactly one numeric argument, the table kind.
    if (lua_gettop(L) != 1 || lua_type(L, 1) != LUA_TNUMBER || m_pScript == nullptr)
        return 0;
    const CWaveProgress& p = m_stProgress;
    const int nNextWaveTime = p.Slot(CActCounter::kSlotNextWaveTime);
    // Built once and shared by kinds 2 and 3.
    const std::initializer_list<stWaveField> items = {
        {kKeyIceCnt, p.Item(0)}, {kKeyEarthCnt, p.Item(1)}, {kKeyAeroliteCnt, p.Item(2)}, {kKeyRepairCnt, p.Item(3)}};
    switch (LuaArgInt(L, 1)) {
    case 1:
        return CWaveProgress::PushTable(L, m_pScript,
                                        {{kKeyNextWaveTime, nNextWaveTime},
                                         {CWaveProgress::kKeyCurWave, p.CurWave()},
                                         {CWaveProgress::kKeyMaxWave, p.MaxWave()}});
    case 2: return p.PushProgressTable(L, m_pScript, items);
    case 3: return CWaveProgress::PushTable(L, m_pScript, items);
    case 4:
        // The totals are withheld while a next wave is pending and waves remain. With a time of 5
        // at wave 3 of 20 nothing is pushed; with a time of 0, or once the last wave is reached,
        // the totals are pushed.
        if (nNextWaveTime >= 1 && p.CurWave() < p.MaxWave())
            return 0;
        return p.PushTotalTable(L, m_pScript);
    default: return 0;
    }
}
