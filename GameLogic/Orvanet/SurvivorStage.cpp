/*
 * Builds the survival map's stage data from table 36 and reads an actor's stage back out of it.
 * LoadStageTable walks the records once: it maps each status value to a stage key, creates one
 * shortcut bar per distinct shortcut id and records level thresholds. GetActorStage turns the
 * actor's status, whose id comes from record 1, into a stage key, and the Find and GetActorStage*
 * methods read that key's record. RefreshStage keeps m_stStats.nStage and nLevel in step with the
 * main actor, and the two Push methods hand the statistics to Lua as flat number tables.
 */
#include <cstring>
#include <lua.hpp>
#include "GameLogic/Orvanet/Survivor.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IEffectMgr.h"
#include "IFigureEffectMgr.h"
#include "IGameUI.h"
#include "IResourceMgr.h"
#include "IShortcutMgr.h"
#include "StringDecoder.h"

namespace {
// Records of this table are fetched by stage key through GetTableEx.
constexpr int kStageTable = 36;
constexpr int kStatisticsEvent = 368;  // "OnSurvivorStatistisUpdate"

// One record of table 36.
constexpr size_t kStageKey = 0;
// Byte offsets into a record, with widths given by the reader calls: the key is u8, the level
// value is i32, and the status value, shortcut id, status id, level and threshold are i16.
constexpr size_t kStageStatusValue = 1;
constexpr size_t kStageShortcutId = 3;
constexpr size_t kStageStatusId = 5;  // in the record with key 1 only
constexpr size_t kStageLevel = 7;
constexpr size_t kStageValue = 9;
constexpr size_t kStageThreshold = 13;
constexpr size_t kStageName = 27;
// The name has no width of its own and runs to the record's end: a record
// holds at least its terminator.
constexpr size_t kStageRecordSize = kStageName + 1;

// A Lua field name and the integer stored under it.
struct stNumberField
{
    const char* szKey;
    int nValue;
};

template <size_t N>
int PushNumberTable(lua_State* L, IScript* pScript, const stNumberField (&fields)[N])
{
    // Each field is set on the new table at stack index -1, so the table is left as the single
    // result.
    lua_createtable(L, 0, 0);
    for (const stNumberField& field : fields)
        pScript->SetNumberField(L, field.szKey, field.nValue, -1);
    return 1;
}
}  // namespace

void CSurvivor::LoadStageTable()
{
    // Without the table or its record with key 1, nothing is loaded and m_nStatusId keeps its
    // value.
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kStageTable, kStageRecordSize);
    const void* pFirst = pTable ? m_pResourceMgr->GetTableEx(kStageTable, 1, 1) : nullptr;
    if (pFirst == nullptr)
        return;
    // The status id whose value names the stage is read once from record 1, before the loop.
    m_nStatusId = BodyReader(pFirst, kStageRecordSize).I16(kStageStatusId);
    // Level 0 always has threshold 0, and the vector restarts at one entry on each load.
    m_vecLevelThreshold.assign(1, 0);
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i) {
        const void* pRecord = pTable->GetByIndex(i);
        // A missing record ends the walk, and the records already added stay.
        if (pRecord == nullptr)
            break;
        AddStageRecord(BodyReader(pRecord, kStageRecordSize));
    }
}

