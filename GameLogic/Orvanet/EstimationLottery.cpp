// The dice lottery: the roll state of the six cells, the spin of the wheel,
// starting and stopping a roll, and the chests the server fills.
#include "GameLogic/Orvanet/Estimation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kMsgPWorld = 43;
constexpr int kRollRequest = 7;
constexpr int kRollStart = 1;
constexpr int kRollStop = 2;
constexpr int kSendKindComponent = 6;
constexpr int kPaidRow = 2;
constexpr int kTipNoMoney = 21391;
constexpr int kUIEventRollOver = 202;
constexpr int kUIEventHideAppendReward = 400;
constexpr int kStateIdle = 1;
constexpr int kStateStarted = 2;
constexpr int kStateSpinning = 4;
constexpr int kStateStopped = 5;
constexpr int kShakeMs = 800;
constexpr int kSpinMs = 3000;
constexpr int kStopAfterMs = 1800;

// Message 43 type 10: a chest's eight items; offsets in the body.
namespace chest_items {
constexpr size_t kChestKey = 3;  // u8: 0 the free row's chest, else the paid row's
constexpr size_t kItems = 4;     // eight item records of 257 bytes (chest_item_record, RewardChest.cpp)
}  // namespace chest_items

// Message 43 type 11: the item a roll won, for the chest of the last roll; offsets in the body.
namespace won_item {
constexpr size_t kTemplateId = 3;  // i32: item template id
constexpr size_t kItemId = 7;      // i64: item id, low half first; -1 draws any item of the template
}  // namespace won_item
// UI event 400 carries no arguments: its text is empty.
const char* const kNoArguments = "";

// The key of the running roll's chest: 0 row 1, 1 row 2, -1 before the first
// roll. It outlives the screen object, as the server's answers may.
int s_nRollKey = -1;
// One wheel serves every cell; only one cell spins at a time.
float s_fWheelAngle = 0.0f;
int s_nWheelSteps[5] = {};

void ClearWheelSteps()
{
    std::fill(std::begin(s_nWheelSteps), std::end(s_nWheelSteps), 0);
}

float ReduceAngle(double dAngle)
{
    while (dAngle > 360.0)
        dAngle -= 360.0;
    return static_cast<float>(dAngle);
}

// The share of a slowing step that brings the wheel back toward rest.
double SlowingShare(float fTarget, int nDistance)
{
    return fTarget > 0.05f ? fTarget / static_cast<double>(nDistance) : 0.0;
}

int DistanceOrOne(int nA, int nB)
{
    const int nDistance = std::abs(nA - nB);
    return nDistance == 0 ? 1 : nDistance;
}

// The wheel between 1800 and 3000 ms: it runs on, then slows step by step
// toward rest, and stands at 0 for the last 200 ms.
void SlowDownWheel(int e)
{
    int& c1 = s_nWheelSteps[0];
    int& c2 = s_nWheelSteps[1];
    int& c3 = s_nWheelSteps[2];
    int& c4 = s_nWheelSteps[3];
    int& c5 = s_nWheelSteps[4];
    double dAdd = 0.0;
    if (e <= 2000) {
        ++c1;
        dAdd = 0.25;
    } else if (e <= 2200) {
        const int d = DistanceOrOne(c1, c2);
        const float t = ReduceAngle(d * 0.2 + s_fWheelAngle + c1 * 0.16);
        ++c2;
        dAdd = 0.2 - SlowingShare(t, d);
    } else if (e <= 2400) {
        const int d = DistanceOrOne((c1 + c2) / 2, c3);
        const float t = ReduceAngle(d * 0.1 + s_fWheelAngle + (c1 + c2) * 0.06 / 2);
        ++c3;
        dAdd = 0.1 - SlowingShare(t, d);
    } else if (e <= 2600) {
        const int d = DistanceOrOne((c1 + c2 + c3) / 3, c4);
        const float t = ReduceAngle(d * 0.05 + s_fWheelAngle + (c1 + c2 + c3) * 0.01 / 3);
        ++c4;
        dAdd = 0.05 - SlowingShare(t, d);
    } else if (e <= 2800) {
        const int d = DistanceOrOne((c1 + c2 + c3 + c4) / 4, c5);
        const float t = ReduceAngle(d * 0.01 + s_fWheelAngle);
        ++c5;
        dAdd = 0.01 - SlowingShare(t, d);
    } else {
        s_fWheelAngle = 0.0f;
        ClearWheelSteps();
        return;
    }
    s_fWheelAngle = static_cast<float>(s_fWheelAngle + dAdd);
}
}  // namespace

