// The core's server messages: the routers of the channels it owns and the
// requests it sends itself.
#include "GameLogic/Orvanet/Orvanet.h"

#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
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
constexpr int kCustomizedMsgSent = 1;
constexpr int kCustomizedMsgArrived = 2;
constexpr size_t kSenderChars = 99;
constexpr int kCustomizedMsgId = 160;
constexpr int kMiscBrickDig = 31;
constexpr int kMiscPreffle = 51;
constexpr int kCategoryActivity = 4;
constexpr int kCategoryOpenStates = 26;
constexpr int kActivityBrickDig = 136;
}  // namespace

// Message 15: the sub-command byte tells whose reply it is. The replies of
// the lucky draw, the prayer tree and the pulse training end the walk even
// though no component here reads them: no later row may take them.
int COrvanet::OnPreffleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    switch (body.U8(0)) {
    case 47:  // recharge lucky draw
    case 48:  // New-Year prayer tree
    case 56:  // pulse training
    case 58:  // pulse training
        return 1;
    case kMiscPreffle:
        return m_ActivityPreview.OnPreffleMessage(pEvent);
    case kMiscBrickDig:
        m_BrickDig.OnMiscMsg(pEvent);
        return 0;
    default:  // anything else: later rows may see it
        return 0;
    }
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
    switch (body.U8(0)) {
    case kCategoryActivity:
        if (body.U16(3) == kActivityBrickDig)
            m_BrickDig.OnActivityMsg(body);
        break;
    case kCategoryOpenStates:
        m_BrickDig.OnActivityMsg(body);
        break;
    default:
        if (m_pPWorldActivity != nullptr)
            m_pPWorldActivity->OnActivityMsg(body);
        break;
    }
    return 0;
}

// Message 160: the reply to our customized message, or a festival message
// from another player; every other reply belongs to components outside the core.
int COrvanet::OnCustomizedMsgReply(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || m_pRemindSystem == nullptr)
        return 0;
    if (body.I16(0) == 0 && body.U8(2) == kCustomizedMsgSent) {
        m_pRemindSystem->ShowTip(kTipCustomizedMsgSent, 0);
        PlaySentEffectOnMainActor();
    } else if (body.I16(0) == 0 && body.U8(2) == kCustomizedMsgArrived) {
        char szSender[kSenderChars + 1];
        body.CopyText(11, kSenderChars, szSender, sizeof(szSender));
        if (m_pPWorldActivity != nullptr)
            m_pPWorldActivity->OnFestivalMessage(body.I32(49), static_cast<int>(body.U32(45) + 1u), szSender);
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
    IEffect* pEffect = m_pEffectMgr->CreateEffect(DECODED("TX60_31160.eff"), 0, -1, 0, 0.0f, 100);
    ISceneObjectId* pSceneObject = SceneObjectIdOf(pActor->GetSceneObject());
    if (pEffect == nullptr || pSceneObject == nullptr)
        return;
    m_pEffectBinder->PlayOnSceneObject(pEffect, pSceneObject->GetSceneObjectId(), 3, 0, 0, 0);
}

// Message 50: family-battle notices. The core shows the plain notices itself;
// the lists and settlements belong to the family battle component.
int COrvanet::OnFamilyBattleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || body.I16(0) != 0 || body.U8(2) != kFamilyBattleChannel || m_pRemindSystem == nullptr)
        return 0;
    switch (body.U8(3)) {
    case 1:
        m_pRemindSystem->ShowTip(kTipFamilyBattleNotice, 0);
        break;
    case 13: {
        const uint8_t uReason = body.U8(4);
        if (uReason >= 1 && uReason <= 3)
            m_pRemindSystem->ShowTip(kTipFamilyBattleNotice + uReason, 0);
        break;
    }
    default:
        break;
    }
    return 0;
}

bool COrvanet::SendShortRequest(int nMsgId, std::initializer_list<uint8_t> body)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    for (uint8_t uByte : body)
        req.U8(uByte);
    return req.Send(nMsgId);
}

bool COrvanet::SendCustomizedMessage(int64_t nTargetGid, int nMessageNo)
{
    if (m_pItemLogic == nullptr)
        return false;
    int nFirst = 0;
    int nSecond = 0;
    m_pItemLogic->GetMessageValues(&nFirst, &nSecond);
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(1).I64(nTargetGid).U8(static_cast<uint8_t>(nFirst)).U8(0).U8(static_cast<uint8_t>(nSecond)).U8(1).I32(nMessageNo);
    return req.Send(kCustomizedMsgId);
}