// A shortcut id seen before adds neither a bar nor a threshold.
void CSurvivor::AddStageRecord(const BodyReader& record)
{
    // Every record maps its status value to its key, even when its shortcut id repeats. A repeated
    // status value keeps the later key.
    m_mapStatusStage[record.I16(kStageStatusValue)] = record.U8(kStageKey);
    const int nShortcutId = record.I16(kStageShortcutId);
    if (m_mapShortcut.count(nShortcutId) != 0)
        return;
    // A failed creation (-1) stores no handle but still lets this record set a threshold. The id
    // then stays out of the map, so a later record with the same id tries again.
    const int nHandle = m_pShortcutMgr->CreateShortcut(nShortcutId);
    if (nHandle != -1)
        m_mapShortcut[nShortcutId] = nHandle;
    const int nLevel = record.I16(kStageLevel);
    // The vector only grows, so a threshold comes only from a record whose level extends it, and
    // skipped levels are filled with 0. For example, at size 1 a record at level 3 gives four
    // entries [0, 0, 0, t].
    if (nLevel >= 0 && m_vecLevelThreshold.size() < static_cast<size_t>(nLevel) + 1) {
        m_vecLevelThreshold.resize(static_cast<size_t>(nLevel) + 1, 0);
        m_vecLevelThreshold[static_cast<size_t>(nLevel)] = record.I16(kStageThreshold);
    }
}

int CSurvivor::GetActorStage(IActor* pActor)
{
    // Only actors of kind 1 or 2 have a stage.
    if (pActor == nullptr || (pActor->GetKind() != 1 && pActor->GetKind() != 2))
        return -1;
    IStatusList* pStatuses = pActor->GetStatusList();
    IStatus* pStatus = pStatuses ? pStatuses->FindStatus(m_nStatusId) : nullptr;
    if (pStatus == nullptr)
        return -1;
    // The status value is looked up in the map built by AddStageRecord, and an unknown value is no
    // stage.
    auto it = m_mapStatusStage.find(pStatus->GetValue());
    return it != m_mapStatusStage.end() ? it->second : -1;
}

const void* CSurvivor::FindStageRecord(int nStage)
{
    if (GetCheckedTable(m_pResourceMgr, kStageTable, kStageRecordSize) == nullptr)
        return nullptr;
    return m_pResourceMgr->GetTableEx(kStageTable, nStage, 1);
}

const void* CSurvivor::FindActorStageRecord(IActor* pActor)
{
    const int nStage = GetActorStage(pActor);
    return nStage == -1 ? nullptr : FindStageRecord(nStage);
}

int CSurvivor::GetActorStageValue(IActor* pActor)
{
    const void* pRecord = FindActorStageRecord(pActor);
    return pRecord ? BodyReader(pRecord, kStageRecordSize).I32(kStageValue) : -1;
}

// The name stays in the host's record and has no width of its own: one without
// its end within the record is no name.
const char* CSurvivor::GetActorStageName(IActor* pActor)
{
    const void* pRecord = FindActorStageRecord(pActor);
    const BodyReader record = ReadRecord(pRecord ? m_pResourceMgr->GetTable(kStageTable) : nullptr, pRecord);
    if (record.Size() <= kStageName)
        return nullptr;
    const char* szName = static_cast<const char*>(pRecord) + kStageName;
    return std::memchr(szName, 0, record.Size() - kStageName) ? szName : nullptr;
}

int CSurvivor::GetActorStageLevel(IActor* pActor)
{
    const void* pRecord = FindActorStageRecord(pActor);
    // An actor with no stage reads as level 0, while GetActorStageValue gives -1.
    return pRecord ? BodyReader(pRecord, kStageRecordSize).I16(kStageLevel) : 0;
}

void CSurvivor::RefreshStage()
{
    IActor* pPlayer = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    const int nStage = GetActorStage(pPlayer);
    // Nothing happens when the stage is unchanged, so the bar and the effect fire only on a
    // change. A result of -1 leaves the stats untouched.
    if (nStage == -1 || nStage == m_stStats.nStage)
        return;
    // The key is stored before the record lookup, so a stage without a record still counts as
    // seen. It is not retried until the stage changes.
    m_stStats.nStage = nStage;
    const void* pRecord = FindStageRecord(nStage);
    if (pRecord == nullptr)
        return;
    const BodyReader record(pRecord, kStageRecordSize);
    const int nOldLevel = m_stStats.nLevel;
    m_stStats.nLevel = record.I16(kStageLevel);
    if (m_pShortcutMgr == nullptr)
        return;
    auto it = m_mapShortcut.find(record.I16(kStageShortcutId));
    if (it != m_mapShortcut.end())
        m_pShortcutMgr->ShowShortcut(it->second);
    // The effect plays only when the level rises, for example from 2 to 3, not on a drop or on a
    // move within a level.
    if (m_stStats.nLevel > nOldLevel)
        PlayStageUpEffect();
}

