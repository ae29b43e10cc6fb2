// The core's server messages: the routers of the channels it owns and the
// requests it sends itself.
#include "GameLogic/Orvanet/Orvanet.h"

#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IActorMgr.h"
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kTipCustomizedMsgSent = 54143;
constexpr int kTipFamilyBattleNotice = 54147;
constexpr int kFamilyBattleChannel = 28;
constexpr int kFamilyBattleStarted = 1;
constexpr int kFamilyBattleRefused = 13;
constexpr int kAwardQueryId = 4004;
constexpr int kCustomizedMsgSent = 1;
constexpr int kCustomizedMsgArrived = 2;
constexpr size_t kSenderChars = 99;
constexpr int kCustomizedMsgId = 160;
constexpr int kMiscBrickDig = 31;
constexpr int kMiscRechargeLuckyDraw = 47;
constexpr int kMiscPreffle = 51;
constexpr int kCategoryActivity = 4;
constexpr int kCategoryVoteRank = 13;
constexpr int kCategoryOpenStates = 26;
constexpr int kCategoryMutualHelp = 23;
constexpr int kCategoryCounters = 19;
constexpr int kCounterMidAutumn = 1;
constexpr int kActivityAnniversary = 124;
constexpr int kActivityMilkyDating = 32;
constexpr int kCategoryAnniversaryGame = 24;
constexpr int kActivityBrickDig = 136;
constexpr int kActivityColorBall = 122;
constexpr int kActivitySchool = 132;

// Message 160 reply: our customized message was sent, or one arrived; offsets in the body.
namespace customized_reply {
constexpr size_t kResult = 0;      // i16: 0 ok; anything else is the marriage's
constexpr size_t kType = 2;        // u8: 1 sent, 2 arrived; others are the marriage's
constexpr size_t kSender = 11;     // type 2: the sender's name (GBK) up to a zero byte, at most kSenderChars taken
constexpr size_t kValue = 45;      // i32, type 2: the message's value, handed on one higher
constexpr size_t kMessageId = 49;  // i32, type 2: which festival message it is
}  // namespace customized_reply

// Message 50 reply: the family battle's channel; offsets in the body, but
// kRefusalReason counts from kData.
namespace family_battle_msg {
constexpr size_t kResult = 0;   // i16: 0 ok; other replies are dropped
constexpr size_t kChannel = 2;  // u8: kFamilyBattleChannel; other channels are dropped
constexpr size_t kType = 3;     // u8: reply type: 1 the battle started, 13 a refusal; others by kFamilyBattleRoutes
constexpr size_t kData = 4;     // the type's data, what the family battle's handlers are given
constexpr size_t kRefusalReason = 0;  // u8, in the data of type 13: 1..3 have a tip
}  // namespace family_battle_msg

// Message 62 reply: the chaos battlefield's; offsets in the body.
namespace chaos_battle_msg {
constexpr size_t kResult = 0;  // u16: 0 ok; a failed reply carries nothing
}

// Message 41 reply: a point award; offsets in the body.
namespace point_award_msg {
constexpr size_t kQueryId = 3;  // i32: the query it answers; kAwardQueryId is the family battle's
}

int OnPulseTrainMsg(COrvanet& core, const stEvent* pEvent)
{
    core.GetPulseTrain().OnMiscMsg(BodyReader::FromEvent(pEvent));
    return 1;
}

// Message 15 by sub-command; the handler's result is the core's.
using PreffleHandler = int (*)(COrvanet& core, const stEvent* pEvent);
const MessageRoute<PreffleHandler> kPreffleRoutes[] = {
    {kMiscRechargeLuckyDraw, [](COrvanet& core, const stEvent* pEvent) { core.GetRechargeLuckyDraw().OnMiscMsg(BodyReader::FromEvent(pEvent)); return 1; }},
    {CNewYearPray::kMiscCommand, [](COrvanet& core, const stEvent* pEvent) { core.GetNewYearPray().OnMiscMsg(BodyReader::FromEvent(pEvent)); return 1; }},
    {kMiscPreffle, [](COrvanet& core, const stEvent* pEvent) { return core.GetActivityPreview().OnPreffleMessage(pEvent); }},
    {58, OnPulseTrainMsg},
    {56, OnPulseTrainMsg},
    {kMiscBrickDig, [](COrvanet& core, const stEvent* pEvent) { core.GetBrickDig().OnMiscMsg(pEvent); return 0; }},
};

