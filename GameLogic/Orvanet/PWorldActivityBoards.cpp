// The ranking boards (old friends, Shenlong hall, Vega garden) with their
// owner-drawn lists, the festival messages shown one at a time, and the
// multi-dragon timer.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/GbkText.h"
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

// Message 112 boards, each kept from activity_msg::kCategoryData on; offsets
// in the copy. Category 7: the old friends' ranking, three lists.
namespace old_friends {
constexpr size_t kLists[] = {5, 578, 1151};  // each a u8 row count, then kRows rows
constexpr size_t kListRows = 1;              // in a list: its first row
constexpr int kRows = 11;
constexpr size_t kRowSize = 52;
constexpr size_t kRowName = 8;     // char[kNameWidth], in a row: name (GBK)
constexpr size_t kRowValueA = 40;  // u16, in a row: value A
constexpr size_t kRowValueB = 48;  // i32, in a row: value B
}  // namespace old_friends

// Category 8: the Shenlong hall ranking, three lists.
namespace shenlong_board {
constexpr size_t kLists[] = {1, 964, 1927};  // each a byte not read, the count, then kRows rows
constexpr size_t kListCount = 1;             // i16, in a list: its rows; at most kRows are drawn
constexpr size_t kListRows = 3;              // in a list: its first row
constexpr int kRows = 20;
constexpr size_t kRowSize = 48;
constexpr size_t kListSize = kListRows + kRows * kRowSize;
constexpr size_t kRowName = 8;     // char[kNameWidth], in a row: name (GBK)
constexpr size_t kRowValueA = 40;  // u16, in a row: value A
constexpr size_t kRowValueB = 42;  // i16, in a row: value B
constexpr size_t kRowSeconds = 44; // i32, in a row: a time in seconds, shown as h:m:s
}  // namespace shenlong_board

// Category 10: the Vega garden ranking.
namespace vega_board {
constexpr size_t kListTime = 1;    // i32: server seconds (ISync clock) when the list was made; stale after 5 days
constexpr size_t kCount = 5;       // u8: rows; an empty or stale list shows a tip instead
constexpr size_t kRows = 6;        // at most kMaxRows rows of kRowSize bytes
constexpr int kMaxRows = 10;
constexpr size_t kRowSize = 45;
constexpr size_t kRowValueA = 0;   // u16, in a row: value A
constexpr size_t kRowName = 10;    // char[kNameWidth], in a row: name (GBK)
constexpr size_t kRowCode = 42;    // i8, in a row: a code the network module names
constexpr size_t kRowValueB = 43;  // i16, in a row: value B
}  // namespace vega_board

// Category 27: the multi-dragon timer. Offsets in the body.
namespace dragon_msg {
constexpr size_t kSubType = 3;  // u8: 2 the timer; others are not read
constexpr size_t kA = 4;        // i32: value a
constexpr size_t kB = 8;        // i32: value b
constexpr size_t kStart = 12;   // i32: start time, server seconds (ISync clock)
}  // namespace dragon_msg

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
    using old_friends::kLists;
    body.Copy(activity_msg::kCategoryData, m_OldFriends, sizeof(m_OldFriends));
    FireUIEvent(m_pGameUI, 269, "%d, %d, %d", m_OldFriends[kLists[0]], m_OldFriends[kLists[1]], m_OldFriends[kLists[2]]);
}

void CPWorldActivity::OnShenlongBoard(const BodyReader& body)
{
    body.Copy(activity_msg::kCategoryData, m_Shenlong, sizeof(m_Shenlong));
    FireUIEvent(m_pGameUI, 496, "%d", 1);
}

// A list more than five days old, or an empty one, is not worth showing.
void CPWorldActivity::OnVegaBoard(const BodyReader& body)
{
    body.Copy(activity_msg::kCategoryData, m_Vega, sizeof(m_Vega));
    const BodyReader board(m_Vega, sizeof(m_Vega));
    const int nCount = board.U8(vega_board::kCount);
    const int64_t nAge = static_cast<int64_t>(ServerSeconds(m_pSync)) - board.I32(vega_board::kListTime);
    if (nCount != 0 && nAge <= kVegaMaxAge)
        FireUIEvent(m_pGameUI, 497, "%d, %d", 1, nCount);
    else if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipVegaStale, 0);
}

void CPWorldActivity::OnDragonMsg(const BodyReader& body)
{
    if (body.U8(dragon_msg::kSubType) != 2)
        return;
    m_nDragonA = body.I32(dragon_msg::kA);
    m_nDragonB = body.I32(dragon_msg::kB);
    m_nDragonStart = body.I32(dragon_msg::kStart);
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
        CopyGbkText(msg.szName, sizeof(msg.szName), szSender ? szSender : "");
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
    using namespace old_friends;
    if (cell.nCellIndex < 0 || cell.nCellIndex >= kRows)
        return;
    const size_t nList = kLists[cell.nWidgetId - 1537];
    const BodyReader row(m_OldFriends + nList + kListRows + cell.nCellIndex * kRowSize, kRowSize);
    DrawRankAndName(cell, row, kRowName, 52);
    DrawCellNumber(cell, 154, 61, row.U16(kRowValueA));
    DrawCellNumber(cell, 215, 75, row.I32(kRowValueB));
}

void CPWorldActivity::DrawVegaCell(const stCellDrawCtx& cell)
{
    using namespace vega_board;
    const BodyReader board(m_Vega, sizeof(m_Vega));
    if (cell.nCellIndex < 0 || cell.nCellIndex >= board.U8(kCount) || cell.nCellIndex >= kMaxRows)
        return;
    const BodyReader row = board.From(kRows + cell.nCellIndex * kRowSize);
    DrawRankAndName(cell, row, kRowName, 47);
    DrawCellNumber(cell, 134, 90, row.U16(kRowValueA));
    DrawCellNumber(cell, 210, 60, row.I16(kRowValueB));
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    ILoginMgr* pLoginMgr = pCore ? pCore->GetLoginMgr() : nullptr;
    const char* szKind = pLoginMgr ? pLoginMgr->GetKindName(row.I8(kRowCode)) : nullptr;
    char szText[100];
    CopyGbkText(szText, sizeof(szText), szKind ? szKind : "");
    DrawCellText(cell, 272, 60, szText, kAlignCentre);
}

void CPWorldActivity::DrawShenlongCell(const stCellDrawCtx& cell)
{
    using namespace shenlong_board;
    const BodyReader list(m_Shenlong + kLists[cell.nWidgetId - 1653], kListSize);
    if (cell.nCellIndex < 0 || cell.nCellIndex > list.I16(kListCount) - 1 || cell.nCellIndex >= kRows)
        return;
    const BodyReader row = list.From(kListRows + cell.nCellIndex * kRowSize);
    DrawRankAndName(cell, row, kRowName, 52);
    DrawCellNumber(cell, 120, 61, row.U16(kRowValueA));
    DrawCellNumber(cell, 175, 75, row.I16(kRowValueB));
    const int nSeconds = row.I32(kRowSeconds);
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
