#include "GameLogic/Orvanet/ColorBall.h"

#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/ScreenEffect.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IRemindSystem.h"

namespace {
constexpr int kActivityId = 122;
constexpr int kActivityMsg = 112;
constexpr int kCategoryReply = 4;
constexpr int kTipTextId = 53000;
constexpr int kPreffleWelfare = 22;

enum Op
{
    kOpState = 1,
    kOpLight = 2,
    kOpSevenDays = 3,
    kOpWeeklyGift = 4,
    kOpWelfare = 5,
};

// Message 112, category 4, activity 122 reply, by the Op at activity_msg::kData;
// operations 3 and 4 carry nothing read. Offsets count from body byte 0.
namespace ball_reply {
constexpr size_t kLitCount = 6;   // i8, operations 1 and 2: balls lit so far, so the next ball's number
constexpr size_t kLitToday = 7;   // u8, operations 1 and 2: 0 while today's ball is still to light, else lit
constexpr size_t kWelfare = 6;    // u8, operation 5: 1 passes the welfare state on, other values nothing
}  // namespace ball_reply
}  // namespace

CColorBall::CColorBall() : m_AwardItems(7, {20747455, 21902968, 20722011, 20594013, 20747089})
{
}

void CColorBall::Init()
{
    if (COrvanet* pCore = COrvanet::GetSingletonPtr()) {
        m_pGameUI = pCore->GetGameUI();
        m_pEffectMgr = pCore->GetEffectMgr();
    }
}

void CColorBall::Release()
{
}

// ---- Script functions ----

int CColorBall::ScriptShowDialog(lua_State* L)
{
    if (LuaArgInt(L, 1) != 0)
        Open();
    else
        Close();
    return 0;
}

int CColorBall::ScriptLight(lua_State* L)
{
    Light(LuaArgInt(L, 1));
    return 0;
}

int CColorBall::ScriptGetAward(lua_State* L)
{
    SendOp(LuaArgInt(L, 1) != 0 ? kOpWeeklyGift : kOpSevenDays);
    return 0;
}

int CColorBall::ScriptUpdateWelfareState(lua_State*)
{
    SendOp(kOpWelfare);
    return 0;
}

void CColorBall::Open()
{
    m_AwardItems.Create(COrvanet::GetSingletonPtr()->GetItemLogic());
    if (m_pEffectMgr != nullptr) {
        RemoveScreenEffect(m_pEffectMgr, m_nLitBallsHandle);
        m_nLitBallsHandle = PlayScreenEffect(*m_pEffectMgr, "TX61_31169.eff", 1, 120);
    }
    SendOp(kOpState);
}

void CColorBall::Close()
{
    if (m_pEffectMgr != nullptr) {
        RemoveScreenEffect(m_pEffectMgr, m_nLightingHandle);
        RemoveScreenEffect(m_pEffectMgr, m_nLitBallsHandle);
    }
    m_AwardItems.Release();
}

// Only the next ball may be lit, once a day; the box asks before the gold goes.
void CColorBall::Light(int nBall)
{
    m_nSelectedBall = nBall;
    if (nBall == m_nLitCount && m_bCanLight) {
        if (m_pGameUI != nullptr)
            m_pGameUI->MessageBox("点亮彩球需要花费50金子，确定点亮吗？", "提示", 1, kBoxLight, kBoxLight, 0, 0, 0,
                                  "Check Message");
        return;
    }
    ShowTipText(nBall >= m_nLitCount ? "每天只能点亮1个彩球" : "这个彩球已经点亮");
}

void CColorBall::LightBall()
{
    if (m_pEffectMgr != nullptr) {
        RemoveScreenEffect(m_pEffectMgr, m_nLightingHandle);
        m_nLightingHandle = PlayScreenEffect(*m_pEffectMgr, "TX60_31169.eff", -1, 80);
    }
    SendOp(kOpLight);
}

void CColorBall::QueryState()
{
    SendOp(kOpState);
}

// Message 112 to activity 122, one operation. Only the envelope is written:
// the server reads nothing further, and the bytes after it keep what the
// previous request left.
void CColorBall::SendOp(int nOp)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    Request req(pCore ? pCore->GetLoginMgr() : nullptr, Request::kKeepRest);
    req.U8(2)                            // 0, u8: category 2, a request
        .U16(kActivityId)                // 1, u16
        .U8(static_cast<uint8_t>(nOp));  // 3, u8: the Op
    req.Send(kActivityMsg);
}

// ---- Replies ----

// Without a tip module the replies are not read at all.
void CColorBall::OnActivityMsg(const BodyReader& body)
{
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    if (body.U8(activity_msg::kCategory) != kCategoryReply || pRemind == nullptr)
        return;
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0 && nResult != -1) {
        pRemind->ShowTip(nResult, 0);
        return;
    }
    switch (body.U8(activity_msg::kData)) {
    case kOpState: ReadState(body); break;
    case kOpLight:
        ReadState(body);
        ShowTipText("成功点亮彩球！");
        break;
    case kOpSevenDays: ShowTipText("领取7天点点乐奖励成功！"); break;
    case kOpWeeklyGift: ShowTipText("领取周充值礼包成功！"); break;
    case kOpWelfare:
        if (body.U8(ball_reply::kWelfare) == 1)
            COrvanet::GetSingletonPtr()->UpdatePreffleState(kPreffleWelfare, 1);
        break;
    default: break;
    }
}

void CColorBall::ReadState(const BodyReader& body)
{
    m_nLitCount = body.I8(ball_reply::kLitCount);
    m_bCanLight = body.U8(ball_reply::kLitToday) == 0;
}

void CColorBall::ShowTipText(const char* szText) const
{
    if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem())
        pRemind->ShowTipText(0, kTipTextId, "%s", szText);
}

// ---- Dialog 1930 ----

bool CColorBall::IsAwardCell(const stSlotTipCtx* pTip) const
{
    return pTip != nullptr && pTip->nWidgetId == kWidgetDialog;
}

int CColorBall::HasSlotTip(stSlotTipCtx* pTip) const
{
    return IsAwardCell(pTip) ? m_AwardItems.HasTip(*pTip) : 0;
}

int CColorBall::GetSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || COrvanet::GetSingletonPtr()->GetItemLogic() == nullptr)
        return 1;
    return IsAwardCell(pTip) ? m_AwardItems.GetTip(*pTip) : 0;
}

// The single lit-balls effect follows the lit cells drawn; with several it
// ends at the last one drawn in the frame.
void CColorBall::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr)
        return;
    const stUIRect& rect = pCell->rect;
    if (m_pEffectMgr != nullptr) {
        if (pCell->nCellIndex < m_nLitCount && m_nLitBallsHandle != -1)
            m_pEffectMgr->MoveEffect(m_nLitBallsHandle, ClampToInt(int64_t{rect.x} + rect.w / 2 + 1),
                                     ClampToInt(int64_t{rect.y} + rect.h - 1));
        if (m_nLightingHandle != -1 && m_nSelectedBall == pCell->nCellIndex)
            m_pEffectMgr->MoveEffect(m_nLightingHandle, ClampToInt(int64_t{rect.x} + rect.w / 2),
                                     ClampToInt(int64_t{rect.y} + rect.h / 2));
    }
    m_AwardItems.Draw(*pCell);
}
