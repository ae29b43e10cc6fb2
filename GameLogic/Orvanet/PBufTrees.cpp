#include <algorithm>
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "IActorMgr.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

const stTreeStatus g_aTreeStatus[kTreeKinds] = {
    {3182, 4, "神木之萌"},   {3181, 4, "我是天兵"},   {3182, 7, "圣诞神木树"}, {3182, 8, "神木之萌"},
    {3182, 9, "神木之萌"},   {3300, 1, "摇钱幼苗"},   {3300, 2, "经验幼苗"},   {3300, 3, "贡献幼苗"},
    {3300, 4, "祈愿幼苗"},   {3304, 1, "摇钱树"},     {3304, 2, "经验树"},     {3304, 3, "贡献树"},
    {3304, 4, "祈愿树"},
};

namespace {
constexpr int kMaxStatusEntries = 32;
constexpr size_t kEntrySize = 19;
constexpr int kTreeStatus = 3304;
constexpr int kSoldierStatus = 44;  // marker of row 1
constexpr int kTreeMarkStatus = 45;  // marker of every other row

enum TreeTipKind
{
    kTipWatered = 5,
    kTipCode = 6,
    kTipReward = 11,
};

// Rows 5..12 are seedlings and trees; the panel shows the other rows plainly.
bool IsPlainKind(int nKind)
{
    return nKind < 5 || nKind > 12;
}

bool IsTreeKind(int nKind)
{
    return nKind >= 9 && nKind <= 12;
}

size_t EntryAt(int i)
{
    return 12 + kEntrySize * size_t(i);
}
}  // namespace

IStatusList* CPBufActivities::PlayerStatuses()
{
    IActor* pPlayer = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pPlayer ? pPlayer->GetStatusList() : nullptr;
}

bool CPBufActivities::HasTreeStatus(int nStatusId)
{
    IStatusList* pStatuses = PlayerStatuses();
    return pStatuses != nullptr && pStatuses->TestStatus(nStatusId);
}

int CPBufActivities::OnRoleMsg(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    if (PlayerStatuses() == nullptr)
        return 1;
    const BodyReader body = BodyReader::FromEvent(pEvent);
    const int nActorId = body.I32(0);
    if (nActorId == 0 || m_pActorMgr->GetActor(nActorId) != m_pActorMgr->GetMainActor())
        return 0;
    if (body.U8(4) != 1 && body.U8(4) != 2)
        return 1;
    for (const auto& [nEntry, nKind] : MatchTreeStatuses(body)) {
        if (nEntry == -1)
            return 0;
        if (m_pGameUI == nullptr)
            continue;
        if (body.I16(EntryAt(nEntry) + 2) != 0)
            GainTree(nKind);
        else
            LoseTree(body.I16(EntryAt(nEntry)));
    }
    return 0;
}

vctBufIndexPair CPBufActivities::MatchTreeStatuses(const BodyReader& block) const
{
    vctBufIndexPair pairs;
    const int nCount = std::min<int>(block.U8(11), kMaxStatusEntries);
    for (int i = 0; i < nCount; ++i) {
        const int nStatusId = block.I16(EntryAt(i));
        const int nLevel = block.I16(EntryAt(i) + 2);
        for (int nKind = 0; nKind < kTreeKinds; ++nKind) {
            if (g_aTreeStatus[nKind].nStatusId != nStatusId)
                continue;
            if (g_aTreeStatus[nKind].nLevel == nLevel) {
                pairs.emplace_back(i, nKind);
                break;
            }
            if (nLevel == 0) {
                pairs.emplace_back(i, -1);
                break;
            }
        }
    }
    if (pairs.empty())
        pairs.emplace_back(-1, -1);
    return pairs;
}

