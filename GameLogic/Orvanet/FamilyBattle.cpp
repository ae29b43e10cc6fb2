// The family battle's life cycle, its requests and the host objects it reads.
#include "GameLogic/Orvanet/FamilyBattle.h"

#include <algorithm>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "IFamily.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "INetwork.h"
#include "IRemindSystem.h"

namespace {
constexpr int kMsgFamilyBattle = 50;
constexpr int kMsgAwardQuery = 31;
constexpr int kChannel = 28;
constexpr int kBattleMapGroup = 28;
constexpr int kBattleMapIdGroup = 4003;
constexpr int kConfigTable = 69;
constexpr int kAwardContainer = 23;
constexpr int kAwardQueryId = 4004;
constexpr int kEffectKeepMs = 10000;
constexpr int kTipInviteSent = 54146;
constexpr int kIntroText = 52005;
constexpr size_t kOwnValueOffset = 79;  // in the player's own family entry

// Reply 4: an invitation, from the payload.
namespace invitation {
constexpr size_t kInviteId = 0;  // i64: kept in m_llInviteId; 0 enters with request 2, else 5
constexpr size_t kText = 8;      // char[kFamilyNameSize]: shown to the player
constexpr size_t kValue = 40;    // i32: kept in m_nInviteValue
constexpr size_t kFlag = 44;     // u8: kept in m_byInviteFlag
}  // namespace invitation

enum RequestType
{
    kRequestDifficulty = 1,
    kRequestEnter = 2,
    kRequestRoleList = 3,
    kRequestInvite = 4,
    kRequestInvitedEnter = 5,
    kRequestRankList = 8,
    kRequestHistoryInfo = 11,
    kRequestHistoryList = 12,
    kRequestOtherHistory = 14,
};
}  // namespace

CFamilyBattle::CFamilyBattle() = default;
CFamilyBattle::~CFamilyBattle() = default;

// The component lives inside the core, so the core is there whenever it runs.
COrvanet& CFamilyBattle::Core()
{
    return *COrvanet::GetSingletonPtr();
}

void CFamilyBattle::Init()
{
    m_pGameUI = Core().GetGameUI();
    std::memset(m_History, 0, sizeof(m_History));
    std::memset(m_Award, 0, sizeof(m_Award));
    m_AwardItems.clear();
    m_pConfigTable = Core().GetRecordTable(kConfigTable, kConfigRecordSize);
}

// The effect's time adds up from its start to the first sum above the limit.
void CFamilyBattle::Step(int nElapsedMs)
{
    m_nEffectTime += nElapsedMs;
    if (m_nEffectTime <= kEffectKeepMs)
        return;
    RemoveVictoryEffect();
    m_nEffectTime = 0;
}

// The effect goes even when there is no container to empty: nothing else
// would take it off the screen. The king icon and the effect object are ours.
void CFamilyBattle::Release()
{
    if (IItemContainer* pContainer = AwardContainer()) {
        pContainer->Clear();
        m_AwardItems.clear();  // the container held them
    }
    RemoveVictoryEffect();
    if (m_pSettleEffect != nullptr) {
        m_pSettleEffect->Release();
        m_pSettleEffect = nullptr;
    }
    if (m_pKingIcon != nullptr) {
        m_pKingIcon->Release();
        m_pKingIcon = nullptr;
    }
}

void CFamilyBattle::RemoveVictoryEffect()
{
    if (m_nEffectHandle == -1)
        return;
    IEffectMgr* pEffectMgr = Core().GetEffectMgr();
    if (pEffectMgr != nullptr)
        pEffectMgr->RemoveEffect(m_nEffectHandle);
    m_nEffectHandle = -1;
}

IItemContainer* CFamilyBattle::AwardContainer()
{
    IItemLogic* pItemLogic = Core().GetItemLogic();
    IItemSystem* pItemSystem = pItemLogic ? pItemLogic->GetItemSystem() : nullptr;
    return pItemSystem ? pItemSystem->GetContainer(kAwardContainer, 0) : nullptr;
}

void CFamilyBattle::OnShowIntro()
{
    IActorMgr* pActorMgr = Core().GetActorMgr();
    IActor* pMain = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    if (pMain == nullptr || m_pGameUI == nullptr || !IsBattleMap(pMain->GetMapId(), true))
        return;
    FireUIEvent(m_pGameUI, 285, "%d", kIntroText);
}

void CFamilyBattle::ClearHistoryBlock()
{
    std::memset(m_History, 0, sizeof(m_History));
}

void CFamilyBattle::ResetVer()
{
    m_History[0] = 0;
}

bool CFamilyBattle::IsBattleMap(int nValue, bool bMapId)
{
    if (bMapId)
        return nValue / 10000 == kBattleMapIdGroup;
    const int nGroup = nValue != 0 ? nValue : Core().GetCurMapGroup();
    return nGroup == kBattleMapGroup;
}

// The family data object is asked for until the host has one.
IFamilyData* CFamilyBattle::GetFamilyData()
{
    IFamily* pSource = m_pFamilyData == nullptr ? HostFace<IFamily>(Core().GetFamilyBattleSource()) : nullptr;
    if (pSource != nullptr)
        m_pFamilyData = pSource->GetFamilyData();
    return m_pFamilyData;
}

int64_t CFamilyBattle::GetOwnFamilyId()
{
    IFamilyData* pData = GetFamilyData();
    return pData ? pData->GetOwnFamilyId() : 0;
}

