// The ranking boards (old friends, Shenlong hall, Vega garden) with their
// owner-drawn lists, the festival messages shown one at a time, and the
// multi-dragon timer.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDisplay.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "INetwork.h"

namespace {
constexpr int kRoseTable = 41;
constexpr size_t kRoseTextOffset = 2;
constexpr size_t kRoseTextMax = 1024;
constexpr int kVegaMaxAge = 432000;
constexpr int kTipVegaStale = 55147;
constexpr int kDragonRunSeconds = 1800;
constexpr int kQixiId = 20747142;
constexpr int kRoseId = 20747045;
constexpr int kMoonIdA = 21902653;
constexpr int kMoonIdB = 21902654;
constexpr int kNameWidth = 32;
constexpr int kRowHeight = 22;
constexpr int kFontSize = 12;
constexpr uint32_t kTextColor = 0xFFFFFFFF;
constexpr int kAlignLeft = 4;
constexpr int kAlignCentre = 5;

// Old friends: three lists of a count and 11 rows of 52 bytes.
constexpr size_t kOldFriendsLists[] = {5, 578, 1151};
constexpr int kOldFriendsRows = 11;
constexpr size_t kOldFriendsRowSize = 52;
// Shenlong hall: three lists of a byte, a 16-bit count and 20 rows of 48 bytes.
constexpr size_t kShenlongLists[] = {1, 964, 1927};
constexpr int kShenlongRows = 20;
constexpr size_t kShenlongRowSize = 48;
// Vega garden: a time, a count and 10 rows of 45 bytes.
constexpr int kVegaRows = 10;
constexpr size_t kVegaRowSize = 45;

const char* const kQixiLines[] = {
    "王母又发飙了= = ！，走，帮牛郎去！",
    "这是七夕的约定，为幸福搭鹊桥。",
    "快快，通知更多的喜鹊。",
};
const char* const kMoonLines[] = {
    "快快上缴月饼到我家，违者不准晒月亮！",
    "不论相距多远，月亮代表我的心。",
    "但愿人长久，千里共婵娟……",
};

const char* LineOf(const char* const (&lines)[3], int nIndex)
{
    return lines[std::clamp(nIndex, 0, 2)];
}
}  // namespace

const CPWorldActivity::CellRoute CPWorldActivity::kCellRoutes[] = {
    {1536, 1536, &CPWorldActivity::DrawRoseCell},
    {1537, 1539, &CPWorldActivity::DrawOldFriendsCell},
    {1653, 1655, &CPWorldActivity::DrawShenlongCell},
    {1665, 1665, &CPWorldActivity::DrawQixiCell},
    {1666, 1666, &CPWorldActivity::DrawMoonCell},
    {1672, 1672, &CPWorldActivity::DrawVegaCell},
    {0, 0, nullptr},
};

void CPWorldActivity::OnOldFriendsBoard(const BodyReader& body)
{
    body.Copy(3, m_OldFriends, sizeof(m_OldFriends));
    FireUIEvent(m_pGameUI, 269, "%d, %d, %d", m_OldFriends[kOldFriendsLists[0]], m_OldFriends[kOldFriendsLists[1]],
                m_OldFriends[kOldFriendsLists[2]]);
}

void CPWorldActivity::OnShenlongBoard(const BodyReader& body)
{
    body.Copy(3, m_Shenlong, sizeof(m_Shenlong));
    FireUIEvent(m_pGameUI, 496, "%d", 1);
}

// A list more than five days old, or an empty one, is not worth showing.
void CPWorldActivity::OnVegaBoard(const BodyReader& body)
{
    body.Copy(3, m_Vega, sizeof(m_Vega));
    const BodyReader board(m_Vega, sizeof(m_Vega));
    const int nCount = board.U8(5);
    const int64_t nAge = static_cast<int64_t>(ServerSeconds(m_pSync)) - board.I32(1);
    if (nCount != 0 && nAge <= kVegaMaxAge)
        FireUIEvent(m_pGameUI, 497, "%d, %d", 1, nCount);
    else if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipVegaStale, 0);
}

