// The pulse training's script functions, its undo selection and the star texts.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include "GameLogic/Orvanet/PulseTrain.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDataTable.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"

namespace {
// Lowest page the cost lookup and SetPulseTrainCurPage clamp to; other functions pass the script's
// page unchecked, and Page() creates an empty entry for any new id.
constexpr int kFirstPage = 1;
constexpr int kLastPage = 10;
// Only the first ten positions in by-pulse order can be counted as selected or walked by
// UndoSelected.
constexpr int kUndoPositions = 10;
constexpr const char* kUnknownAttr = "未知属性";
constexpr const char* kDefaultAttr = "物理攻击";
constexpr const char* kTooManySelected = "每次回退操作最多保留7项";
constexpr const char* kInvalidUndo = "无效操作";

// The undo record (stUnAct, kUnActSize bytes) the undo request carries.
namespace un_act {
// Entry n starts at byte 2 + 4n, so the 34 bytes hold eight entries: entry 7 takes bytes 30 to 33.
constexpr size_t kPageId = 0;      // u8
constexpr size_t kEntryCount = 1;  // u8: entries, kEntrySize bytes each from kEntries
constexpr size_t kEntries = 2;
constexpr size_t kEntrySize = 4;
constexpr size_t kPulseId = 0;     // in an entry, u8
constexpr size_t kStarCounts = 1;  // in an entry, u8 each, one byte apart: stars of grades 0, 1, 2 taken back
}  // namespace un_act

// May be null; every script function checks it before use.
CPulseTrain* Train()
{
    return CPulseTrain::GetSingletonPtr();
}

// The count must match exactly; a call with extra arguments does nothing.
bool HasArgs(lua_State* L, int nCount)
{
    return lua_gettop(L) == nCount;
}

// A missing table or missing row gives a reader of length 0, which callers test with Empty().
BodyReader RowOf(IDataTable* pTable, int nKey, int nKeySize, size_t nRowSize)
{
    const void* pRow = pTable ? pTable->Find(&nKey, nKeySize) : nullptr;
    return BodyReader(pRow, pRow ? nRowSize : 0);
}

// Returns how many values were pushed, so callers can add it to their own Lua return count.
int PushInts(lua_State* L, std::initializer_list<int> values)
{
    for (int nValue : values)
        lua_pushinteger(L, nValue);
    return static_cast<int>(values.size());
}

int lua_TrainPulse(lua_State* L)
{
    if (CPulseTrain* pTrain = Train(); pTrain && HasArgs(L, 1))
        pTrain->SendActive(LuaArgInt(L, 1));
    return 0;
}

// Table 92 rows 40 and 39 give the cost of the page's next training step.
int lua_GetPulseTrainCost(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1) || pTrain->CostTable() == nullptr)
        return 0;
    // Page() inserts into the page map, so the id is clamped before the lookup.
    const int nPage = std::clamp(LuaArgInt(L, 1), kFirstPage, kLastPage);
    const int nLeft = pTrain->Page(nPage).uLeftPoints;
    // Two values are pushed, row 40 first, then row 39.
    for (int nRowKey : {40, 39}) {
        const BodyReader row = RowOf(pTrain->CostTable(), nRowKey, 2, CPulseTrain::kCostRowSize);
        const bool bHasCost = nLeft >= 1 && nLeft <= 10;
        // The cost column moves back as points are used: 10 left reads offset 2, 1 left reads
        // offset 38, whose four bytes end the 42-byte row. Outside 1..10 the value is 0.
        lua_pushnumber(L, bHasCost ? row.I32(2 + 4 * static_cast<size_t>(10 - nLeft)) : 0);
    }
    return 2;
}

int lua_GetPulseTrainItemInfo(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    // With no arguments it only asks the server for the pages and returns nothing.
    if (lua_gettop(L) == 0) {
        pTrain->SendQuery();
        return 0;
    }
    if (!HasArgs(L, 2))
        return 0;
    const int nPosition = LuaArgInt(L, 2);
    const std::optional<CPulseTrain::stPulseStar> star = pTrain->StarAt(LuaArgInt(L, 1), nPosition);
    if (!star)
        return 0;
    lua_pushstring(L, pTrain->PulseName(star->uPulseId));
    lua_pushinteger(L, star->uGrade);
    lua_pushstring(L, pTrain->AttrName(star->nAttrKind, kDefaultAttr));
    // Five values in all. SelectionFlag reads through operator[], so an unseen position gets a 0
    // entry, which CountUnActSel does not count.
    return 3 + PushInts(L, {star->nAttrValue, pTrain->SelectionFlag(nPosition)});
}