void CEstimation::ResetLotteryState()
{
    s_nRollKey = -1;
    s_fWheelAngle = 0.0f;
    ClearWheelSteps();
}

int CEstimation::GetPhaseLength(int nState)
{
    if (nState == kStateStarted)
        return kShakeMs;
    return nState == kStateSpinning ? kSpinMs : nState;
}

CEstimation::stRollSlot* CEstimation::FindSlot(int nRow, int nCol)
{
    auto it = std::find_if(m_RollSlots.begin(), m_RollSlots.end(),
                           [&](const stRollSlot& slot) { return slot.nRow == nRow && slot.nCol == nCol; });
    return it != m_RollSlots.end() ? &*it : nullptr;
}

const CEstimation::stRollSlot* CEstimation::FindSlot(int nRow, int nCol) const
{
    return const_cast<CEstimation*>(this)->FindSlot(nRow, nCol);
}

void CEstimation::SetSlotState(int nRow, int nCol, int nState)
{
    if (stRollSlot* pSlot = FindSlot(nRow, nCol)) {
        pSlot->nState = nState;
        return;
    }
    stRollSlot slot;
    slot.nRow = nRow;
    slot.nCol = nCol;
    slot.nState = nState;
    m_RollSlots.push_back(slot);
}

void CEstimation::RestartSlotClock(int nRow, int nCol, uint32_t uTick)
{
    if (stRollSlot* pSlot = FindSlot(nRow, nCol)) {
        pSlot->uLastTick = uTick;
        pSlot->nElapsedMs = 0;
    }
}

// The tick count wraps; a cell left running for weeks stops counting.
void CEstimation::AdvanceSlotClock(int nRow, int nCol, uint32_t uTick)
{
    stRollSlot* pSlot = FindSlot(nRow, nCol);
    if (pSlot == nullptr)
        return;
    const int64_t nElapsed = int64_t{pSlot->nElapsedMs} + static_cast<uint32_t>(uTick - pSlot->uLastTick);
    pSlot->nElapsedMs = static_cast<int>(std::min<int64_t>(nElapsed, INT_MAX));
    pSlot->uLastTick = uTick;
}

int CEstimation::GetSlotElapsed(int nRow, int nCol) const
{
    const stRollSlot* pSlot = FindSlot(nRow, nCol);
    return pSlot ? pSlot->nElapsedMs : 0;
}

// A row-1 stop goes out 1800 ms into the spin; the call that ends the spin
// answers idle once, and the next one reports the result.
int CEstimation::GetSlotState(int nRow, int nCol)
{
    stRollSlot* pSlot = FindSlot(nRow, nCol);
    if (pSlot == nullptr)
        return kStateIdle;
    if (pSlot->nState == kStateSpinning && pSlot->nElapsedMs >= kStopAfterMs && !pSlot->bStopSent) {
        pSlot->bStopSent = true;
        SendRollRequest(kRollStop);
    }
    if (pSlot->nState == kStateStopped && pSlot->nElapsedMs <= kSpinMs)
        return kStateSpinning;
    if (pSlot->nState != kStateSpinning || pSlot->nElapsedMs <= kSpinMs) {
        if (pSlot->nState == kStateStopped && pSlot->nElapsedMs > kSpinMs && !pSlot->bResultReported) {
            pSlot->bResultReported = true;
            FireUIEvent(m_pGameUI, kUIEventRollOver, DECODED("%d,%d"), nRow, nCol);
        }
        return pSlot->nState;
    }
    pSlot->nState = kStateStopped;
    return kStateIdle;
}

void CEstimation::GetWheelAngle(int nRow, int nCol, bool& bVisible, float& fAngle, int& nTrail)
{
    const int e = GetSlotElapsed(nRow, nCol);
    if (e > kSpinMs) {
        if (GetSlotState(nRow, nCol) == kStateIdle)
            s_fWheelAngle += 0.1f;
        else
            s_fWheelAngle = 0.0f;
        return;
    }
    nTrail = 0;
    if (e <= 600) {
        s_fWheelAngle += e <= 200 ? 0.1f : e <= 400 ? 0.2f : 0.25f;
    } else if (e <= kStopAfterMs) {
        s_fWheelAngle += e <= 1000 ? 0.3f : e <= 1400 ? 0.45f : 0.5f;
        nTrail = 4;
    } else {
        SlowDownWheel(e);
    }
    while (s_fWheelAngle >= 360.0f)
        s_fWheelAngle -= 360.0f;
    bVisible = true;
    fAngle = s_fWheelAngle;
}