// Message 112 by category, and category 4 by activity id.
using ActivityHandler = void (*)(COrvanet& core, const BodyReader& body);
// Category 19 by its counter kind.
const MessageRoute<ActivityHandler> kCounterRoutes[] = {
    {kCounterMidAutumn, [](COrvanet& core, const BodyReader& body) { core.GetMidAutumn().OnActivityMsg(body); }},
    {CFinancePlan::kCounterReplyKind, [](COrvanet& core, const BodyReader& body) { core.GetFinancePlan().OnCounterMsg(body.From(activity_msg::kCounterKind)); }},
};
const MessageRoute<ActivityHandler> kActivityCategoryRoutes[] = {
    {CCarnival::kCategoryRanking, [](COrvanet& core, const BodyReader& body) { core.GetCarnival().OnActivityMsg(body); }},
    {CNewYearPray::kCategoryRanking, [](COrvanet& core, const BodyReader& body) { core.GetNewYearPray().OnActivityMsg(body); }},
    {kCategoryVoteRank, [](COrvanet& core, const BodyReader& body) { core.GetMarriage().OnActivityMsg(body); }},
    {kCategoryMutualHelp, [](COrvanet& core, const BodyReader& body) { core.GetMutualHelp().OnActivityMsg(body); }},
    {kCategoryCounters, [](COrvanet& core, const BodyReader& body) {
         if (const auto* pRoute = FindMessageRoute(kCounterRoutes, body.U8(activity_msg::kCounterKind)))
             pRoute->pfn(core, body);
     }},
    {kCategoryOpenStates, [](COrvanet& core, const BodyReader& body) { core.GetBrickDig().OnActivityMsg(body); }},
    {kCategoryAnniversaryGame, [](COrvanet& core, const BodyReader& body) { core.GetAnniversaryAct().OnGameMsg(body); }},
};
const MessageRoute<ActivityHandler> kActivityIdRoutes[] = {
    {CNewYearClimb::kActivityId, [](COrvanet& core, const BodyReader& body) { core.GetNewYearClimb().OnClimbInfo(body.From(activity_msg::kData)); }},
    {CSpringAct::kActivityId, [](COrvanet& core, const BodyReader& body) { core.GetSpringAct().OnActivityMsg(body.From(activity_msg::kData)); }},
    {kActivityColorBall, [](COrvanet& core, const BodyReader& body) { core.GetColorBall().OnActivityMsg(body); }},
    {kActivitySchool, [](COrvanet& core, const BodyReader& body) { core.GetSchoolActivity().OnActivityMsg(body); }},
    {CCarnival::kActivityId, [](COrvanet& core, const BodyReader& body) { core.GetCarnival().OnActivityMsg(body); }},
    {kActivityAnniversary, [](COrvanet& core, const BodyReader& body) { core.GetAnniversaryAct().OnActivityMsg(body); }},
    {kActivityMilkyDating, [](COrvanet& core, const BodyReader& body) { core.GetMilkyDating().OnActivityMsg(body); }},
    {kActivityBrickDig, [](COrvanet& core, const BodyReader& body) { core.GetBrickDig().OnActivityMsg(body); }},
    {CKoiShare::kActivityId, [](COrvanet& core, const BodyReader& body) { core.GetKoiShare().OnActivityMsg(body); }},
};

// Message 50 by reply type; the family battle's handler of each.
using FamilyBattleHandler = void (CFamilyBattle::*)(const BodyReader& payload);
const MessageRoute<FamilyBattleHandler> kFamilyBattleRoutes[] = {
    {3, &CFamilyBattle::OnRoleList},
    {4, &CFamilyBattle::OnInvitation},
    {8, &CFamilyBattle::OnRankList},
    {9, &CFamilyBattle::OnSettlement},
    {11, &CFamilyBattle::OnHistoryInfo},
    {12, &CFamilyBattle::OnHistoryList},
    {14, &CFamilyBattle::OnOtherHistory},
    {15, &CFamilyBattle::OnBattleNotice},
};