int lua_SetPulseTrainUnActItem(lua_State* L)
{
    // The first argument is not read; the second is the position, the third the flag.
    if (CPulseTrain* pTrain = Train(); pTrain && HasArgs(L, 3))
        pTrain->SelectForUndo(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int lua_GetPulseTrainStarNum(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    // A wrong argument count pushes 0 instead of returning nothing.
    const size_t nStars = HasArgs(L, 1) ? pTrain->Page(LuaArgInt(L, 1)).starsByPulse.size() : 0;
    lua_pushinteger(L, static_cast<lua_Integer>(nStars));
    return 1;
}

int lua_GetPulseTrainCurPage(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    return pTrain ? PushInts(L, {pTrain->GetCurPage()}) : 0;
}

int lua_SetPulseTrainCurPage(lua_State* L)
{
    if (CPulseTrain* pTrain = Train(); pTrain && HasArgs(L, 1))
        pTrain->SetCurPage(std::clamp(LuaArgInt(L, 1), kFirstPage, kLastPage));
    return 0;
}

int lua_IsPulseTrainPageAct(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1))
        return 0;
    const int nPage = LuaArgInt(L, 1);
    // Also makes the page current, without the 1..10 clamp that SetPulseTrainCurPage applies.
    pTrain->SetCurPage(nPage);
    lua_pushboolean(L, nPage <= pTrain->GetActPageNum());
    return 1;
}

// The grade of the index-th star of a pulse, counting grade 0, then 1, then 2.
int GradeOfStar(const CPulseTrain::stPulseStars& entry, int nIndex)
{
    // Counts {2,1,3}: indices 0 and 1 give grade 0, index 2 gives grade 1, indices 3 to 5 give
    // grade 2, and index 6 gives -1.
    int nSeen = 0;
    for (int g = 0; g < 3; ++g) {
        nSeen += entry.nCounts[g];
        if (nIndex < nSeen)
            return g;
    }
    return -1;
}

// The star's grade by pulse and index, or (pulse -1) by position in grade order.
int FindStarGrade(CPulseTrain& train, int nPage, int& nPulseId, int nIndex)
{
    CPulseTrain::stPulsePageInfo& page = train.Page(nPage);
    if (nPulseId != -1)
        return nIndex < 0 ? -1 : GradeOfStar(page.pulses[nPulseId], nIndex);
    const std::optional<CPulseTrain::stPulseStar> star =
        nIndex < 0 ? std::nullopt : page.starsByGrade.At(static_cast<size_t>(nIndex));
    if (!star || star->nKey <= 0)
        return -1;
    // The grade-ordered key carries pulse and grade as decimal digits: key 231 gives pulse 3 and
    // grade 2. nPulseId is written back to the caller.
    nPulseId = star->nKey / 10 % 10;
    return star->nKey / 100;
}

int lua_GetPulseTrainStar(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    char szText[256] = "";
    int nGrade = -1;
    if (HasArgs(L, 3)) {
        int nPulseId = LuaArgInt(L, 2);
        nGrade = FindStarGrade(*pTrain, LuaArgInt(L, 1), nPulseId, LuaArgInt(L, 3));
        if (nGrade >= 0) {
            const BodyReader row = RowOf(pTrain->PulseTable(), nPulseId, 1, CPulseTrain::kPulseRecordSize);
            // A pulse without a table row returns nothing. Every other path pushes the grade and a
            // text, which is empty for grade -1 or without the item logic.
            if (row.Empty())
                return 0;
            if (pTrain->ItemLogic() != nullptr)
                FormatGbkText(szText, "/C30%s\n/C00%s     +/C31%d/C00", pTrain->PulseName(nPulseId),
                              pTrain->AttrName(row.I8(33), ""), row.I32(35 + 4 * static_cast<size_t>(nGrade)));
        }
    }
    lua_pushinteger(L, nGrade);
    // ';' in the text is replaced by line breaks through the info system when one is present.
    if (IInfoSystem* pInfo = pTrain->InfoSystem())
        pInfo->ReplaceText(szText, sizeof(szText), ";", "\n");
    lua_pushstring(L, szText);
    return 2;
}

int lua_GetPulseTrainActPageNum(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    lua_pushnumber(L, pTrain->GetActPageNum());
    return 1;
}

int lua_UnActivePulseTrain(lua_State*)
{
    if (CPulseTrain* pTrain = Train())
        pTrain->UndoSelected();
    return 0;
}

int lua_GetAccAttr(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1) || pTrain->ItemLogic() == nullptr)
        return 0;
    const int nIndex = LuaArgInt(L, 1);
    const std::map<int, int>& attrs = pTrain->AccAttr();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= attrs.size())
        return 0;
    // The map is walked in ascending attribute kind, so the index counts kinds in that order.
    const auto& [nKind, nValue] = *std::next(attrs.begin(), nIndex);
    lua_pushstring(L, pTrain->AttrName(nKind, ""));
    lua_pushnumber(L, nValue);
    return 2;
}

