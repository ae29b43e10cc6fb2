/*
 * Keeps the school activity board: how many times each of seventeen activities was done, the
 * vibrancy earned, the online time and the state of each award. The script opens the dialog and
 * queries the board through the registered Lua functions, and dialog clicks come back through the
 * UI callback. A query or a claim goes out as message 112, category 2, to activity 132. The
 * category 4 reply refills the board and hands it to the script as event 620. Award icons, their
 * tips and their drawing are left to m_AwardItems, which exists only while the dialog is open.
 */
#include "GameLogic/Orvanet/SchoolActivity.h"

#include <cstdio>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "IRemindSystem.h"

namespace {
constexpr int kActivityId = 132;
constexpr int kActivityMsg = 112;
constexpr int kCategoryReply = 4;
constexpr int kOpQuery = 1;
constexpr int kOpClaim = 2;
constexpr int kEventBoard = 620;
constexpr int kTipNotClaimable = 25054;
constexpr int kAwardOpen = 0;
constexpr int kAwardClaimable = 1;

struct stVibrancyRow
{
    const char* szName;
    int nTotalTimes;
    int nVibrancy;
};

// Row i of this table matches byte i of board_reply::kTimesDone and m_TimesDone[i]. Name, total
// times and vibrancy go to the script unchanged through FillRowTable.
const stVibrancyRow kRows[CSchoolActivity::kRowCount] = {
    {"登录", 1, 10},
    {"在线满60分钟", 1, 20},
    {"家族任务", 10, 10},
    {"试炼任务", 10, 20},
    {"五子连珠", 2, 10},
    {"绝情塔", 1, 10},
    {"虎神台除妖", 1, 10},
    {"飞行乐斗", 1, 10},
    {"金兰之约", 1, 5},
    {"情缘之岛", 1, 5},
    {"护送公主", 1, 5},
    {"领地任务", 10, 10},
    {"领地守卫战", 1, 15},
    {"75、90副本", 2, 30},
    {"飞空战场", 1, 10},
    {"进攻任务", 1, 5},
    {"防守任务", 3, 15},
};

int lua_OnShowSchoolDlg(lua_State* L)
{
    // Any non-zero first argument opens the dialog; zero closes it and releases the award items.
    if (CSchoolActivity* pSchool = CSchoolActivity::GetSingletonPtr())
        pSchool->ShowDialog(LuaArgInt(L, 1) != 0);
    return 0;
}

// A call with arguments is not the script's query.
int lua_QuerySchoolActivity(lua_State* L)
{
    CSchoolActivity* pSchool = CSchoolActivity::GetSingletonPtr();
    if (pSchool != nullptr && lua_gettop(L) == 0)
        pSchool->QueryActivity();
    return 0;
}

int lua_GetCountAndOnlineTime(lua_State* L)
{
    CSchoolActivity* pSchool = CSchoolActivity::GetSingletonPtr();
    // Two values are returned: the row count (17) and the online time from the last board. The
    // online time is 0 before any reply or without the singleton.
    lua_pushnumber(L, CSchoolActivity::kRowCount);
    lua_pushnumber(L, pSchool ? pSchool->GetOnlineTime() : 0);
    return 2;
}

int lua_GetVibrancyDesc(lua_State* L)
{
    // The table is always pushed, so the script gets an empty table for a row outside 0..16 or
    // when there is no singleton.
    lua_createtable(L, 0, 0);
    if (CSchoolActivity* pSchool = CSchoolActivity::GetSingletonPtr())
        pSchool->FillRowTable(L, LuaArgInt(L, 1));
    return 1;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_OnShowSchoolDlg", lua_OnShowSchoolDlg},
    {"lua_QuerySchoolActivity", lua_QuerySchoolActivity},
    {"lua_GetCountAndOnlineTime", lua_GetCountAndOnlineTime},
    {"lua_GetVibrancyDesc", lua_GetVibrancyDesc},
};

const UICallbackRow kUICallbacks[] = {
    {13, &CSchoolActivity::OnAwardClick, 0},
};

// Message 112, category 4, activity 132 reply: operations 1 query and 2 claim
// (the Op at activity_msg::kData) alike; other operations are not read.
// Offsets count from body byte 0. An award's state is 0 not yet claimable or
// 1 claimable; other values only go to the script.
namespace board_reply {
constexpr size_t kTotalVibrancy = 6;  // i32: the total vibrancy
constexpr size_t kOnlineTime = 10;    // i32: the online time, passed to the script as it comes
constexpr size_t kTimesDone = 14;     // i8 each, one byte apart: times done of rows 0..16 of kRows
constexpr size_t kAwardStates = 34;   // i8 each, one byte apart: states of awards 0..5
}  // namespace board_reply
}  // namespace

// The six ids are handed to m_AwardItems along with the 0; Create builds its items when the dialog
// opens.
CSchoolActivity::CSchoolActivity()
    : m_AwardItems(0, {21902222, 21902223, 21902224, 21902225, 21902226, 21902227})
{
}

void CSchoolActivity::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_pScript = pCore->GetScript();
    if (m_pGameUI != nullptr) {
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CSchoolActivity");
        RegisterUICallbacks(m_pGameUI, pCore->GetId(), kUICallbacks, "CSchoolActivity");
    }
    // Board values are zeroed so that calls made before the first reply see zero counts and
    // states.
    for (int& nTimes : m_TimesDone)
        nTimes = 0;
    for (int& nState : m_AwardStates)
        nState = 0;
    m_nOnlineTime = 0;
    m_nTotalVibrancy = 0;
}