void CSurvivor::PlayStageUpEffect()
{
    IEffect* pEffect = m_pEffectMgr ? m_pEffectMgr->CreateEffect(DECODED("TX60_30344.eff"), 0, -1, 0, 0.0f, 100) : nullptr;
    IActor* pPlayer = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pEffect == nullptr || pPlayer == nullptr || m_pFigureEffect == nullptr)
        return;
    // Without an appearance the effect is created but not played on the figure.
    if (IActorAppearance* pAppearance = pPlayer->GetAppearance())
        m_pFigureEffect->PlayOnFigure(pEffect, pAppearance->GetFigureHandle(), 3, 0, 0, 0);
}

void CSurvivor::FireStatisticsUpdate()
{
    FireUIEvent(m_pGameUI, kStatisticsEvent, "%s", "");
}

int CSurvivor::PushStageStats(lua_State* L)
{
    if (m_pScript == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    auto threshold = [this](int nLevel) {
        return nLevel >= 0 && static_cast<size_t>(nLevel) < m_vecLevelThreshold.size() ? m_vecLevelThreshold[static_cast<size_t>(nLevel)] : 0;
    };
    // Points below the level's threshold count from the highest threshold they reach.
    int nLevel = m_stStats.nLevel - 1;
    int nProgress = m_stStats.nPoints1 + m_stStats.nPoints2 - threshold(nLevel);
    // For example, with thresholds [0, 100, 250, 450], level 3 and 200 points: nLevel 2 gives
    // 200-250=-50. One step down gives nLevel 1 and -50+(250-100)=100, so the result is nProgress
    // 100 of an nSpan of 150. The loop stops at level 0 even if progress is still negative, and
    // levels past the vector count as 0.
    while (nProgress < 0 && nLevel >= 1) {
        --nLevel;
        nProgress += threshold(nLevel + 1) - threshold(nLevel);
    }
    const stNumberField kFields[] = {
        {DECODED("nLevel"), m_stStats.nLevel},
        {DECODED("nCount"), m_stStats.nCount},
        {DECODED("nCount2"), m_stStats.nCount2},
        {DECODED("nProgress"), nProgress},
        {DECODED("nSpan"), threshold(nLevel + 1) - threshold(nLevel)},
        {DECODED("nPoints1"), m_stStats.nPoints1},
        {DECODED("nPoints2"), m_stStats.nPoints2},
        {DECODED("nNoReviveCount"), m_stStats.nNoReviveCount},
        {DECODED("nBestRun"), m_stStats.nBestRun},
    };
    return PushNumberTable(L, m_pScript, kFields);
}

int CSurvivor::PushStatistics(lua_State* L)
{
    if (m_pScript == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // nParts is the sum of the two part counts, and nReserved is always 0.
    const stNumberField kFields[] = {
        {DECODED("nLevel"), m_stStats.nLevel},
        {DECODED("nCount"), m_stStats.nCount},
        {DECODED("nCount2"), m_stStats.nCount2},
        {DECODED("nBestRun"), m_stStats.nBestRun},
        {DECODED("nParts"), m_stStats.nPart1 + m_stStats.nPart2},
        {DECODED("nFlag"), m_stStats.nFlag},
        {DECODED("nKeyTimeValue"), m_stStats.nKeyTimeValue},
        {DECODED("nTime2"), m_stStats.nTime2},
        {DECODED("nReserved"), 0},
    };
    return PushNumberTable(L, m_pScript, kFields);
}
