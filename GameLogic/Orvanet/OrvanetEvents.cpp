// The core's event map and the handlers of its host events.
#include "GameLogic/Orvanet/Orvanet.h"

#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "IActorMgr.h"
#include "IClock.h"
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IResourceMgr.h"
#include "IZephTalkSystem.h"
#include "StringDecoder.h"

// The rows keep the order in which the host's events must reach the core.
// Members add their rows at their places in this order.
BEGIN_EVENT_MAP(COrvanet)
    EVENT_ROW(kEvtCatLifeCycle, kEvtLifeInit, OnInit)
    EVENT_ROW(kEvtCatLifeCycle, kEvtLifeRelease, OnRelease)
    EVENT_ROW(kEvtCatServerMsg, 43, OnPWorldMsg)
    EVENT_ROW(kEvtCatServerMsg, 15, OnPreffleMsg)
    EVENT_ROW(3100, 2, OnPWorldValueChoice)
    EVENT_ROW(3200, 4, OnPWorldModeChoice)
    EVENT_ROW(4300, 2, OnOpenPWorldSetting)
    EVENT_ROW(4300, 3, OnPWorldGradeChoice)
    EVENT_ROW(4300, 8, OnPWorldRewardChoice)
    EVENT_ROW(kEvtCatMap, kEvtMapEnter, OnEnterMap)
    EVENT_ROW(kEvtCatMap, kEvtMapLeave, OnLeaveMap)
    EVENT_ROW(2600, 1142, OnActorEffectStart)
    EVENT_ROW(4300, 5, OnPWorldKeyEvent)
    EVENT_ROW(kEvtCatServerMsg, 16, OnActorCellMsg)
    EVENT_ROW(5400, 2, OnHostStateEvent)
    EVENT_ROW(5400, 4, OnHideAppendReward)
    EVENT_ROW(2600, 1144, OnRoleXPEvent)
    EVENT_ROW(3500, 6, OnRefreshEvent)
    EVENT_ROW(kEvtCatServerMsg, 118, OnPWorldTimerMsg)
    EVENT_ROW(kEvtCatServerMsg, 112, OnActivityMsg)
    EVENT_ROW(kEvtCatServerMsg, 160, OnCustomizedMsgReply)
    EVENT_ROW(kEvtCatServerMsg, 62, OnChaosBattleMsg)
    EVENT_ROW(kEvtCatServerMsg, 50, OnFamilyBattleMsg)
    EVENT_ROW(kEvtCatServerMsg, 41, OnPointAwardMsg)
    EVENT_ROW(4900, 5, OnFamilyHistoryReset)
    EVENT_ROW(3100, 9, OnCommandEvent)
    EVENT_ROW(kEvtCatServerMsg, 124, OnMarriageMsg)
    EVENT_ROW(3300, 17, OnMarriageUICommand)
    EVENT_ROW(5900, 2, OnNpcFunctionEvent)
    EVENT_ROW(3100, 21, OnShareEvent)
    EVENT_ROW(5700, 5705, OnIgnoredEvent)
    EVENT_ROW(3900, 3, OnProgressEvent)
    EVENT_ROW(kEvtCatServerMsg, 117, OnLuckyDrawMsg)
    EVENT_ROW(2600, 1815, OnFirstDayOpenCheck)
    EVENT_ROW(4300, 9, OnFirstDaySelectPrize)
    EVENT_ROW(kEvtCatServerMsg, 27, OnHeroTeamMsg)
    EVENT_ROW(kEvtCatServerMsg, 52, OnQuizMsg)
    EVENT_ROW(kEvtCatServerMsg, 19, OnStageMsg)
    EVENT_ROW(3500, 101, OnStageEvent)
    EVENT_ROW(kEvtCatServerMsg, 49, OnPVPMsg)
    EVENT_ROW(kEvtCatServerMsg, 3, OnRoleDataMsg)
    EVENT_ROW(2600, 1818, OnActorStatusEventB)
    EVENT_ROW(2600, 1816, OnActorStatusEventA)
    EVENT_ROW(kEvtCatServerMsg, 32, OnSystemTipMsg)
    EVENT_ROW(3300, 5, OnRefineItemQuery)
    EVENT_ROW(3300, 12, OnItemCountChanged)
    EVENT_ROW(kEvtCatServerMsg, 8, OnItemGainMsg)
    EVENT_ROW(2900, 21, OnQueryAllEvent)
    EVENT_ROW(kEvtCatServerMsg, 2709, OnKovirraMsg)
    EVENT_ROW(3300, 20, OnUnusedEvent)
END_EVENT_MAP()