// The page is not stored by asking for its hole.
int lua_PulseAttackAttr(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1))
        return 0;
    const int nPage = LuaArgInt(L, 1);
    const BodyReader row = RowOf(pTrain->PageTable(), nPage, 1, CPulseTrain::kPageRowSize);
    lua_pushstring(L, pTrain->AttrName(row.U8(1), kUnknownAttr));
    // FindPage does not create a page, so an unstored page reports a hole value of 0.
    const CPulseTrain::stPulsePageInfo* pPage = pTrain->FindPage(nPage);
    lua_pushnumber(L, pPage ? pPage->uHoleValue : 0);
    return 2;
}

int lua_SubmitPulseCard(lua_State* L)
{
    // Mode 0 commits the points container 36; any other mode commits the hole container 35.
    if (CPulseTrain* pTrain = Train(); pTrain && HasArgs(L, 1))
        pTrain->SubmitGems(LuaArgInt(L, 1));
    return 0;
}

int lua_GetPulseLeftPoints(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1))
        return 0;
    lua_pushnumber(L, pTrain->Page(LuaArgInt(L, 1)).uLeftPoints);
    return 1;
}

int lua_GetPulseTrainLimitTips(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr || !HasArgs(L, 1))
        return 0;
    const BodyReader row = RowOf(pTrain->PageTable(), LuaArgInt(L, 1), 1, CPulseTrain::kPageRowSize);
    if (row.Empty()) {
        // A page with no table row gets a single space.
        lua_pushstring(L, " ");
        return 1;
    }
    char szText[256];
    // %.3d pads the picture number to three digits: 80 prints as /P080. The required star count is
    // the row's u16 at offset 5.
    std::snprintf(szText, sizeof(szText), "开启条件\n  当前重天的功力全部分配\n  累积获得星数： /P%.3d    %d颗",
                  CPulseTrain::kStarPicture, row.U16(5));
    lua_pushstring(L, szText);
    return 1;
}

// An unsigned difference: with more selections than stars it wraps, as the scripts expect.
int lua_GetPulseSelUnActNum(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    const uint32_t uStars = static_cast<uint32_t>(pTrain->Page(pTrain->GetCurPage()).starsByPulse.size());
    // For example, 3 stars with 5 selected push 4294967294.
    lua_pushnumber(L, static_cast<uint32_t>(uStars - static_cast<uint32_t>(pTrain->CountUnActSel())));
    return 1;
}

int lua_PulseTrainWgtClose(lua_State* L)
{
    // Mode 0 also clears the undo selection inside CloseSubmission.
    if (CPulseTrain* pTrain = Train(); pTrain && HasArgs(L, 1))
        pTrain->CloseSubmission(LuaArgInt(L, 1));
    return 0;
}

int lua_GetPulseSlotInfo(lua_State* L)
{
    CPulseTrain* pTrain = Train();
    if (pTrain == nullptr)
        return 0;
    const int nPage = pTrain->GetCurPage();
    const CPulseTrain::stPulsePageInfo& page = pTrain->Page(nPage);
    const BodyReader row = RowOf(pTrain->PageTable(), nPage, 1, CPulseTrain::kPageRowSize);
    lua_pushboolean(L, page.uHoleFlag != 0);
    lua_pushstring(L, pTrain->AttrName(row.U8(1), kUnknownAttr));
    // Six values for the current page: hole flag, attribute name, hole value, the row's u16 at 3,
    // the gems' hole value in container 35, and the row's byte at 7.
    return 2 + PushInts(L, {page.uHoleValue, row.U16(3), pTrain->SumSubmitValue(false), row.U8(7)});
}

// The first field is the name the UI scripts call.
const LuaFunctionRow kLuaFunctions[] = {
    {"lua_TrainPulse", lua_TrainPulse},
    {"lua_GetPulseTrainCost", lua_GetPulseTrainCost},
    {"lua_GetPulseTrainItemInfo", lua_GetPulseTrainItemInfo},
    {"lua_SetPulseTrainUnActItem", lua_SetPulseTrainUnActItem},
    {"lua_GetPulseTrainStarNum", lua_GetPulseTrainStarNum},
    {"lua_GetPulseTrainCurPage", lua_GetPulseTrainCurPage},
    {"lua_SetPulseTrainCurPage", lua_SetPulseTrainCurPage},
    {"lua_IsPulseTrainPageAct", lua_IsPulseTrainPageAct},
    {"lua_GetPulseTrainStar", lua_GetPulseTrainStar},
    {"lua_GetPulseTrainActPageNum", lua_GetPulseTrainActPageNum},
    {"lua_UnActivePulseTrain", lua_UnActivePulseTrain},
    {"lua_GetAccAttr", lua_GetAccAttr},
    {"lua_PulseAttackAttr", lua_PulseAttackAttr},
    {"lua_SubmitPulseCard", lua_SubmitPulseCard},
    {"lua_GetPulseLeftPoints", lua_GetPulseLeftPoints},
    {"lua_GetPulseTrainLimitTips", lua_GetPulseTrainLimitTips},
    {"lua_GetPulseSelUnActNum", lua_GetPulseSelUnActNum},
    {"lua_PulseTrainWgtClose", lua_PulseTrainWgtClose},
    {"lua_GetPulseSlotInfo", lua_GetPulseSlotInfo},
};
}  // namespace