void CPWorldActivity::OnDragonMsg(const BodyReader& body)
{
    if (body.U8(3) != 2)
        return;
    m_nDragonA = body.I32(4);
    m_nDragonB = body.I32(8);
    m_nDragonStart = body.I32(12);
    FireUIEvent(m_pGameUI, 338, "%d, %d, %d", m_nDragonA, m_nDragonB, static_cast<int>(DragonSecondsLeft()));
}

// The script reads the seconds left as an unsigned number, so a run that is
// over shows as a very large one there.
uint32_t CPWorldActivity::DragonSecondsLeft() const
{
    stDateTime now;
    now.SetNow();
    return static_cast<uint32_t>(m_nDragonStart) + kDragonRunSeconds - now.ToTime();
}

int CPWorldActivity::GetMultiDragonInfo(lua_State* L)
{
    lua_pushnumber(L, m_nDragonA);
    lua_pushnumber(L, m_nDragonB);
    lua_pushnumber(L, DragonSecondsLeft());
    return 3;
}

// The text runs from its offset to the record's end.
bool CPWorldActivity::RoseText(int nKey, char* szText, size_t nSize) const
{
    const BodyReader record = GetCheckedRecord(m_pResourceMgr, kRoseTable, nKey, 2, kRoseTextOffset + 1);
    if (record.Empty())
        return false;
    record.CopyText(kRoseTextOffset, record.Size(), szText, nSize);
    return true;
}

int CPWorldActivity::GetMessageNum() const
{
    const int nRows = m_pResourceMgr ? m_pResourceMgr->GetRowCount(kRoseTable) : 0;
    return std::max(nRows, 0);
}

void CPWorldActivity::OnFestivalMessage(int nId, int nValue, const char* szSender)
{
    if (m_bFestivalShowing || m_pGameUI == nullptr) {
        COrvanet* pCore = COrvanet::GetSingletonPtr();
        m_FestivalQueueCap.MakeRoom(m_FestivalQueue, pCore ? pCore->GetKernel() : nullptr, "GameLogic/Orvanet/PWorldActivityBoards", 151);
        stFestivalMsg& msg = m_FestivalQueue.emplace_back();
        msg.nId = nId;
        msg.nValue = nValue;
        std::snprintf(msg.szName, sizeof(msg.szName), "%s", szSender ? szSender : "");
        return;
    }
    ShowFestivalMessage(nId, nValue, szSender);
}

// The newest waiting message comes first.
void CPWorldActivity::EndReceiveMessage()
{
    if (m_FestivalQueue.empty()) {
        m_bFestivalShowing = false;
        return;
    }
    const stFestivalMsg msg = m_FestivalQueue.back();
    m_FestivalQueue.pop_back();
    ShowFestivalMessage(msg.nId, msg.nValue, msg.szName);
}

// A rose message whose text is unknown, or a message of another kind, is dropped.
bool CPWorldActivity::ShowFestivalMessage(int nId, int nValue, const char* szSender)
{
    const int nLine = nValue - 1;
    if (nId == kQixiId) {
        FireUIEvent(m_pGameUI, 508, "'%s', '%s'", szSender, LineOf(kQixiLines, nLine));
    } else if (nId == kRoseId) {
        char szShown[kRoseTextMax];
        if (!RoseText(nValue, szShown, sizeof(szShown)))
            return false;
        FireUIEvent(m_pGameUI, 268, "'%s', '%s'", szSender, szShown);
    } else if (nId == kMoonIdA || nId == kMoonIdB) {
        FireUIEvent(m_pGameUI, 509, "'%s', '%s'", szSender, LineOf(kMoonLines, nLine));
    } else {
        return false;
    }
    m_bFestivalShowing = true;
    return true;
}

void CPWorldActivity::OnDrawItem(stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr || m_pDisplay == nullptr || m_pResourceMgr == nullptr)
        return;
    for (const CellRoute* pRoute = kCellRoutes; pRoute->pfnDraw != nullptr; ++pRoute) {
        if (pCell->nWidgetId >= pRoute->nFirstId && pCell->nWidgetId <= pRoute->nLastId) {
            (this->*pRoute->pfnDraw)(*pCell);
            return;
        }
    }
}

void CPWorldActivity::DrawCellText(const stCellDrawCtx& cell, int nOffsetX, int nWidth, const char* szText, int nAlign)
{
    m_pDisplay->DrawText(cell.rect.x + nOffsetX, cell.rect.y, nWidth, kRowHeight, szText, kFontSize, 0, kTextColor,
                         nAlign);
}