void CEstimation::ResetSlots()
{
    m_RollSlots.clear();
    m_Chests.clear();
}

void CEstimation::OnHideAppendReward()
{
    FireUIEvent(m_pGameUI, kUIEventHideAppendReward, "%s", kNoArguments);
    SetSlotState(m_nRollRow, m_nRollCol, kStateSpinning);
    RestartSlotClock(m_nRollRow, m_nRollCol, platform::GetTickCount());
}

// Message 43 type 7: start or stop the roll of the running chest.
void CEstimation::SendRollRequest(int nStep)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kRollRequest)                        // 0 u8: type
        .U8(static_cast<uint8_t>(s_nRollKey))   // 1 u8: chest key, 0 free row, 1 paid row
        .U8(static_cast<uint8_t>(nStep));       // 2 u8: kRollStart or kRollStop
    req.Send(kMsgPWorld);
}

// A cell that shakes or spins takes no new roll; row 2 costs money. A cell
// rolled again starts with its stop and its result still to come.
int CEstimation::StartRoll(int nRow, int nCol)
{
    const int nState = GetSlotState(nRow, nCol);
    if (nState == kStateStarted || nState == kStateSpinning)
        return -1;
    if (nRow == kPaidRow) {
        if (m_pItemLogic == nullptr)
            return -1;
        if (int64_t{m_pItemLogic->GetMoney()} < m_nPaidRollPrice) {
            if (IRemindSystem* pRemind = RemindSystem())
                pRemind->ShowTip(kTipNoMoney, 0);
            return -1;
        }
    }
    m_nRollRow = nRow;
    m_nRollCol = nCol;
    SetSlotState(nRow, nCol, kStateStarted);
    stRollSlot* pSlot = FindSlot(nRow, nCol);
    pSlot->bStopSent = false;
    pSlot->bResultReported = false;
    RestartSlotClock(nRow, nCol, platform::GetTickCount());
    if (m_pLoginMgr != nullptr) {
        s_nRollKey = nRow == kPaidRow ? 1 : 0;
        SendRollRequest(kRollStart);
    }
    return 0;
}

// A row-1 stop waits for the spin (GetSlotState sends it); any other stop is
// handed at once to the second sender, which takes the body from the buffer.
void CEstimation::StopRoll(int nRow, int nCol)
{
    m_nRollRow = nRow;
    m_nRollCol = nCol;
    if (m_pLoginMgr == nullptr)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kRollRequest)                        // 0 u8: type
        .U8(static_cast<uint8_t>(s_nRollKey))   // 1 u8: chest key
        .U8(kRollStop);                         // 2 u8
    if (s_nRollKey != 0) {
        if (req.IsValid() && m_pNetSender != nullptr)
            m_pNetSender->Send(kSendKindComponent, kMsgPWorld, nullptr, 0, 1, -1);
        return;
    }
    SetSlotState(nRow, nCol, kStateSpinning);
    RestartSlotClock(nRow, nCol, platform::GetTickCount());
}

stRewardChest* CEstimation::GetChest(int nKey) const
{
    auto it = m_Chests.find(nKey);
    return it != m_Chests.end() ? it->second.get() : nullptr;
}

// The chest belongs to the cell of the latest roll request.
void CEstimation::OnChestItems(const BodyReader& body)
{
    std::unique_ptr<stRewardChest> pChest(new (std::nothrow) stRewardChest(m_pItemLogic));
    if (pChest == nullptr)
        return;
    pChest->ReadRecords(body, chest_items::kItems);
    pChest->BuildItems();
    pChest->SetCell(m_nRollRow, m_nRollCol);
    m_Chests[body.U8(chest_items::kChestKey) == 0 ? 0 : 1] = std::move(pChest);
}

// Only free rolls of a normal evaluation count against the limit.
void CEstimation::OnWonItem(const BodyReader& body)
{
    stRewardChest* pChest = s_nRollKey != -1 ? GetChest(s_nRollKey) : nullptr;
    if (pChest == nullptr)
        return;
    pChest->SetWonItem(body.I32(won_item::kTemplateId), body.I64(won_item::kItemId));
    pChest->FindWonItem();
    if (s_nRollKey == 0 && !m_bEvalMode1)
        ++m_byFreeRollUsed;
}

IRemindSystem* CEstimation::RemindSystem() const
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    return pCore ? pCore->GetRemindSystem() : nullptr;
}