void RegisterPulseTrainLuaFunctions(IGameUI* pGameUI, int nModuleId)
{
    // The table is registered under the name CPulseTrain with the module id the core passes in.
    RegisterLuaFunctions(pGameUI, nModuleId, kLuaFunctions, "CPulseTrain");
}

std::optional<CPulseTrain::stPulseStar> CPulseTrain::StarAt(int nPageId, int nPosition)
{
    const stPulsePageInfo& page = Page(nPageId);
    // Page() creates the page if it is missing; a negative position gives no star.
    return nPosition < 0 ? std::nullopt : page.starsByPulse.At(static_cast<size_t>(nPosition));
}

int CPulseTrain::CountUnActSel() const
{
    int nCount = 0;
    // Only positions 0..9 with a nonzero flag count; other entries may sit in the map without
    // effect.
    for (const auto& [nPosition, nFlag] : m_mapUnActSel)
        nCount += nPosition >= 0 && nPosition < kUndoPositions && nFlag != 0 ? 1 : 0;
    return nCount;
}

void CPulseTrain::SelectForUndo(int nPosition, int nFlag)
{
    // Flag -1 with position -1 clears everything, 0 deselects, and 1 selects while fewer than 7
    // are selected. At the limit even reselecting shows the tip, and any other flag changes
    // nothing.
    if (nFlag < 0 && nPosition < 0)
        m_mapUnActSel.clear();
    else if (nFlag == 0)
        m_mapUnActSel[nPosition] = 0;
    else if (nFlag == 1 && CountUnActSel() < kMaxUnActSel)
        m_mapUnActSel[nPosition] = 1;
    else if (nFlag == 1)
        ShowTipText(kTooManySelected);
    // The cost row is keyed by the new selection count. If no row exists, no event is fired and
    // the shown cost stays as it was.
    const BodyReader row = RowOf(m_pUnActCostTable, CountUnActSel(), 1, kUndoCostRowSize);
    if (!row.Empty())
        FireUIEvent(m_pGameUI, kEventSubmitPoints, "%d,%d,%d,%d", 1, row.I32(5), row.U16(13), row.I32(1));
}

// Stars of one pulse selected one after another become one entry with their counts.
void CPulseTrain::UndoSelected()
{
    const stPulsePageInfo& page = Page(m_nCurPage);
    const int nSelected = CountUnActSel();
    // At least one star must stay: with 3 stars, 3 selections are refused.
    if (static_cast<size_t>(nSelected) >= page.starsByPulse.size()) {
        ShowTipText(kInvalidUndo);
        return;
    }
    if (nSelected > kMaxUnActSel) {
        ShowTipText(kTooManySelected);
        return;
    }
    uint8_t unAct[kUnActSize] = {};
    unAct[un_act::kPageId] = static_cast<uint8_t>(m_nCurPage);
    auto entryAt = [&unAct](int nEntry) {
        return unAct + un_act::kEntries + un_act::kEntrySize * static_cast<size_t>(nEntry);
    };
    int nEntries = 0;
    // The walk stops at the end of the page's stars, so selections past it are not sent.
    for (int nPosition = 0; nPosition < kUndoPositions; ++nPosition) {
        const std::optional<stPulseStar> star = page.starsByPulse.At(static_cast<size_t>(nPosition));
        if (!star)
            break;
        // A skipped position still gets a 0 entry through operator[].
        if (m_mapUnActSel[nPosition] == 0)
            continue;
        // A star whose pulse matches the last written entry reuses that entry. Selected positions
        // 0 (pulse 2, grade 0), 1 (pulse 2, grade 1) and 3 (pulse 5) give two entries: pulse 2
        // with counts 1,1,0 and pulse 5. At most 7 entries arise because each one needs a counted
        // selection.
        if (nEntries > 0 && entryAt(nEntries - 1)[un_act::kPulseId] == star->uPulseId)
            --nEntries;
        uint8_t* pEntry = entryAt(nEntries);
        pEntry[un_act::kPulseId] = star->uPulseId;
        // The grade picks one of the three count bytes after the pulse id.
        ++pEntry[un_act::kStarCounts + star->uGrade];
        ++nEntries;
    }
    unAct[un_act::kEntryCount] = static_cast<uint8_t>(nEntries);
    SendUnActive(unAct);
}
