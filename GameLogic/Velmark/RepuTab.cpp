/*
 * Builds and shows the reputation tab of the achievement dialog. OnRepuMessage copies the value
 * block from the role data, Rebuild turns every reputation record into a row grouped under its
 * category key, and RefreshList sends the selected tab's rows to the UI as one event each. A row
 * holds stage progress from BuildStage, reward texts split by BuildRewards, and picture figures
 * made on the module's owner, which ReleaseRows destroys before rows are rebuilt. OnDrawItem draws
 * those pictures per list cell, and TipSlotOf maps a cell to a reward slot for HasSlotTip and
 * GetSlotTip. lua_Repu_SelectCategory sets the tab, which kTabKeys turns into a category key.
 */
#include "GameLogic/Velmark/RepuTab.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IAvatar.h"
#include "IGameUI.h"
#include "IModuleManager.h"
#include "IRoleData.h"
#include "StringDecoder.h"

namespace {
// UI event fired once per shown row.
constexpr int kUIEventRepuItem = 303;
// List variable holding the row count; the scroll variable below is reset to 0 after each refresh.
constexpr int kVarRowCount = 32;
constexpr int kVarScrollPos = 19;
// Stages per record; the stage search never goes past the last.
constexpr int kStageCount = 5;
// Used as both current value and span, so a row with no value shows a full bar.
constexpr int kFullSpan = 3000;
// Picture model ids are this base ORed with the low 16 bits of the record's id, e.g. id 0x10005
// gives 0xCA0005.
constexpr int kPictureBase = 0xCA0000;
// A list cell index is row * 10 + column; e.g. cell 43 is row 4, column 3, and only columns 1 to 4
// hold rewards.
constexpr int kCellsPerRow = 10;
// DrawPicture places a figure at x + offset, y + 2 * offset, so an icon lands at (x + 33, y + 66).
constexpr int kIconOffset = 33;
constexpr int kPictureOffset = 13;

// Category key of each tab; tabs 1, 2 and 4 share one.
constexpr int kTabKeys[CRepuTab::kTabCount] = {1, 0, 0, 2, 0, 10};

// Reward slot of each line, by the number of lines (1 to 4).
constexpr int kTextSlot[4][4] = {
    {0, 1, 2, 3},
    {0, 1, 2, 3},
    {0, 2, 1, 3},
    {0, 2, 1, 3},
};

// Reward slot whose tip a column (1 to 4) shows, by the row type (1 to 4).
constexpr int kTipSlot[4][4] = {
    {0, 1, 0, 3},
    {0, 1, 0, 1},
    {0, 2, 2, 1},
    {0, 1, 2, 3},
};

// Columns (1 to 4) that show a reward, by the row type (1 to 4).
constexpr bool kHasTip[4][4] = {
    {false, false, true, false},
    {false, false, true, true},
    {true, false, true, true},
    {true, true, true, true},
};

// The picture a column (1 to 4) draws and its vertical offset, by the row type (0 to 4).
struct stCellPicture
{
    // Indexes the row's anPicHandle.
    int nPicture;   // -1: the column draws nothing
    // Added to the cell's y before DrawPicture adds its own offset.
    int nDy;
};
// Indexed by the row's nTextCount (0 to 4), then by column - 1; e.g. a row with 4 texts, column 2,
// draws picture 2 at dy -1.
constexpr stCellPicture kCellPictures[5][4] = {
    {{-1, 0}, {-1, 0}, {0, 5}, {1, -1}},
    {{-1, 0}, {-1, 0}, {0, 5}, {1, -1}},
    {{-1, 0}, {-1, 0}, {0, 5}, {1, -1}},
    {{0, 5}, {-1, 0}, {1, 5}, {2, -1}},
    {{0, 5}, {2, -1}, {1, 5}, {3, -1}},
};

// Both 0 and -1 count as no figure; -1 is what MakePicture and BuildRow store when none was made.
bool IsFigureSet(int nHandle)
{
    return nHandle != 0 && nHandle != -1;
}

// A picture figure on the module's owner showing the picture id; -1 when none was made.
int MakePicture(CVelmark& module, int nPictureId)
{
    IModuleManager* pOwner = module.GetOwner();
    IAvatar* pFigure = pOwner ? pOwner->CreateObject(DECODED("UIPicture")) : nullptr;
    if (pFigure == nullptr)
        return -1;
    // Bits of the id above the low 16 are dropped.
    pFigure->SetModel(kPictureBase | (nPictureId & 0xFFFF));
    return pFigure->GetId();
}

void DrawPicture(CVelmark& module, int nHandle, int nOffset, int nX, int nY)
{
    IKernel* pKernel = module.GetKernel();
    IAvatar* pFigure = pKernel ? pKernel->GetAvatar(nHandle) : nullptr;
    // Without a kernel or a figure for the handle nothing is drawn.
    if (pFigure == nullptr)
        return;
    pFigure->SetPosition(nX + nOffset, nY + 2 * nOffset);
    pFigure->DrawFrame(0, 0, -1, -1, 0.0f);
}

void BuildStage(const BodyReader& record, int nValue, stRepuRow& row)
{
    // The stage is the first whose limit exceeds the value; with limits 100, 300, 600, 1000 and
    // 1500 and value 350 it is stage 2, lower bound 300, nCur 50, nSpan 300, nState 2.
    int nStage = 0;
    while (nStage < kStageCount - 1 && record.I32(repu_record::kStages + nStage * repu_record::kStageSize + repu_record::kStageLimit) <= nValue)
        ++nStage;
    // Limits are widened so the subtractions below cannot overflow 32 bits before the result is
    // cast back.
    const auto LimitOf = [&](int i) { return static_cast<int64_t>(record.I32(repu_record::kStages + i * repu_record::kStageSize + repu_record::kStageLimit)); };
    const int64_t nLower = nStage == 0 ? 0 : LimitOf(nStage - 1);
    // State 2 once the value reaches the first limit, 1 below it; 0 is left for ids with no value.
    row.nState = nValue >= LimitOf(0) ? 2 : 1;
    row.nCur = static_cast<int32_t>(nValue - nLower);
    row.nSpan = static_cast<int32_t>(LimitOf(nStage) - nLower);
    char szStageName[repu_record::kStageNameWidth + 1];
    record.CopyText(repu_record::kStages + nStage * repu_record::kStageSize, repu_record::kStageNameWidth, szStageName, sizeof(szStageName));
    std::snprintf(row.szStage, sizeof(row.szStage), DECODED("【%s】"), szStageName);
}

// Splits each reward text "…<short marker>short<long marker>long" into its slot.
// The record is the host's own and is read again by the next rebuild: work on a copy.
void BuildRewards(const BodyReader& record, stRepuRow& row)
{
    const std::string strFirst = DECODED("<S>");
    const std::string strSecond = DECODED("<L>");
    // Counts the leading texts whose first byte is not zero; an empty text ends the count even if
    // later ones are filled.
    row.nTextCount = 0;
    while (row.nTextCount < stRepuRow::kRewards
           && record.U8(repu_record::kRewardTexts + row.nTextCount * repu_record::kRewardTextWidth) != 0)
        ++row.nTextCount;
    // Every slot is read, including texts past an empty one.
    for (int k = 0; k < stRepuRow::kRewards; ++k) {
        const std::string strText = record.Text(repu_record::kRewardTexts + k * repu_record::kRewardTextWidth, repu_record::kRewardTextWidth);
        const size_t nFirst = strText.find(strFirst);
        const size_t nCut = strText.find(strSecond);
        if (nFirst == std::string::npos || nCut == std::string::npos)
            continue;  // its slot stays empty; another line's slot is not touched
        // Without a first line the slot table has no row: the line keeps its own slot.
        const int nSlot = row.nTextCount == 0 ? k : kTextSlot[row.nTextCount - 1][k];
        // When the second marker precedes the first, the short text runs to the end of the text.
        const size_t nShort = nFirst + strFirst.size();
        const std::string_view text(strText);
        CopyGbkText(row.aszShort[nSlot], sizeof(row.aszShort[nSlot]),
                    text.substr(nShort, nCut >= nShort ? nCut - nShort : std::string_view::npos));
        // The long text is everything after the second marker.
        CopyGbkText(row.aszLong[nSlot], sizeof(row.aszLong[nSlot]), text.substr(nCut + strSecond.size()));
    }
}
}  // namespace