// Message 32: system tips of kind 27 by tip id, each member given the body
// from its offset; the carnival then sees every one of them.
constexpr int kSystemTipKind = 27;
namespace system_tip {
constexpr size_t kKind = 0;     // u16, body byte 0: kSystemTipKind for a routed tip; other kinds are dropped
constexpr size_t kRecord = 47;  // kind 27: the tip record (system_tip_record); the fairy call's tips get its text
}  // namespace system_tip
struct SystemTipRoute
{
    int nTipId;
    size_t nOffset;
    void (*pfn)(COrvanet& core, const BodyReader& body);
};
void ToFinancePlan(COrvanet& core, const BodyReader& tip)
{
    core.GetFinancePlan().OnSystemTip(tip);
}
const SystemTipRoute kSystemTipRoutes[] = {
    {CFinancePlan::kTipPurchase, system_tip::kRecord, ToFinancePlan},
    {CFinancePlan::kTipPurchaseOther, system_tip::kRecord, ToFinancePlan},
    {CFairyCall::kTipCallResult, system_tip::kRecord + system_tip_record::kText, [](COrvanet& core, const BodyReader& text) { core.GetFairyCall().OnCallResult(text); }},
    {CFairyCall::kTipBroadcast, system_tip::kRecord + system_tip_record::kText, [](COrvanet& core, const BodyReader& text) { core.GetFairyCall().OnBroadcastTip(text); }},
    {0, 0, nullptr},
};
}  // namespace

// Message 15: the sub-command byte tells whose reply it is; anything else
// is left to later rows.
int COrvanet::OnPreffleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const auto* pRoute = FindMessageRoute(kPreffleRoutes, body.U8(misc_msg::kSubCommand));
    return pRoute ? pRoute->pfn(*this, pEvent) : 0;
}

// Message 112: replies go by category (and, for category 4, by activity id)
// to the component that owns them; the result code is theirs to read.
// Every other category belongs to the activity object.
int COrvanet::OnActivityMsg(const stEvent* pEvent)
{
    if (m_pGameUI == nullptr)
        return 1;
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 1;
    const int nCategory = body.U8(activity_msg::kCategory);
    const auto* pRoute = nCategory == kCategoryActivity
                             ? FindMessageRoute(kActivityIdRoutes, body.U16(activity_msg::kActivityId))
                             : FindMessageRoute(kActivityCategoryRoutes, nCategory);
    if (pRoute != nullptr)
        pRoute->pfn(*this, body);
    else if (nCategory != kCategoryActivity && m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnActivityMsg(body);
    return 0;
}

int COrvanet::OnSystemTipMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.U16(system_tip::kKind) != kSystemTipKind)
        return 0;
    const int nTipId = body.I32(system_tip::kRecord + system_tip_record::kTipId);
    for (const SystemTipRoute* pRoute = kSystemTipRoutes; pRoute->pfn != nullptr; ++pRoute)
        if (pRoute->nTipId == nTipId)
            pRoute->pfn(*this, body.From(pRoute->nOffset));
    m_Carnival.OnSystemTip(body.From(system_tip::kRecord));
    return 0;
}

// Message 160: the reply to our customized message, or a festival message
// from another player (type 2); every other reply (blessings among them)
// goes to the marriage.
int COrvanet::OnCustomizedMsgReply(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || m_pRemindSystem == nullptr)
        return 0;
    using namespace customized_reply;
    if (body.I16(kResult) == 0 && body.U8(kType) == kCustomizedMsgSent) {
        m_pRemindSystem->ShowTip(kTipCustomizedMsgSent, 0);
        PlaySentEffectOnMainActor();
    } else if (body.I16(kResult) == 0 && body.U8(kType) == kCustomizedMsgArrived) {
        char szSender[kSenderChars + 1];
        body.CopyText(kSender, body.Size(), szSender, sizeof(szSender));
        if (m_pPWorldActivity != nullptr)
            m_pPWorldActivity->OnFestivalMessage(body.I32(kMessageId), ClampToInt(int64_t{body.I32(kValue)} + 1),
                                                 szSender);
    } else {
        m_Marriage.OnMarriageNotify(body);
    }
    return 0;
}

