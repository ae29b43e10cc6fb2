#include "GameLogic/Orvanet/RechargeLuckyDraw.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kMiscMsg = 15;
constexpr int kSubCommand = 47;
constexpr int kOpDraw = 2;
constexpr int kReplyHistory = 1;
constexpr int kReplyResult = 2;
constexpr int kEventOpenDialog = 542;
constexpr int kEventGoldNum = 543;
constexpr int kTipDrawClosed = 24903;
constexpr int kVarCount = 32;
constexpr int kMaxCountProperty = 5;
constexpr int kCellWheel = 1000;

// Message 15, sub-command 47 reply; offsets in the body (the sub-command at 0).
namespace draw_reply {
constexpr size_t kResult = 1;   // i16: 0 ok, else a tip id; a non-zero misc_msg::kResult is shown instead
constexpr size_t kType = 3;     // u8: 1 history, 2 draw result; others ignored
constexpr size_t kPayload = 4;  // the type's payload, below
}  // namespace draw_reply

// The history payload (type 1); offsets from draw_reply::kPayload.
namespace history_payload {
constexpr size_t kCount = 0;     // u8: entries, kEntrySize bytes each from kEntries; five fill the room before kGoldNum
constexpr size_t kEntries = 1;
constexpr size_t kEntrySize = 9;
constexpr size_t kTime = 0;      // in an entry, i32: seconds since 1970, shown as local time
constexpr size_t kGold = 4;      // in an entry, i32: the recharged gold
constexpr size_t kPercent = 8;   // in an entry, i8: the share paid back, in percent
constexpr size_t kGoldNum = 46;  // i32: the script's value of event 543 (1, value)
constexpr size_t kClosed = 50;   // u8: non-zero when the draw is closed for the player
}  // namespace history_payload

// The draw result payload (type 2); offsets from draw_reply::kPayload. Each
// value goes to the script as it comes, as event 543 (n, value).
namespace result_payload {
constexpr size_t kFirst = 0;   // i32: n = 1
constexpr size_t kSecond = 4;  // i32: n = 2
constexpr size_t kThird = 8;   // i8: n = 3
}  // namespace result_payload
constexpr uint32_t kTextColor = 0xFFFFFFFF;

const char* const kEffectFiles[2] = {"TX60_31140.eff", "TX60_31141.eff"};

int lua_StartRechargeLuckyDrawClickBtn(lua_State* L)
{
    CRechargeLuckyDraw* pDraw = CRechargeLuckyDraw::GetSingletonPtr();
    if (pDraw != nullptr)
        pDraw->OnClickButton(LuaArgInt(L, 1));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_StartRechargeLuckyDrawClickBtn", lua_StartRechargeLuckyDrawClickBtn},
};

// The nearest whole share with halves going up; in 64 bits, since server
// gold times the percent passes the int range above about 16.9 million.
int64_t ShareOf(int32_t nGold, int nPercent)
{
    return (static_cast<int64_t>(nGold) * nPercent + 50) / 100;
}
}  // namespace

void CRechargeLuckyDraw::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pDisplay = pCore->GetDisplay();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_History.clear();
    if (m_pEffectMgr != nullptr) {
        for (int i = 0; i < 2; ++i) {
            IEffect* pEffect = m_pEffectMgr->CreateEffect(kEffectFiles[i], 0, 1, 0, 0.0f, 100);
            if (pEffect != nullptr)
                m_EffectHandles[i] = m_pEffectMgr->PlayEffect(pEffect, 0, 0, 0);
        }
    }
    if (m_pGameUI != nullptr)
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CRechargeLuckyDraw");
}

void CRechargeLuckyDraw::Release()
{
    m_History.clear();
}

void CRechargeLuckyDraw::OnClickButton(int nButton)
{
    switch (nButton) {
    case 1: SetState(kSpinning); break;
    case 2: SendDrawOp(kOpDraw); break;
    case 100: SetState(kIdle); break;
    default: break;
    }
}

// Message 15, sub-command 47, an operation (2 spins). Only the two bytes are
// written; the rest keeps the previous request.
void CRechargeLuckyDraw::SendDrawOp(int nOp)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kSubCommand)                  // 0, u8
        .U8(static_cast<uint8_t>(nOp));  // 1, u8: the operation
    req.Send(kMiscMsg);
}

int CRechargeLuckyDraw::SetState(int nState)
{
    const int nPrevious = m_nState;
    if (nState >= kIdle && nState <= kShowingResult)
        m_nState = nState;
    return nPrevious;
}

// The channel's error code counts even when the result says success.
void CRechargeLuckyDraw::OnMiscMsg(const BodyReader& body)
{
    const std::optional<int> channelError = MiscResult(body);
    if (body.U8(misc_msg::kSubCommand) != kSubCommand || !channelError)
        return;
    const int nResult = body.I16(draw_reply::kResult);
    if (*channelError != 0 || nResult != 0) {
        ShowError(*channelError != 0 ? *channelError : nResult);
        return;
    }
    switch (body.U8(draw_reply::kType)) {
    case kReplyHistory: ReadHistory(body.From(draw_reply::kPayload)); break;
    case kReplyResult: ReadResult(body.From(draw_reply::kPayload)); break;
    default: break;
    }
}