void CRepuTab::OnRepuMessage(CVelmark& module)
{
    IRoleData* pSource = module.GetRepuSource();
    if (pSource == nullptr)
        return;
    // Without a value block the values from the last message are kept; the block must hold at
    // least as many ints as m_anValues.
    if (const int* pValues = pSource->GetRepuValues())
        std::memcpy(m_anValues, pValues, sizeof(m_anValues));
    Rebuild(module, *pSource);
    RefreshList(module);
}

// ReleaseRows runs before new rows are stored so the old rows' figures are destroyed first; rows
// keep the id order within each category.
void CRepuTab::Rebuild(CVelmark& module, IRoleData& source)
{
    std::vector<int> ids;
    source.GetRepuIds(ids);
    ReleaseRows(module);
    for (int nRepuId : ids) {
        const int nKey = source.GetRepuCategory(nRepuId);
        stRepuRow row{};
        BuildRow(module, source, nRepuId, row);
        m_Rows[nKey].push_back(row);
    }
}

void CRepuTab::BuildRow(CVelmark& module, IRoleData& source, int nRepuId, stRepuRow& row) const
{
    const void* pRecord = source.GetRepuRecord(nRepuId);
    // Rebuild stores the row even then, with all fields left as row{} made them.
    if (pRecord == nullptr)
        return;
    const BodyReader record(pRecord, repu_record::kRecordSize);
    record.CopyText(repu_record::kName, repu_record::kNameWidth, row.szName, sizeof(row.szName));
    record.CopyText(repu_record::kDesc, repu_record::kDescWidth, row.szDesc, sizeof(row.szDesc));
    // An id outside the value block has no value to show.
    if (nRepuId >= 0 && nRepuId < kValueCount) {
        BuildStage(record, m_anValues[nRepuId], row);
    } else {
        std::snprintf(row.szStage, sizeof(row.szStage), "%s", DECODED("声望已达巅峰"));
        row.nCur = row.nSpan = kFullSpan;
        row.nState = 0;
    }
    BuildRewards(record, row);
    // Without a display no figures are made for the row.
    if (module.GetDisplay() == nullptr)
        return;
    const int nIconId = record.I32(repu_record::kIconId);
    // An icon id of 0 stores -1, so no figure is drawn or destroyed.
    row.nIconHandle = nIconId == 0 ? -1 : MakePicture(module, nIconId);
    for (int k = 0; k < stRepuRow::kRewards; ++k)
        if (const int nPictureId = record.I32(repu_record::kRewardPictures + 4 * k))
            row.anPicHandle[k] = MakePicture(module, nPictureId);
}