namespace {
constexpr int kMsgPWorld = 43;
constexpr int kMsgActivity = 112;
constexpr int kMapGroupNoPWorldQuery = 4012;
constexpr int kPlayerLevelAttr = 103;
constexpr int kActorKindMonster = 5;
constexpr size_t kTemplateEffectFlag = 156;
constexpr int kProgressEvent = 31593;

// Message 16: an actor came into view.
constexpr size_t kCellActorId = 0;  // i32, body byte 0: the actor's id

// Message 117: lucky-draw replies, offsets in the body.
namespace lucky_draw_msg {
constexpr size_t kType = 2;  // u8: 5 a first-day prize, 6 a climb roll; others are not read
constexpr size_t kData = 3;  // the type's data: type 6 is handed on from here, type 5 whole
}  // namespace lucky_draw_msg

bool IsHostStateForEstimation(const stEvent* pEvent)
{
    return pEvent != nullptr && pEvent->nParam1 == 6 && pEvent->nParam2 == 1;
}
}  // namespace

// Message 43 type 1 with the value chosen.
int COrvanet::OnPWorldValueChoice(const stEvent* pEvent)
{
    if (pEvent == nullptr || pEvent->nParam1 != 6 || pEvent->nParam2 != 0)
        return 0;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(1)                                           // 0 u8: type
        .I16(static_cast<int16_t>(pEvent->nParam3));    // 1 i16: the value (p3)
    return req.Send(kMsgPWorld) ? 1 : 0;
}

// Message 43 type 1 or 2 with the value chosen. Byte 0 stays 0 for other
// modes; the server still wants the message.
int COrvanet::OnPWorldModeChoice(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    const bool bKnownMode = pEvent->nParam1 == 1 || pEvent->nParam1 == 2;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(bKnownMode ? static_cast<uint8_t>(pEvent->nParam1) : 0)  // 0 u8: type, the mode (p1)
        .I16(static_cast<int16_t>(pEvent->nParam2));                 // 1 i16: the value (p2)
    req.Send(kMsgPWorld);
    return 1;
}

int COrvanet::OnOpenPWorldSetting(const stEvent*)
{
    if (m_pEstimation != nullptr)
        m_pEstimation->OpenPWorldSetting(1);
    return 1;
}

// Message 43 type 6 with the grade chosen.
int COrvanet::OnPWorldGradeChoice(const stEvent* pEvent)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(6)                                                      // 0 u8: type
        .I32(pEvent ? static_cast<int32_t>(pEvent->nParam1) : 0);  // 1 i32: the grade (p1)
    req.Send(kMsgPWorld);
    return 1;
}

// Message 43 type 11 with the reward chosen.
int COrvanet::OnPWorldRewardChoice(const stEvent* pEvent)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(11)                                                     // 0 u8: type
        .I32(pEvent ? static_cast<int32_t>(pEvent->nParam1) : 0);  // 1 i32: the reward (p1)
    req.Send(kMsgPWorld);
    return 1;
}