void CPBufActivities::GainTree(int nKind)
{
    IStatusList* pStatuses = PlayerStatuses();
    if (nKind == 1) {
        pStatuses->AddStatus(kSoldierStatus, 0, 0, 0, 0);
    } else {
        ++m_nTreeCount;
        pStatuses->AddStatus(kTreeMarkStatus, 0, 0, 0, 0);
    }
    m_nTreeKind = nKind;
    if (IsPlainKind(nKind)) {
        Fire4(0, 1, nKind, 0);
    } else if (IsTreeKind(nKind)) {
        ShowTreeTip(nKind, m_nTreeValue);
        Fire4(16, 1, nKind, m_nTreeValue);
    }
}

void CPBufActivities::LoseTree(int nStatusId)
{
    IStatusList* pStatuses = PlayerStatuses();
    const int nKind = m_nTreeKind;
    if (nKind == 1) {
        pStatuses->RemoveStatus(kSoldierStatus);
    } else if (nKind >= 0 && nKind < kTreeKinds) {
        --m_nTreeCount;
        if (m_nTreeCount < 1)
            pStatuses->RemoveStatus(kTreeMarkStatus);
    }
    if (IsPlainKind(nKind)) {
        Fire4(0, 0, nKind, 0);
        m_nTreeKind = -1;
    } else if (IsTreeKind(nKind) && nStatusId == kTreeStatus) {
        m_nTreeValue = 0;
        Fire4(16, 0, nKind, 0);
    }
    if (m_nTreeCount < 1)
        m_nTreeKind = -1;
}

int CPBufActivities::OnMiscMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || body.I8(0) != 45)
        return 0;
    switch (body.I8(1)) {
    case 1: OnTreeReward(body); break;
    case 2:
        if (m_pActorMgr != nullptr)
            if (IActor* pActor = m_pActorMgr->GetActorByGid(body.I32(2), body.I32(6)))
                ShowTreeTip(kTipWatered, reinterpret_cast<intptr_t>(pActor));
        break;
    case 0: {
        // The code byte, sign-extended, above the 32-bit value.
        const uint32_t uValue = uint32_t(int32_t(body.I8(2))) << 8 | body.U32(3);
        ShowTreeTip(kTipCode, static_cast<int32_t>(uValue));
        break;
    }
    }
    return 1;
}

void CPBufActivities::OnTreeReward(const BodyReader& body)
{
    const int nValue = body.I32(3);
    if (m_nTreeKind == -1 || m_pGameUI == nullptr || !HasTreeStatus(kTreeStatus)) {
        m_nTreeValue = nValue;
        return;
    }
    Fire4(17, nValue, 0, m_nTreeKind);
    if (body.I8(2) == 3)
        ShowTreeTip(kTipReward, nValue);
}

void CPBufActivities::ShowTreeTip(int nKind, intptr_t nValue)
{
    if (m_pRemindSystem == nullptr)
        return;
    switch (nKind) {
    case kTipReward:
        if (nValue != 0)
            m_pRemindSystem->ShowTipText(0, 55150, DECODED("你的树结出了果实，获得%d点奖励"), static_cast<int>(nValue));
        else
            m_pRemindSystem->ShowTip(55158, 0);
        break;
    case kTipWatered: {
        IActor* pActor = reinterpret_cast<IActor*>(nValue);
        if (const char* szName = pActor ? pActor->GetName() : nullptr)
            m_pRemindSystem->ShowTipText(0, 55152, DECODED("%s为你的树浇了水"), szName);
        break;
    }
    case kTipCode:
        m_pRemindSystem->ShowTip(55151, 0);
        if ((nValue >> 8 & 0xFF) == 3 && (nValue & 0xFF) == 0)
            m_pRemindSystem->ShowTip(20426, 0);
        break;
    }
}

int CPBufActivities::SendTreeReq(int nStatusId)
{
    IStatusList* pStatuses = PlayerStatuses();
    if (pStatuses == nullptr || pStatuses->FindStatus(nStatusId) == nullptr || m_pLoginMgr == nullptr)
        return 0;
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(7).U16(static_cast<uint16_t>(nStatusId));
    return req.Send(15) ? 1 : 0;
}