void CRepuTab::ReleaseRows(CVelmark& module)
{
    IModuleManager* pOwner = module.GetOwner();
    for (const auto& category : m_Rows) {
        for (const stRepuRow& row : category.second) {
            // Without an owner no figure is destroyed, but the rows are still cleared below.
            if (pOwner == nullptr)
                break;
            if (IsFigureSet(row.nIconHandle))
                pOwner->DestroyObject(row.nIconHandle);
            // a picture that could not be made is no figure to destroy
            for (int nHandle : row.anPicHandle)
                if (IsFigureSet(nHandle))
                    pOwner->DestroyObject(nHandle);
        }
    }
    m_Rows.clear();
}

// Null for a tab out of range or a key with no rows; tabs 1, 2 and 4 share key 0 and so show the
// same rows.
const std::vector<stRepuRow>* CRepuTab::SelectedRows() const
{
    if (m_nSelectedTab < 0 || m_nSelectedTab >= kTabCount)
        return nullptr;
    auto it = m_Rows.find(kTabKeys[m_nSelectedTab]);
    return it == m_Rows.end() ? nullptr : &it->second;
}

const stRepuRow* CRepuTab::RowAt(int nRow) const
{
    const std::vector<stRepuRow>* pRows = SelectedRows();
    if (pRows == nullptr || nRow < 0 || static_cast<size_t>(nRow) >= pRows->size())
        return nullptr;
    return &(*pRows)[nRow];
}

void CRepuTab::RefreshList(CVelmark& module)
{
    // A tab out of range leaves the UI untouched; a tab with no rows still sets the count to 0.
    if (m_nSelectedTab < 0 || m_nSelectedTab >= kTabCount)
        return;
    static const std::vector<stRepuRow> kNoRows;
    const std::vector<stRepuRow>* pRows = SelectedRows();
    const std::vector<stRepuRow>& rows = pRows ? *pRows : kNoRows;
    IGameUI* pGameUI = module.GetGameUI();
    if (pGameUI == nullptr)
        return;
    if (IUIWindow* pList = pGameUI->FindWindow(DECODED("UI.gameui.achievedlg.tabReputation.RepuContainer"))) {
        stUIVar var;
        var.nVarId = kVarRowCount;
        pList->GetVar(var);
        // The count is written only when it changed.
        if (var.nValue != static_cast<int>(rows.size())) {
            var.nValue = static_cast<int>(rows.size());
            pList->SetVar(var);
        }
    }
    const char* szFormat = DECODED("%d,'%s','%s','%s','%s','%s','%s',%d,%d,%d,'%s'");
    // Each event carries the row's position, its texts, its progress numbers and its stage text,
    // in the format's order.
    for (size_t i = 0; i < rows.size(); ++i) {
        const stRepuRow& row = rows[i];
        FireUIEvent(pGameUI, kUIEventRepuItem, szFormat, static_cast<int>(i), row.szName, row.szDesc, row.aszShort[0],
                    row.aszShort[1], row.aszShort[2], row.aszShort[3], row.nCur, row.nSpan, row.nState, row.szStage);
    }
    if (IUIWindow* pScroll = pGameUI->FindWindow("UI.gameui.achievedlg.tabReputation.RepuContainer.vscroll")) {
        stUIVar var;
        var.nVarId = kVarScrollPos;
        var.nValue = 0;
        pScroll->SetVar(var);
    }
}