int COrvanet::OnEnterMap(const stEvent* pEvent)
{
    const int nMapId = pEvent ? static_cast<int>(pEvent->nParam1) : 0;
    m_nCurMapGroup = MapGroupOf(nMapId);
    if (m_nCurMapGroup != kMapGroupNoPWorldQuery)
        SendShortRequest(kMsgPWorld, {8});  // 0 u8: type; nothing else
    if (m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnEnterMap(pEvent);
    m_Marriage.SetMapGroup(m_nCurMapGroup);
    m_ChaosBattle.OnEnterMap(nMapId);
    m_SpringAct.OnEnterMap(nMapId);
    m_BrickDig.QueryState();
    return 0;
}

int COrvanet::OnLeaveMap(const stEvent* pEvent)
{
    m_nCurMapGroup = 0;
    if (m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnLeaveMap(pEvent);
    m_ChaosBattle.OnLeaveMap(pEvent ? static_cast<int>(pEvent->nParam1) : 0);
    m_SpringAct.OnLeaveMap(pEvent ? static_cast<int>(pEvent->nParam1) : 0);
    return m_pEstimation ? m_pEstimation->OnLeaveMap() : 0;
}

// The activity object hears of every such event; the waiting effect is
// started only on some.
int COrvanet::OnActorEffectStart(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    StartActorEffect(static_cast<int>(pEvent->nParam1));
    if (m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnActorEvent1142(static_cast<int>(pEvent->nParam1));
    return 0;
}

// A monster whose template asks for it gets the waiting effect; the host hears
// (3500, 5) with 3 now and with 1 when the wait ends (see Update).
void COrvanet::StartActorEffect(int nActorId)
{
    if (m_pActorMgr == nullptr || m_pResourceMgr == nullptr)
        return;
    IActor* pActor = m_pActorMgr->GetActor(nActorId);
    if (pActor == nullptr || pActor->GetKind() != kActorKindMonster || !pActor->IsVisible())
        return;
    const auto* pTemplate = static_cast<const uint8_t*>(m_pResourceMgr->GetActorTemplate(pActor->GetTemplateId()));
    if (pTemplate == nullptr || pTemplate[kTemplateEffectFlag] == 0)
        return;

    int nHandle = -1;
    IEffect* pEffect = m_pEffectMgr ? m_pEffectMgr->CreateEffect(DECODED("TX60_31142.eff"), 0, -1, 0, 0.0f, 100) : nullptr;
    ISceneObjectId* pSceneObject = SceneObjectIdOf(pActor->GetSceneObject());
    if (pEffect != nullptr && m_pEffectBinder != nullptr && pSceneObject != nullptr)
        nHandle = m_pEffectBinder->PlayOnSceneObject(pEffect, pSceneObject->GetSceneObjectId(), 3, 0, 0, 0);
    m_PendingActors.emplace(nActorId, nHandle);
    m_bWaitingForActors = true;
    m_uPendingSince = ClockMs();
    PostEvent(3500, 5, 3, 0, 0, 0);
}

// The personal-world keys are the activity object's; the event is ours either way.
int COrvanet::OnPWorldKeyEvent(const stEvent* pEvent)
{
    if (pEvent != nullptr && m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnPWorldKeyEvent(static_cast<int>(pEvent->nParam1), static_cast<int>(pEvent->nParam2));
    return 1;
}

// Message 16 names an actor that came into view.
int COrvanet::OnActorCellMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || m_pPWorldActivity == nullptr)
        return 0;
    m_pPWorldActivity->OnActorEnterCell(body.I32(kCellActorId));
    m_ChaosBattle.OnActorMessage(body.I32(kCellActorId));
    return 0;
}

// Experience gains count only while the activity object exists.
int COrvanet::OnRoleXPEvent(const stEvent* pEvent)
{
    if (pEvent == nullptr || m_pPWorldActivity == nullptr)
        return 0;
    m_pPWorldActivity->OnRoleXP(pEvent->nParam1);
    m_SpringAct.OnExpGain(static_cast<int>(pEvent->nParam1));
    return 0;
}

int COrvanet::OnProgressEvent(const stEvent* pEvent)
{
    if (pEvent != nullptr && pEvent->nParam1 == kProgressEvent && m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnProgressEvent(pEvent);
    return 0;
}

int COrvanet::OnStageMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    m_NewYearClimb.OnStageMsg(body);
    if (m_pPWorldActivity != nullptr)
        m_pPWorldActivity->OnServerMsg19(pEvent);
    return 0;
}

int COrvanet::OnStageEvent(const stEvent* pEvent)
{
    if (pEvent != nullptr)
        m_NewYearClimb.SetStage(static_cast<int>(pEvent->nParam2));
    return 0;
}

int COrvanet::OnQuizMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!body.Empty())
        m_NewYearClimb.OnQuizMsg(body);
    return 0;
}

int COrvanet::OnHostStateEvent(const stEvent* pEvent)
{
    if (!IsHostStateForEstimation(pEvent))
        return 0;
    if (CEstimation* pEstimation = CEstimation::GetSingletonPtr())
        pEstimation->OnHostStateEvent();
    return 1;
}

int COrvanet::OnHideAppendReward(const stEvent* pEvent)
{
    if (!IsHostStateForEstimation(pEvent))
        return 0;
    if (CEstimation* pEstimation = CEstimation::GetSingletonPtr())
        pEstimation->OnHideAppendReward();
    return 1;
}

// The buffer is cleared for every command, also for those that send nothing.
// Each sends a short request: byte 0 the category (112) or type (43), then
// for some a second byte.
int COrvanet::OnCommandEvent(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    Request req(m_pLoginMgr, Request::kClearAll);
    switch (pEvent->nParam2) {
    case 94:
        req.U8(8).Send(kMsgActivity);  // 0 u8: category
        break;
    case 103:
        req.U8(11)   // 0 u8: category
            .U8(5)   // 1 u8: 5
            .Send(kMsgActivity);
        break;
    case 108:
        req.U8(12).Send(kMsgPWorld);  // 0 u8: type
        break;
    case 122: {
        IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
        if (pMain != nullptr && pMain->GetAttr(kPlayerLevelAttr, 0) <= 74)
            req.U8(15)   // 0 u8: category
                .U8(2)   // 1 u8: 2
                .Send(kMsgActivity);
        break;
    }
    default:
        break;
    }
    m_PVPMatch.OnCommandEvent(pEvent);
    return 0;
}