void CPWorldActivity::DrawRoseCell(const stCellDrawCtx& cell)
{
    char szShown[100] = "";
    if (cell.nCellIndex < INT32_MAX)
        RoseText(cell.nCellIndex + 1, szShown, sizeof(szShown));
    DrawCellText(cell, 10, 230, szShown, kAlignLeft);
}

void CPWorldActivity::DrawQixiCell(const stCellDrawCtx& cell)
{
    DrawCellText(cell, 10, 230, LineOf(kQixiLines, cell.nCellIndex), kAlignLeft);
}

void CPWorldActivity::DrawMoonCell(const stCellDrawCtx& cell)
{
    DrawCellText(cell, 10, 230, LineOf(kMoonLines, cell.nCellIndex), kAlignLeft);
}

void CPWorldActivity::DrawOldFriendsCell(const stCellDrawCtx& cell)
{
    if (cell.nCellIndex < 0 || cell.nCellIndex >= kOldFriendsRows)
        return;
    const size_t nList = kOldFriendsLists[cell.nWidgetId - 1537];
    const BodyReader row(m_OldFriends + nList + 1 + cell.nCellIndex * kOldFriendsRowSize, kOldFriendsRowSize);
    DrawRankAndName(cell, row, 8, 52);
    DrawCellNumber(cell, 154, 61, row.U16(40));
    DrawCellNumber(cell, 215, 75, row.I32(48));
}

void CPWorldActivity::DrawVegaCell(const stCellDrawCtx& cell)
{
    const BodyReader board(m_Vega, sizeof(m_Vega));
    if (cell.nCellIndex < 0 || cell.nCellIndex >= board.U8(5) || cell.nCellIndex >= kVegaRows)
        return;
    const BodyReader row = board.From(6 + cell.nCellIndex * kVegaRowSize);
    DrawRankAndName(cell, row, 10, 47);
    DrawCellNumber(cell, 134, 90, row.U16(0));
    DrawCellNumber(cell, 210, 60, row.I16(43));
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    ILoginMgr* pLoginMgr = pCore ? pCore->GetLoginMgr() : nullptr;
    const char* szKind = pLoginMgr ? pLoginMgr->GetKindName(row.I8(42)) : nullptr;
    char szText[100];
    std::snprintf(szText, sizeof(szText), "%s", szKind ? szKind : "");
    DrawCellText(cell, 272, 60, szText, kAlignCentre);
}

void CPWorldActivity::DrawShenlongCell(const stCellDrawCtx& cell)
{
    const BodyReader list(m_Shenlong + kShenlongLists[cell.nWidgetId - 1653], 3 + kShenlongRows * kShenlongRowSize);
    if (cell.nCellIndex < 0 || cell.nCellIndex > list.I16(1) - 1 || cell.nCellIndex >= kShenlongRows)
        return;
    const BodyReader row = list.From(3 + cell.nCellIndex * kShenlongRowSize);
    DrawRankAndName(cell, row, 8, 52);
    DrawCellNumber(cell, 120, 61, row.U16(40));
    DrawCellNumber(cell, 175, 75, row.I16(42));
    const int nSeconds = row.I32(44);
    char szText[100];
    std::snprintf(szText, sizeof(szText), "%d:%d:%d", nSeconds / 3600, nSeconds % 3600 / 60, nSeconds % 60);
    DrawCellText(cell, 245, 75, szText, kAlignCentre);
}

// The first two columns of a ranking row: the rank (item + 1) and the name.
void CPWorldActivity::DrawRankAndName(const stCellDrawCtx& cell, const BodyReader& row, size_t nNameAt, int nNameX)
{
    DrawCellNumber(cell, 0, 50, cell.nCellIndex + 1);
    char szName[kNameWidth + 1];
    row.CopyText(nNameAt, kNameWidth, szName, sizeof(szName));
    DrawCellText(cell, nNameX, 90, szName, kAlignCentre);
}

void CPWorldActivity::DrawCellNumber(const stCellDrawCtx& cell, int nOffsetX, int nWidth, int nValue)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%d", nValue);
    DrawCellText(cell, nOffsetX, nWidth, szText, kAlignCentre);
}