void CSchoolActivity::ShowDialog(bool bOpen)
{
    // The core singleton is used without a null check, so this is only reached after Init found
    // the core.
    if (bOpen)
        m_AwardItems.Create(COrvanet::GetSingletonPtr()->GetItemLogic());
    else
        m_AwardItems.Release();
}

void CSchoolActivity::FillRowTable(lua_State* L, int nRow) const
{
    // A row out of range, or a missing script module, leaves the table as the caller pushed it.
    if (m_pScript == nullptr || nRow < 0 || nRow >= kRowCount)
        return;
    m_pScript->SetStringField(L, "activityname", kRows[nRow].szName, -1);
    m_pScript->SetNumberField(L, "totaltimes", kRows[nRow].nTotalTimes, -1);
    m_pScript->SetNumberField(L, "nowtimes", m_TimesDone[nRow], -1);
    m_pScript->SetNumberField(L, "vibrancy", kRows[nRow].nVibrancy, -1);
}

// ---- Requests ----

// Message 112 to activity 132: asks for the board.
void CSchoolActivity::QueryActivity()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(2)              // 0, u8: category 2, a request
        .U16(kActivityId)  // 1, u16
        .U8(kOpQuery);     // 3, u8: operation
    req.Send(kActivityMsg);
}

// Message 112 to activity 132: claims an award.
void CSchoolActivity::SendClaim(int nAward)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(2)                               // 0, u8: category 2, a request
        .U16(kActivityId)                   // 1, u16
        .U8(kOpClaim)                       // 3, u8: operation
        .U8(static_cast<uint8_t>(nAward));  // 4, u8: award number 1..6
    // The award number is the clicked cell plus one, so cell 0 claims award 1.
    req.Send(kActivityMsg);
}

int CSchoolActivity::OnAwardClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    // A null context returns 1; every other click returns 0, whether or not it was for this
    // dialog.
    const auto* pClick = static_cast<const stCellClickCtx*>(pContext);
    if (pClick == nullptr)
        return 1;
    CSchoolActivity* pSchool = GetSingletonPtr();
    if (pSchool != nullptr && pClick->nWidgetId == kWidgetDialog)
        pSchool->ClickAward(pClick->nCellIndex);
    return 0;
}

// Other states are the script's to show.
void CSchoolActivity::ClickAward(int nCell)
{
    if (nCell < 0 || nCell >= kAwardCount)
        return;
    // A cell in state 0 shows the not-claimable tip and sends nothing. A state-1 cell sends a
    // claim, and the server's reply refreshes the board.
    if (m_AwardStates[nCell] == kAwardOpen) {
        if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem())
            pRemind->ShowTip(kTipNotClaimable, 0);
    } else if (m_AwardStates[nCell] == kAwardClaimable) {
        SendClaim(nCell + 1);
    }
}

// ---- Replies ----

// Without a tip module the result is not looked at.
void CSchoolActivity::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) != kCategoryReply)
        return;
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    const int nResult = body.I16(activity_msg::kResult);
    // An error with a tip module ends here without touching the board. A query reply and a claim
    // reply both carry the whole board, so either one refreshes it.
    if (pRemind != nullptr && nResult != 0) {
        pRemind->ShowTip(nResult, 0);
        return;
    }
    const int nOp = body.U8(activity_msg::kData);
    if (nOp == kOpQuery || nOp == kOpClaim)
        ReadBoard(body);
}

void CSchoolActivity::ReadBoard(const BodyReader& body)
{
    m_nTotalVibrancy = body.I32(board_reply::kTotalVibrancy);
    m_nOnlineTime = body.I32(board_reply::kOnlineTime);
    // 24 bytes per award is enough for the longest entry. An i8 of -128 gives " item5=-128 ",
    // which is 12 characters, so nLength stays below the buffer size.
    char szAwards[kAwardCount * 24] = "";
    int nLength = 0;
    for (int i = 0; i < kAwardCount; ++i) {
        m_AwardStates[i] = body.I8(board_reply::kAwardStates + static_cast<size_t>(i));
        // Each entry is padded with spaces on both sides. States 0 and 1 for the first two awards
        // give " item0=0  item1=1 ".
        nLength += std::snprintf(szAwards + nLength, sizeof(szAwards) - static_cast<size_t>(nLength), " item%d=%d ", i,
                                 m_AwardStates[i]);
    }
    for (int i = 0; i < kRowCount; ++i)
        m_TimesDone[i] = body.I8(board_reply::kTimesDone + static_cast<size_t>(i));
    // The script gets the award string in quotes, then the total vibrancy, the row count (17) and
    // the online time.
    FireUIEvent(m_pGameUI, kEventBoard, "'%s' ,%d, %d, %d", szAwards, m_nTotalVibrancy, kRowCount, m_nOnlineTime);
}

// ---- Dialog 1943 ----

int CSchoolActivity::HasSlotTip(stSlotTipCtx* pTip) const
{
    // Returns 0 for a null context or for any widget other than the dialog.
    return pTip != nullptr && pTip->nWidgetId == kWidgetDialog ? m_AwardItems.HasTip(*pTip) : 0;
}

int CSchoolActivity::GetSlotTip(stSlotTipCtx* pTip) const
{
    // A null context or a missing item-logic module returns 1; another widget returns 0.
    if (pTip == nullptr || COrvanet::GetSingletonPtr()->GetItemLogic() == nullptr)
        return 1;
    return pTip->nWidgetId == kWidgetDialog ? m_AwardItems.GetTip(*pTip) : 0;
}

void CSchoolActivity::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    // Every non-null cell is handed to m_AwardItems without a widget check.
    if (pCell != nullptr)
        m_AwardItems.Draw(*pCell);
}