int COrvanet::OnMarriageMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!body.Empty())
        m_Marriage.OnMarriageMsg(body);
    return 0;
}

int COrvanet::OnMarriageUICommand(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    return m_Marriage.OnUICommand(pEvent->nParam2, pEvent->nParam3, pEvent->nParam4) != 0 ? 1 : 0;
}

int COrvanet::OnNpcFunctionEvent(const stEvent* pEvent)
{
    if (pEvent != nullptr)
        m_Marriage.OnNpcFunction(pEvent);
    return 0;
}

int COrvanet::OnRefreshEvent(const stEvent*)
{
    m_FamilyBattle.OnShowIntro();
    m_BrickDig.QueryState();
    return 0;
}

int COrvanet::OnFamilyHistoryReset(const stEvent*)
{
    m_FamilyBattle.ClearHistoryBlock();
    return 0;
}

int COrvanet::OnRefineItemQuery(const stEvent* pEvent)
{
    return pEvent != nullptr && m_FairyCall.IsRefineItem(pEvent->nParam3) ? 1 : 0;
}

int COrvanet::OnItemCountChanged(const stEvent*)
{
    m_FairyCall.RefreshCounts();
    return 0;
}

int COrvanet::OnItemGainMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!body.Empty())
        m_FairyCall.OnCodeMsg(body);
    return 0;
}

int COrvanet::OnQueryAllEvent(const stEvent*)
{
    m_ColorBall.QueryState();
    m_AnniversaryAct.ResetSkillMind();
    m_SchoolActivity.QueryActivity();
    m_BrickDig.QueryAll();
    m_KoiShare.FireNationalNewDay();
    return 0;
}

int COrvanet::OnShareEvent(const stEvent*)
{
    if (m_pZephTalkSystem != nullptr)
        m_pZephTalkSystem->ShareText(0, "我在Soravel，你在哪里？", 100, "", 0);
    return 0;
}

int COrvanet::OnIgnoredEvent(const stEvent* pEvent)
{
    return pEvent == nullptr ? 1 : 0;
}

// A prize (type 5) belongs to the first-day lucky draw and no later row
// may see it; a roll (type 6) goes on to them after the climb.
int COrvanet::OnLuckyDrawMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.U8(lucky_draw_msg::kType) == 6)
        m_NewYearClimb.OnRollResult(body.From(lucky_draw_msg::kData));
    if (body.U8(lucky_draw_msg::kType) != 5)
        return 0;
    m_FirstDayLucky.OnPrizeResult(body);
    return 1;
}

int COrvanet::OnFirstDaySelectPrize(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    m_FirstDayLucky.OnSelectItem(pEvent);
    return 1;
}

int COrvanet::OnFirstDayOpenCheck(const stEvent* pEvent)
{
    if (pEvent != nullptr)
        m_FirstDayLucky.OnOpenCheck(pEvent);
    return 0;
}

int COrvanet::OnHeroTeamMsg(const stEvent* pEvent)
{
    return m_HeroPWorldTeam.OnTeamMessage(pEvent);
}

int COrvanet::OnPVPMsg(const stEvent* pEvent)
{
    return m_PVPMatch.OnPVPMessage(pEvent);
}

int COrvanet::OnRoleDataMsg(const stEvent*)
{
    m_ActivityPreview.OnRoleDataReady();
    m_SpringAct.OnRoleDataReady();
    return 0;
}

int COrvanet::OnActorStatusEventB(const stEvent* pEvent)
{
    return m_ActivityPreview.OnActorStatusEventB(pEvent);
}

int COrvanet::OnActorStatusEventA(const stEvent* pEvent)
{
    return m_ActivityPreview.OnActorStatusEventA(pEvent);
}

int COrvanet::OnKovirraMsg(const stEvent*)
{
    if (m_pGameUI == nullptr)
        return 0;
    IUIWindow* pWindow = m_pGameUI->FindWindow("UI.gameui.kovirra");
    if (pWindow == nullptr)
        return 0;
    stUIVar var;
    var.nVarId = 209;
    var.dValue = 1.0;
    pWindow->SetVar(var);
    return 0;
}

int COrvanet::OnUnusedEvent(const stEvent*)
{
    return 0;
}

uint32_t COrvanet::ClockMs() const
{
    return m_pClock ? static_cast<uint32_t>(m_pClock->GetTimeMs()) : 0;
}
