// Personal-world messages of the activity object: the queue that holds them
// until the UI shows the personal world, the result tips, the Diyan and
// Shenlong hall data.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <cstring>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kQueueDrainMs = 1000;

// Message 43 replies by type, with a zero result; offsets in the body, the
// envelope is pworld_msg.

// Type 24: the Diyan base data.
namespace diyan_base {
constexpr size_t kA = 3;   // i16: first Diyan value
constexpr size_t kB = 5;   // i32: second Diyan value
constexpr size_t kC = 9;   // i32: shown only
constexpr size_t kD = 13;  // i32: shown only
}  // namespace diyan_base

// Type 25: the Diyan data.
namespace diyan_data {
constexpr size_t kSerialCount = 3;  // i16: serial count; 2 or more is shown
constexpr size_t kA = 5;            // i16: first Diyan value
constexpr size_t kB = 7;            // i32: second Diyan value
}  // namespace diyan_data

// Type 26: the Shenlong hall gain: five ints and a byte, shown in this order.
namespace shenlong_gain {
constexpr size_t kValues = 3;   // five i32, 4 bytes apart
constexpr size_t kByte = 23;    // i8, shown first
}  // namespace shenlong_gain

enum PWorldType
{
    kTypeWuZiEnter = 14,
    kTypeWuZiState = 16,
    kTypeWuZiStart = 21,
    kTypeDiyanBase = 24,
    kTypeDiyan = 25,
    kTypeShenlong = 26,
};

// Asked every frame while messages wait, so it is decoded once.
const char* ShowingState()
{
    static const char* const s_szState = DECODED("gameui");
    return s_szState;
}

const char* NameFormat()
{
    return DECODED("%s");
}
}  // namespace

void CPWorldActivity::OnPWorldMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return;
    if (IsShowingState()) {
        HandlePWorldMsg(body);
        return;
    }
    // Only what arrived is kept; the rest of the copy stays zero.
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    m_PWorldQueueCap.MakeRoom(m_PWorldQueue, pCore ? pCore->GetKernel() : nullptr, "GameLogic/Orvanet/PWorldActivityMessages", 55);
    PWorldBody& copy = m_PWorldQueue.emplace_back();
    body.Copy(0, copy.data(), copy.size());
}

bool CPWorldActivity::IsShowingState() const
{
    const char* szState = m_pGameUI ? m_pGameUI->GetStateName() : nullptr;
    return szState != nullptr && std::strcmp(szState, ShowingState()) == 0;
}

// Once the UI shows the personal world, the waiting messages are handled a
// second later, all at once and in arrival order.
void CPWorldActivity::DrainQueue(int nElapsedMs)
{
    if (!IsShowingState())
        return;
    s_nQueueDrainMs += nElapsedMs;
    if (s_nQueueDrainMs < kQueueDrainMs)
        return;
    s_nQueueDrainMs = 0;
    std::deque<PWorldBody> waiting;
    waiting.swap(m_PWorldQueue);
    for (const PWorldBody& copy : waiting)
        HandlePWorldMsg(BodyReader(copy.data(), copy.size()));
}

void CPWorldActivity::HandlePWorldMsg(const BodyReader& body)
{
    const int nResult = body.I16(pworld_msg::kResult);
    if (nResult != 0) {
        ShowPWorldResult(nResult, body);
        return;
    }
    switch (body.U8(pworld_msg::kType)) {
    case kTypeWuZiEnter:
        OnWuZiEnter();
        m_nBattleMs = 0;
        break;
    case kTypeWuZiStart: {
        // The seconds left were counted when the server sent the message.
        const int64_t nDelay =
            m_pSync ? static_cast<int64_t>(ServerSeconds(m_pSync)) - body.I32(wuzi_start::kSentAt) : 0;
        m_nBattleMs = 0;
        OnWuZiStart(body, ClampToInt(body.I32(wuzi_start::kSecondsLeft) - nDelay));
        break;
    }
    case kTypeWuZiState:
        OnWuZiState(body);
        break;
    case kTypeDiyan:
        OnDiyanData(body);
        break;
    case kTypeDiyanBase:
        OnDiyanBaseData(body);
        break;
    case kTypeShenlong:
        OnShenlongGain(body);
        break;
    default:
        break;
    }
}

// The name the failure carries goes into the tip; an entry refused without
// one names the player.
void CPWorldActivity::ShowPWorldResult(int nResult, const BodyReader& body)
{
    if (m_pRemindSystem == nullptr)
        return;
    char szName[kPWorldBodySize];
    body.CopyText(pworld_msg::kFailedName, kPWorldBodySize - pworld_msg::kFailedName, szName, sizeof(szName));
    const bool bEntryRefused = nResult == 21380 || nResult == 21328 || nResult == 21396;
    if (bEntryRefused && body.U8(pworld_msg::kType) == kTypeWuZiEnter) {
        const char* szShown = szName;
        IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
        if (szName[0] == '\0' && pMain != nullptr && pMain->GetName() != nullptr)
            szShown = pMain->GetName();
        m_pRemindSystem->ShowTipText(0, nResult, NameFormat(), szShown);
    } else if (nResult == 21414) {
        if (szName[0] != '\0')
            m_pRemindSystem->ShowTipText(0, nResult, NameFormat(), szName);
    } else if (nResult != 21242) {
        m_pRemindSystem->ShowTip(nResult, 0);
    }
}

void CPWorldActivity::OnDiyanBaseData(const BodyReader& body)
{
    m_nDiyanA = body.I16(diyan_base::kA);
    m_nDiyanB = body.I32(diyan_base::kB);
    FireUIEvent(m_pGameUI, 466, "%d,%d,%d,%d", m_nDiyanA, m_nDiyanB, body.I32(diyan_base::kC),
                body.I32(diyan_base::kD));
}

void CPWorldActivity::OnDiyanData(const BodyReader& body)
{
    const int nSerial = body.I16(diyan_data::kSerialCount);
    m_nDiyanA = body.I16(diyan_data::kA);
    m_nDiyanB = body.I32(diyan_data::kB);
    FireUIEvent(m_pGameUI, 465, "%d,%d,%d", nSerial, m_nDiyanA, m_nDiyanB);
    LoadDigitSets();
    m_bDiyanActive = true;
    if (nSerial >= 2) {
        StartSerial(m_SerialA, nSerial, 375);
        if (COrvanet* pCore = COrvanet::GetSingletonPtr())
            pCore->PostEvent(4300, 7, 0, 0, 0, 0);
    } else {
        m_SerialA.nCount = 0;
    }
}

void CPWorldActivity::OnShenlongGain(const BodyReader& body)
{
    using namespace shenlong_gain;
    FireUIEvent(m_pGameUI, 495, "%d,%lld,%d,%d,%d,%d,%d", body.I8(kByte), static_cast<long long>(m_nGroupExperience),
                body.I32(kValues), body.I32(kValues + 4), body.I32(kValues + 8), body.I32(kValues + 12),
                body.I32(kValues + 16));
}