int CFamilyBattle::GetFamilyValue()
{
    IFamilyData* pData = GetFamilyData();
    IFamilyMember* pSelf = pData ? pData->GetSelf() : nullptr;
    const void* pRecord = pSelf ? pSelf->GetRecord() : nullptr;
    return pRecord ? BodyReader(pRecord, kOwnValueOffset + 4).I32(kOwnValueOffset) : 0;
}

// Only rows wholly received count, whatever number the server announces.
size_t CFamilyBattle::ReceivedRows(const BodyReader& payload, size_t nRowSize)
{
    const int nAnnounced = payload.I16(kRowCountOffset);
    return nAnnounced > 0 ? std::min(static_cast<size_t>(nAnnounced), payload.EntriesFrom(kRowListOffset, nRowSize)) : 0;
}

// ---- Requests ----

// Every request on message 50 starts with the sub-channel (u16 at 0) and its type (u8 at 2).
void CFamilyBattle::SendTyped(int nType)
{
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel)                     // 0, u16: sub-channel 28
        .U8(static_cast<uint8_t>(nType))  // 2, u8: the request type
        .Send(kMsgFamilyBattle);
}

// Request 1.
void CFamilyBattle::ShowDifficult(int nValue)
{
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel)                      // 0, u16: sub-channel 28
        .U8(kRequestDifficulty)            // 2, u8: request 1
        .U8(static_cast<uint8_t>(nValue))  // 3, u8: the script's value, low 8 bits
        .U8(1)                             // 4, u8: 1
        .Send(kMsgFamilyBattle);
}

// Request 5 with a received invitation's id, else request 2. A stored
// invitation is used once: whatever was sent, it is gone afterwards.
void CFamilyBattle::EnterFamilyBattle()
{
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel);  // 0, u16: sub-channel 28
    if (m_llInviteId != 0)
        req.U8(kRequestInvitedEnter)  // 2, u8: request 5
            .I64(m_llInviteId)        // 3, i64: the invitation's id
            .U8(1)                    // 11, u8: 1
            .I32(m_nInviteValue)      // 12, i32: the invitation's value
            .U8(m_byInviteFlag);      // 16, u8: the invitation's flag
    else
        req.U8(kRequestEnter)         // 2, u8: request 2
            .U8(m_byInviteFlag)       // 3, u8: the invitation's flag, 0 without one
            .I32(m_nInviteValue);     // 4, i32: the invitation's value, 0 without one
    req.Send(kMsgFamilyBattle);
    m_nInviteValue = 0;
    m_llInviteId = 0;
    m_byInviteFlag = 0;
}

void CFamilyBattle::RefreshRoleList()
{
    SendTyped(kRequestRoleList);
}

// Request 4: the invitation block. The block stays as it is after sending.
void CFamilyBattle::SendInvite()
{
    if (m_pInvite == nullptr)
        return;
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel)                                    // 0, u16: sub-channel 28
        .U8(kRequestInvite)                              // 2, u8: request 4
        .I16(static_cast<int16_t>(m_pInvite->nCount));   // 3, i16: the role ids chosen
    for (int64_t nRoleId : m_pInvite->ids)
        req.I64(nRoleId);  // 5 + 8i, i64: role id i, all thirty slots
    req.Send(kMsgFamilyBattle);
    IRemindSystem* pRemind = Core().GetRemindSystem();
    if (pRemind != nullptr)
        pRemind->ShowTip(kTipInviteSent, 0);
}

void CFamilyBattle::AskForRankList()
{
    SendTyped(kRequestRankList);
}

// Request 12.
void CFamilyBattle::AskForHistoryList()
{
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel)             // 0, u16: sub-channel 28
        .U8(kRequestHistoryList)  // 2, u8: request 12
        .U8(m_History[0])         // 3, u8: the version of the history list we hold (its byte 0)
        .Send(kMsgFamilyBattle);
}

void CFamilyBattle::AskForHistoryInfo()
{
    ClearHistoryPanels();
    SendTyped(kRequestHistoryInfo);
}

void CFamilyBattle::AskForOtherHistory(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_RankList.size())
        return;
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U16(kChannel)                                           // 0, u16: sub-channel 28
        .U8(kRequestOtherHistory)                               // 2, u8: request 14
        .I64(m_RankList[static_cast<size_t>(nIndex)].nFamilyId) // 3, i64: the rank-list row's family id
        .Send(kMsgFamilyBattle);
}

// Message 31, the point-award query. The answer comes as message 41 carrying
// the same query id.
void CFamilyBattle::ShowPointAward()
{
    m_bAwardRequested = true;
    Request req(Core().GetLoginMgr(), Request::kClearAll);
    req.U8(100)              // 0, u8: 100
        .U32(0)              // 1, u32: 0
        .U8(41)              // 5, u8: 41
        .U8(30)              // 6, u8: 30
        .I32(kAwardQueryId)  // 7, i32: the query id 4004
        .Send(kMsgAwardQuery);
}

// ---- The invitation received ----

void CFamilyBattle::OnInvitation(const BodyReader& payload)
{
    m_llInviteId = payload.I64(invitation::kInviteId);
    m_nInviteValue = payload.I32(invitation::kValue);
    m_byInviteFlag = payload.U8(invitation::kFlag);
    char szText[kFamilyNameSize + 1];
    payload.CopyText(invitation::kText, kFamilyNameSize, szText, sizeof(szText));
    FireUIEvent(m_pGameUI, 276, "'%s'", szText);
}
