#include "GameLogic/Orvanet/SpringAct.h"

#include <vector>
#include "GameLogic/Orvanet/AlarmFile.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IFileSystem.h"

namespace {
const char kRecordsPath[] = "./Config/Original/SpringAct.dat";
const char kRecordsMagic[] = "Zk7Spring";
constexpr int kRecordsVersion = 2;
constexpr int kRecordSize = 16;
constexpr uint32_t kFreshSeconds = 1800;
constexpr int kStateEvent = 612;
constexpr int kValueTable = 73;
constexpr int32_t kBaseKey = 3248;
constexpr int32_t kLevelFactorKey = 3242;
constexpr size_t kTableIntsOffset = 8;
constexpr size_t kValueRecordSize = kTableIntsOffset + 4 * 150;
constexpr int kLevelAttr = 103;

// Message 112, category 4, activity 117 reply, from activity_msg::kData (byte 5;
// no operation byte). Its result is not looked at.
namespace spring_reply {
constexpr size_t kState = 0;  // i8: the state; not 0 is shown (above 0 also on later gains); 1..150 pick the base value
}  // namespace spring_reply

// The 150 ints of a table-73 record from its byte 8; false without the record.
bool ReadTableInts(IDataTable* pTable, int32_t nKey, int (&values)[150])
{
    const void* pRecord = pTable->Find(&nKey, sizeof(nKey));
    if (pRecord == nullptr)
        return false;
    const BodyReader record(pRecord, kValueRecordSize);
    for (size_t i = 0; i < 150; ++i)
        values[i] = record.I32(kTableIntsOffset + 4 * i);
    return true;
}
}  // namespace

CSpringAct::CSpringAct() = default;

CSpringAct::~CSpringAct()
{
    SaveRecords();
}

void CSpringAct::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pFileSystem = pCore->GetFileSystem();
    m_pSync = pCore->GetSync();
    if (IDataTable* pTable = pCore->GetRecordTable(kValueTable, kValueRecordSize))
        ReadTableInts(pTable, kBaseKey, m_Base);
}

// The total is the character's own: another character starts again from 0.
void CSpringAct::OnRoleDataReady()
{
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    const int64_t nGid = pActor ? pActor->GetGid() : 0;
    if (nGid != m_Current.nGid)
        m_Current.nTotal = 0;
    m_Current.nGid = nGid;
}

// The reply's result is not looked at; only its state counts.
void CSpringAct::OnActivityMsg(const BodyReader& payload)
{
    m_nState = payload.I8(spring_reply::kState);
    if (m_nState == 0)
        return;
    RefreshValue();
    FireState();
}

void CSpringAct::OnExpGain(int nValue)
{
    if (!m_bActive)
        return;
    m_Current.nTotal += nValue;
    if (m_nState > 0)
        FireState();
}

void CSpringAct::OnEnterMap(int nMapId)
{
    if (!IsActivityMap(nMapId)) {
        if (m_bActive)
            LeaveActivity();
        return;
    }
    m_bActive = true;
    m_Current.nTime = ServerSeconds(m_pSync);
    LoadRecords();
    RefreshValue();
    if (m_nState > 0)
        FireState();
}

void CSpringAct::OnLeaveMap(int nMapId)
{
    if (IsActivityMap(nMapId))
        LeaveActivity();
}

// Off the activity map a later unload writes no file.
void CSpringAct::LeaveActivity()
{
    FireUIEvent(m_pGameUI, kStateEvent, "%d", 0);
    COrvanet::GetSingletonPtr()->ResetPWorldTimer();
    m_bActive = false;
}

void CSpringAct::FireState()
{
    FireUIEvent(m_pGameUI, kStateEvent, "%d,%d,%d,%d", 1, m_nState, m_nValue, m_Current.nTotal);
}

// A state or level beyond the table's 150 entries has no entry: the value
// stays, the factor is 1.
void CSpringAct::RefreshValue()
{
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kValueTable, kValueRecordSize);
    if (pTable == nullptr)
        return;
    int nFactor = 1;
    int levelFactors[kTableInts] = {};
    if (ReadTableInts(pTable, kLevelFactorKey, levelFactors)) {
        IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
        IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
        const int nLevel = pActor ? pActor->GetAttr(kLevelAttr, 0) : 0;
        if (nLevel > 0 && nLevel <= kTableInts)
            nFactor = levelFactors[nLevel - 1];
    }
    if (m_nState > 0 && m_nState <= kTableInts)
        m_nValue = m_Base[m_nState - 1] * nFactor;
}

// A time stamp in the future is never fresh: the difference wraps past the limit.
bool CSpringAct::IsFresh(const stSpringRecord& record, int32_t nNow)
{
    const uint32_t uAge = static_cast<uint32_t>(nNow) - static_cast<uint32_t>(record.nTime);
    return uAge >= 1 && uAge < kFreshSeconds;
}

void CSpringAct::LoadRecords()
{
    ReadStateFile(m_pFileSystem, kRecordsPath, [this](IFileStream* pStream) { ReadRecords(pStream); });
}

// The file's last fresh record of the character is taken up, but only into
// an empty total: a total gained since the last save is newer than the file.
void CSpringAct::ReadRecords(IFileStream* pStream)
{
    const int32_t nNow = ServerSeconds(m_pSync);
    const bool bTakeUp = m_Current.nTotal == 0;
    ReadFileRecords<kRecordSize>(pStream, kRecordsMagic, sizeof(kRecordsMagic), kRecordsVersion, [&](const uint8_t* pBytes) {
        const BodyReader field(pBytes, kRecordSize);
        stSpringRecord record;
        record.nGid = field.I64(0);
        record.nTotal = field.I32(8);
        record.nTime = field.I32(12);
        if (!IsFresh(record, nNow))
            return;
        m_Records.push_back(record);
        if (bTakeUp && record.nGid == m_Current.nGid)
            m_Current = record;
    });
}

// Only an unload on the activity map with something gained leaves a file;
// records that are no longer fresh are dropped on the way.
void CSpringAct::SaveRecords()
{
    if (!m_bActive || m_Current.nTotal <= 0)
        return;
    m_Records.push_back(m_Current);
    const int32_t nNow = ServerSeconds(m_pSync);
    std::vector<uint8_t> records;
    int nFresh = 0;
    for (const stSpringRecord& record : m_Records) {
        if (!IsFresh(record, nNow))
            continue;
        AppendFileInt(records, static_cast<int32_t>(record.nGid));
        AppendFileInt(records, static_cast<int32_t>(static_cast<uint64_t>(record.nGid) >> 32));
        AppendFileInt(records, record.nTotal);
        AppendFileInt(records, record.nTime);
        ++nFresh;
    }
    std::vector<uint8_t> image;
    AppendFileHeader(image, kRecordsMagic, sizeof(kRecordsMagic), kRecordsVersion, nFresh);
    AppendFileBytes(image, records.data(), records.size());
    WriteFileReplacing(m_pFileSystem, kRecordsPath, image);
}