// The handle is not kept: the effect ends by itself.
void COrvanet::PlaySentEffectOnMainActor()
{
    if (m_pEffectMgr == nullptr || m_pEffectBinder == nullptr || m_pActorMgr == nullptr)
        return;
    IActor* pActor = m_pActorMgr->GetMainActor();
    if (pActor == nullptr)
        return;
    // Made only where it can play: an effect never played is never released.
    ISceneObjectId* pSceneObject = SceneObjectIdOf(pActor->GetSceneObject());
    if (pSceneObject == nullptr)
        return;
    IEffect* pEffect = m_pEffectMgr->CreateEffect(DECODED("TX60_31160.eff"), 0, -1, 0, 0.0f, 100);
    if (pEffect == nullptr)
        return;
    m_pEffectBinder->PlayOnSceneObject(pEffect, pSceneObject->GetSceneObjectId(), 3, 0, 0, 0);
}

// Message 62: the chaos battlefield's replies; a failed one carries nothing for it.
int COrvanet::OnChaosBattleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!body.Empty() && body.U16(chaos_battle_msg::kResult) == 0)
        m_ChaosBattle.OnBattleMessage(body);
    return 0;
}

// Message 50: family-battle replies. The core shows the plain notices
// itself; the lists, records and settlements belong to the family battle.
int COrvanet::OnFamilyBattleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    using namespace family_battle_msg;
    if (body.Empty() || body.I16(kResult) != 0 || body.U8(kChannel) != kFamilyBattleChannel)
        return 0;
    const int nType = body.U8(kType);
    const BodyReader payload = body.From(kData);
    if (nType == kFamilyBattleStarted || nType == kFamilyBattleRefused) {
        ShowFamilyBattleNotice(nType, payload.U8(kRefusalReason));
        return 0;
    }
    if (const auto* pRoute = FindMessageRoute(kFamilyBattleRoutes, nType))
        (m_FamilyBattle.*pRoute->pfn)(payload);
    return 0;
}

// Refusals 1 to 3 have a tip each; other reasons none.
void COrvanet::ShowFamilyBattleNotice(int nType, int nReason)
{
    if (m_pRemindSystem == nullptr)
        return;
    if (nType == kFamilyBattleStarted)
        m_pRemindSystem->ShowTip(kTipFamilyBattleNotice, 0);
    else if (nReason >= 1 && nReason <= 3)
        m_pRemindSystem->ShowTip(kTipFamilyBattleNotice + nReason, 0);
}

// Message 41: the answer to the family battle's award query carries its id.
int COrvanet::OnPointAwardMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (pEvent == nullptr || pEvent->nParam1 == 0 || body.I32(point_award_msg::kQueryId) != kAwardQueryId)
        return 0;
    return m_FamilyBattle.OnPointAward(body);
}

bool COrvanet::SendShortRequest(int nMsgId, std::initializer_list<uint8_t> body)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    for (uint8_t uByte : body)
        req.U8(uByte);
    return req.Send(nMsgId);
}

// Message 160: a customized (festival) message to another player.
bool COrvanet::SendCustomizedMessage(int64_t nTargetGid, int nMessageNo)
{
    if (m_pItemLogic == nullptr)
        return false;
    int nFirst = 0;
    int nSecond = 0;
    m_pItemLogic->GetMessageValues(&nFirst, &nSecond);
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(1)                               // 0 u8: 1
        .I64(nTargetGid)                    // 1 i64: the target's GID, low half first
        .U8(static_cast<uint8_t>(nFirst))   // 9 u8: the player's first message value
        .U8(0)                              // 10 u8: 0
        .U8(static_cast<uint8_t>(nSecond))  // 11 u8: the player's second message value
        .U8(1)                              // 12 u8: 1
        .I32(nMessageNo);                   // 13 i32: the message number the script chose
    return req.Send(kCustomizedMsgId);
}