// The script stops the wheel on (3, -10).
void CRechargeLuckyDraw::ShowError(int nCode)
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(nCode, 0);
    SetState(kIdle);
    FireUIEvent(m_pGameUI, kEventGoldNum, "%d,%d", 3, -10);
}

// A count above five still fills the list; only the dialog's count
// property has no room for it.
void CRechargeLuckyDraw::ReadHistory(const BodyReader& payload)
{
    const int nCount = payload.U8(history_payload::kCount);
    SetCountProperty(nCount);
    m_History.clear();
    for (int i = 0; i < nCount; ++i) {
        const size_t nAt = history_payload::kEntries + history_payload::kEntrySize * static_cast<size_t>(i);
        stHistoryItem item;
        item.nTime = payload.I32(nAt + history_payload::kTime);
        item.local.FromTime(item.nTime);
        item.nGold = payload.I32(nAt + history_payload::kGold);
        item.nPercent = payload.I8(nAt + history_payload::kPercent);
        item.nValue = ShareOf(item.nGold, item.nPercent);
        m_History.push_back(item);
    }
    std::stable_sort(m_History.begin(), m_History.end(),
                     [](const stHistoryItem& a, const stHistoryItem& b) { return a.nTime > b.nTime; });
    const bool bClosed = payload.U8(history_payload::kClosed) != 0;
    SetState(kIdle);
    OpenDialog(bClosed);
    FireUIEvent(m_pGameUI, kEventGoldNum, "%d,%d", 1, payload.I32(history_payload::kGoldNum));
    if (bClosed && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipDrawClosed, 0);
}

void CRechargeLuckyDraw::ReadResult(const BodyReader& payload)
{
    SetState(kShowingResult);
    FireUIEvent(m_pGameUI, kEventGoldNum, "%d,%d", 1, payload.I32(result_payload::kFirst));
    FireUIEvent(m_pGameUI, kEventGoldNum, "%d,%d", 3, static_cast<int>(payload.I8(result_payload::kThird)));
    FireUIEvent(m_pGameUI, kEventGoldNum, "%d,%d", 2, payload.I32(result_payload::kSecond));
}

void CRechargeLuckyDraw::SetCountProperty(int nCount)
{
    if (nCount < 0 || nCount > kMaxCountProperty || m_pGameUI == nullptr)
        return;
    IUIWindow* pDialog = m_pGameUI->FindWindow(DECODED("RechargeLuckyDrawDlg"));
    if (pDialog == nullptr)
        return;
    stUIVar var;
    var.nVarId = kVarCount;
    var.nValue = nCount;
    pDialog->SetVar(var);
}

void CRechargeLuckyDraw::OpenDialog(bool bClosed)
{
    FireUIEvent(m_pGameUI, kEventOpenDialog, "%d,%d", 1, bClosed ? 1 : 0);
}

void CRechargeLuckyDraw::OnDrawDialog(const stCellDrawCtx* pDrawCtx)
{
    if (pDrawCtx == nullptr || pDrawCtx->nWidgetId != kWidgetDialog)
        return;
    const int nCell = pDrawCtx->nCellIndex;
    if (nCell >= 0 && static_cast<size_t>(nCell) < m_History.size())
        DrawHistoryRow(*pDrawCtx, m_History[static_cast<size_t>(nCell)]);
    else if (nCell == kCellWheel)
        MoveWheelEffect(*pDrawCtx);
}

void CRechargeLuckyDraw::DrawHistoryRow(const stCellDrawCtx& cell, const stHistoryItem& item)
{
    if (m_pDisplay == nullptr)
        return;
    const int nX = cell.rect.x;
    const int nY = cell.rect.y + 2;
    char szText[100];
    std::snprintf(szText, sizeof(szText), "%d月%d日%d时", item.local.nMon, item.local.nDay, item.local.nHour);
    m_pDisplay->DrawText(nX, nY, 100, 20, szText, 12, 0, kTextColor, 5);
    std::snprintf(szText, sizeof(szText), "%d金子", item.nGold);
    m_pDisplay->DrawText(nX + 100, nY, 108, 20, szText, 12, 0, kTextColor, 5);
    std::snprintf(szText, sizeof(szText), "%lld金子", static_cast<long long>(item.nValue));
    m_pDisplay->DrawText(nX + 208, nY, 94, 20, szText, 12, 0, kTextColor, 5);
    std::snprintf(szText, sizeof(szText), "%d%%", item.nPercent);
    m_pDisplay->DrawText(nX + 290, nY, 100, 20, szText, 12, 0, kTextColor, 5);
}

// The effects play from the start; only the one of the current state follows the wheel.
void CRechargeLuckyDraw::MoveWheelEffect(const stCellDrawCtx& cell)
{
    if (m_pEffectMgr == nullptr || m_nState == kIdle)
        return;
    const int nHandle = m_EffectHandles[m_nState == kSpinning ? 0 : 1];
    if (nHandle != -1)
        m_pEffectMgr->MoveEffect(nHandle, cell.rect.x + cell.rect.w / 2, cell.rect.y + cell.rect.h / 2);
}