void CRepuTab::OnDrawItem(CVelmark& module, const stCellDrawCtx& cell)
{
    // In the icon widget a cell index is the row itself.
    if (cell.nWidgetId == kIconWidget) {
        const stRepuRow* pRow = RowAt(cell.nCellIndex);
        if (pRow != nullptr && IsFigureSet(pRow->nIconHandle))
            DrawPicture(module, pRow->nIconHandle, kIconOffset, cell.rect.x, cell.rect.y);
        return;
    }
    if (cell.nWidgetId != kListWidget || cell.nCellIndex < 0)
        return;
    const stRepuRow* pRow = RowAt(cell.nCellIndex / kCellsPerRow);
    const int nColumn = cell.nCellIndex % kCellsPerRow;
    // nTextCount must be 0 to 4 to index kCellPictures.
    if (pRow == nullptr || nColumn < 1 || nColumn > 4 || pRow->nTextCount < 0 || pRow->nTextCount > 4)
        return;
    const stCellPicture& pic = kCellPictures[pRow->nTextCount][nColumn - 1];
    if (pic.nPicture < 0 || !IsFigureSet(pRow->anPicHandle[pic.nPicture]))
        return;
    DrawPicture(module, pRow->anPicHandle[pic.nPicture], kPictureOffset, cell.rect.x + 5, cell.rect.y + pic.nDy);
}

int CRepuTab::TipSlotOf(int nCellIndex) const
{
    if (nCellIndex < 0)
        return -1;
    // E.g. a row with 3 texts: column 2 has no tip (kHasTip[2][1]) and column 3 shows slot
    // kTipSlot[2][2], which is 2.
    const stRepuRow* pRow = RowAt(nCellIndex / kCellsPerRow);
    const int nColumn = nCellIndex % kCellsPerRow;
    if (pRow == nullptr || pRow->nTextCount < 1 || pRow->nTextCount > 4 || nColumn < 1 || nColumn > 4)
        return -1;
    if (!kHasTip[pRow->nTextCount - 1][nColumn - 1])
        return -1;
    return kTipSlot[pRow->nTextCount - 1][nColumn - 1];
}

void CRepuTab::HasSlotTip(stSlotTipCtx& ctx) const
{
    // Only ever sets the flag; a cell without a tip leaves it as the caller set it.
    if (TipSlotOf(ctx.nCellIndex) >= 0)
        ctx.bHasTip = 1;
}

void CRepuTab::GetSlotTip(stSlotTipCtx& ctx) const
{
    const int nSlot = TipSlotOf(ctx.nCellIndex);
    if (nSlot < 0)
        return;
    // TipSlotOf returned a slot, so the row exists.
    const stRepuRow& row = *RowAt(ctx.nCellIndex / kCellsPerRow);
    const char* szLong = row.aszLong[nSlot];
    // The long text is split at its first "||": the part before is the description and the part
    // after is the condition, empty when there is no separator.
    const size_t nLong = strnlen(szLong, sizeof(row.aszLong[nSlot]) - 1);
    const char* szSeparator = DECODED("||");
    const char* pSplit = nullptr;
    // by GBK characters: a character's second byte may be '|'
    for (const char* p = szLong; p + 1 < szLong + nLong; p += IsGbkPair(p[0], p[1]) ? 2 : 1)
        if (p[0] == szSeparator[0] && p[1] == szSeparator[1]) {
            pSplit = p;
            break;
        }
    const int nFirstLen = static_cast<int>(pSplit ? pSplit - szLong : nLong);
    const char* szSecond = pSplit ? pSplit + 2 : "";
    const char* szNameMark = DECODED("#cFFD700");
    const char* szTextMark = DECODED("#cFFFFFF");
    // The tip is the short text on a name mark, the description on the text mark, a blank line, a
    // label on its own mark and the condition.
    std::snprintf(ctx.szTip, sizeof(ctx.szTip), DECODED("%s%s\n%s%.*s\n\n%s%s%s\n%s\n"), szNameMark, row.aszShort[nSlot], szTextMark,
                  nFirstLen, szLong, DECODED("#c00FF00"), DECODED("领取条件："), szTextMark, szSecond);
}

// The tab is not range-checked here; an out-of-range tab makes RefreshList do nothing.
int lua_Repu_SelectCategory(lua_State* L)
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    if (pModule == nullptr)
        return 0;
    CRepuTab& tab = pModule->GetRepuTab();
    tab.SetSelectedTab(LuaArgInt(L, 1));
    tab.RefreshList(*pModule);
    return 0;
}
