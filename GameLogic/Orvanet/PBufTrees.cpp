#include <algorithm>
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/MiscMessage.h"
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

// Message 29: the player's statuses, offsets from body byte 0.
namespace role_statuses {
constexpr size_t kActorId = 0;     // i32: 0, or an actor other than the player, is not ours
constexpr size_t kBlockKind = 4;   // u8: 1 or 2, else not read on
constexpr size_t kCount = 11;      // u8: status entries; at most kMaxStatusEntries are read
constexpr size_t kEntries = 12;    // kEntrySize bytes each
constexpr size_t kEntrySize = 19;
// In an entry, from its first byte:
constexpr size_t kStatusId = 0;    // i16
constexpr size_t kLevel = 2;       // i16: 0 the status ended, else matched against the levels of g_aTreeStatus
}  // namespace role_statuses

// Message 15, sub-command 45 (misc_msg::kSubCommand): the tree replies,
// offsets from body byte 0; the fields after kKind depend on it.
namespace tree_reply {
constexpr size_t kKind = 1;        // i8: 0 a code, 1 a reward, 2 watered; others ignored
constexpr size_t kRewardKind = 2;  // i8: kind 1, 3 also shows the reward tip, 4 not
constexpr size_t kRewardValue = 3; // i32: kind 1, the reward's value
constexpr size_t kGidLow = 2;      // i32: kind 2, the GID of the character who watered, low word
constexpr size_t kGidHigh = 6;     // i32: kind 2, its high word
constexpr size_t kCode = 2;        // i8: kind 0, the code; the tip's value is it << 8 | kCodeValue
constexpr size_t kCodeValue = 3;   // u32: kind 0
}  // namespace tree_reply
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
    return role_statuses::kEntries + role_statuses::kEntrySize * size_t(i);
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
    const int nActorId = body.I32(role_statuses::kActorId);
    if (nActorId == 0 || m_pActorMgr->GetActor(nActorId) != m_pActorMgr->GetMainActor())
        return 0;
    if (body.U8(role_statuses::kBlockKind) != 1 && body.U8(role_statuses::kBlockKind) != 2)
        return 1;
    for (const auto& [nEntry, nKind] : MatchTreeStatuses(body)) {
        if (nEntry == -1)
            return 0;
        if (m_pGameUI == nullptr)
            continue;
        if (body.I16(EntryAt(nEntry) + role_statuses::kLevel) != 0)
            GainTree(nKind);
        else
            LoseTree(body.I16(EntryAt(nEntry) + role_statuses::kStatusId));
    }
    return 0;
}

vctBufIndexPair CPBufActivities::MatchTreeStatuses(const BodyReader& block) const
{
    vctBufIndexPair pairs;
    const int nCount = std::min<int>(block.U8(role_statuses::kCount), kMaxStatusEntries);
    for (int i = 0; i < nCount; ++i) {
        const int nStatusId = block.I16(EntryAt(i) + role_statuses::kStatusId);
        const int nLevel = block.I16(EntryAt(i) + role_statuses::kLevel);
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
    if (body.Empty() || body.I8(misc_msg::kSubCommand) != 45)
        return 0;
    switch (body.I8(tree_reply::kKind)) {
    case 1: OnTreeReward(body); break;
    case 2:
        if (m_pActorMgr != nullptr)
            if (IActor* pActor = m_pActorMgr->GetActorByGid(body.I32(tree_reply::kGidLow), body.I32(tree_reply::kGidHigh)))
                ShowTreeTip(kTipWatered, reinterpret_cast<intptr_t>(pActor));
        break;
    case 0: {
        // The code byte, sign-extended, above the 32-bit value.
        const uint32_t uValue = uint32_t(int32_t(body.I8(tree_reply::kCode))) << 8 | body.U32(tree_reply::kCodeValue);
        ShowTreeTip(kTipCode, static_cast<int32_t>(uValue));
        break;
    }
    }
    return 1;
}

void CPBufActivities::OnTreeReward(const BodyReader& body)
{
    const int nValue = body.I32(tree_reply::kRewardValue);
    if (m_nTreeKind == -1 || m_pGameUI == nullptr || !HasTreeStatus(kTreeStatus)) {
        m_nTreeValue = nValue;
        return;
    }
    Fire4(17, nValue, 0, m_nTreeKind);
    if (body.I8(tree_reply::kRewardKind) == 3)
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
    // Message 15: ask the server about the tree of the status.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(7)                                   // 0 u8: sub-command 7
        .U16(static_cast<uint16_t>(nStatusId));  // 1 u16: the status
    return req.Send(15) ? 1 : 0;
}
