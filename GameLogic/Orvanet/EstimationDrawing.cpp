// What the evaluation screen draws through the host's callbacks: the tips of
// the lottery box and the clearance chest, the chest's icon, the cost
// digits, the lottery cells and the boss pictures.
#include "GameLogic/Orvanet/Estimation.h"

#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
// Widget ids of the lottery box and the clearance chest's item, the only two widgets whose tips
// and drawing this code handles; RegisterLuaFunctions binds its callbacks to the same two numbers.
constexpr int kWidgetLotteryBox = 1038;
constexpr int kWidgetChestItem = 1674;
// Custom control ids that OnCustomControl dispatches on; the ids of the six lottery cells come
// from kCellControls instead.
constexpr int kControlSheet = 36;
constexpr int kControlCost = 37;
constexpr int kControlCountdown = 59;
// Cell indexes up to 39 look in chest 0 and 41 to 69 in chest 1; cell 40 and anything above 69 get
// no chest and so an empty tip.
constexpr int kLastCellOfFreeChest = 39;
constexpr int kFirstCellOfPaidChest = 41;
constexpr int kLastCellOfPaidChest = 69;
constexpr int kStateStarted = 2;
constexpr int kStateWaiting = 3;
constexpr int kStateStopped = 5;
// The shake runs frames 1 to 5, and frame 5 is also the resting frame drawn for the waiting,
// spinning and stopped states.
constexpr int kShakeFrames = 5;
// The box DrawCost centres the cost digits in.
constexpr int kCostBoxWidth = 154;
constexpr int kCostBoxHeight = 20;
constexpr int kSmallAdvance = 12;
constexpr int kBigAdvance = 14;
constexpr int kSmallFontImage = 15;
constexpr int kBigFontImage = 16;
// Level handed to CreateGrayIImageByPath for the gray boss pictures.
constexpr int kGrayLevel = 100;
constexpr size_t kPathSize = 1280;

// The lottery cells: custom control, row, column and the image of their row.
struct stCellControl
{
    int nCtrlId;
    int nRow;
    int nCol;
    int nImage;
};
// Two rows of three cells on controls 60 to 65; the row's number is also the image drawn for it.
constexpr stCellControl kCellControls[] = {
    {60, 1, 1, 1}, {61, 1, 2, 1}, {62, 1, 3, 1},
    {63, 2, 1, 2}, {64, 2, 2, 2}, {65, 2, 3, 2},
};
}  // namespace

// Claims a tip only for the two known widgets and sets the flags the host reads; a null context or
// any other widget returns 0 and leaves the context untouched.
int CEstimation::HasSlotTip(stSlotTipCtx* pTip) const
{
    if (pTip == nullptr || (pTip->nWidgetId != kWidgetLotteryBox && pTip->nWidgetId != kWidgetChestItem))
        return 0;
    pTip->bHasTip = 1;
    pTip->bFlag24 = 1;
    pTip->bFlag26 = 0;
    return 1;
}

// Returns 1 once a text was set, even an empty one, and 0 for any other widget.
int CEstimation::GetSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr)
        return 0;
    if (pTip->nWidgetId == kWidgetChestItem) {
        CopyChestItemTip(*pTip);
        return 1;
    }
    if (pTip->nWidgetId == kWidgetLotteryBox) {
        GetLotteryCellTip(*pTip);
        return 1;
    }
    return 0;
}

void CEstimation::CopyChestItemTip(stSlotTipCtx& tip) const
{
    // With no chest item, or no icon on it, the tip becomes the empty string.
    IItemIcon* pTip = m_pChestItem ? m_pChestItem->GetIcon() : nullptr;
    SetSlotTipText(tip, pTip ? pTip->GetTipText(nullptr, 0, 0) : "");
}

// Cells 1 to 9 of each group of ten around a chest's cell show its items
// while the roll waits; once the roll stopped, cell 1 shows the item won.
void CEstimation::GetLotteryCellTip(stSlotTipCtx& tip)
{
    const int nCell = tip.nCellIndex;
    stRewardChest* pChest = nullptr;
    if (nCell <= kLastCellOfFreeChest)
        pChest = GetChest(0);
    else if (nCell >= kFirstCellOfPaidChest && nCell <= kLastCellOfPaidChest)
        pChest = GetChest(1);
    const char* szText = "";
    if (pChest != nullptr) {
        // The chest's group of ten starts at (row - 1) * 30 + col * 10, computed in 64 bits; row 1
        // col 2 gives 20 and cells 21 to 29, and row 2 col 1 gives 40 and cells 41 to 49.
        const int64_t nBase = (int64_t{pChest->GetRow()} - 1) * 30 + int64_t{pChest->GetCol()} * 10;
        if (nBase < nCell && nCell < nBase + 10) {
            // The last digit of the cell picks the chest item, 1 to 9.
            int n = nCell % 10;
            const int nState = GetSlotState(pChest->GetRow(), pChest->GetCol());
            // -1 stands for the won item, so cell 21 of that chest shows the prize only after the
            // roll has stopped.
            if (n == 1 && pChest->HasWonItem() && nState == kStateStopped)
                n = -1;
            // In any other state, or for cells 2 to 9 after the stop, the tip stays empty.
            if (n == -1 || nState == kStateWaiting) {
                szText = pChest->GetItemTip(n);
                if (szText == nullptr)
                    szText = DECODED("暂无物品说明");
            }
        }
    }
    SetSlotTipText(tip, szText);
}

// Registered for the clearance chest's item: its tip.
int CEstimation::OnChestItemTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    // Host callback with no object of its own, so it reaches the screen through the singleton.
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    CEstimation* pEstimation = GetSingletonPtr();
    if (pTip == nullptr || pEstimation == nullptr || pTip->nWidgetId != kWidgetChestItem)
        return 0;
    pEstimation->CopyChestItemTip(*pTip);
    return 1;
}

// The lottery box draws its wheels; the clearance chest's icon lets the
// host go on drawing the cell.
int CEstimation::OnDrawDialog(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    auto* pCell = static_cast<stCellDrawCtx*>(pContext);
    CEstimation* pEstimation = GetSingletonPtr();
    if (pCell == nullptr || pEstimation == nullptr)
        return 0;
    // Returning 1 tells the host the box is drawn; without a dialog the box falls through and
    // returns 0.
    if (pCell->nWidgetId == kWidgetLotteryBox && pEstimation->m_pDialog != nullptr) {
        pEstimation->m_pDialog->DrawLotteryWheels();
        return 1;
    }
    if (pCell->nWidgetId == kWidgetChestItem)
        pEstimation->DrawChestItemIcon(*pCell);
    return 0;
}

void CEstimation::DrawChestItemIcon(const stCellDrawCtx& cell) const
{
    if (IItemIcon* pIcon = m_pChestItem ? m_pChestItem->GetIcon() : nullptr)
        pIcon->DrawIcon(&cell, 0, 0, 0, 0, 0, 0, 0);
}

// The cost and the sheet return 1; the countdown and the cells return 0 even after drawing.
int CEstimation::OnCustomControl(stCustomBufferItem* pItem, IUIWindow* pSurface)
{
    if (pItem == nullptr)
        return 0;
    if (pItem->nCtrlId == kControlCost) {
        DrawCost();
        return 1;
    }
    if (pItem->nCtrlId == kControlSheet) {
        if (m_pDialog != nullptr)
            m_pDialog->RunTimeline();
        return 1;
    }
    if (pItem->nCtrlId == kControlCountdown) {
        if (m_pDialog != nullptr)
            m_pDialog->RunLotteryTable(pSurface);
        return 0;
    }
    for (const stCellControl& cell : kCellControls) {
        // A cell is drawn only when the host passes a surface; the first matching control ends the
        // search.
        if (cell.nCtrlId == pItem->nCtrlId && pSurface != nullptr) {
            DrawLotteryCell(cell.nRow, cell.nCol, GetImage(cell.nImage), *pSurface);
            break;
        }
    }
    return 0;
}

void CEstimation::DrawCost()
{
    char szCost[32];
    // Drawn at anchor A, set by LuaSetAnchorA, in the big font, untinted and centred in the 154 by
    // 20 box.
    std::snprintf(szCost, sizeof(szCost), DECODED("%d"), m_nSelectedCost);
    DrawDigits(m_ptAnchorA.x, m_ptAnchorA.y, szCost, static_cast<int>(std::strlen(szCost)), true, kCostBoxWidth,
               kCostBoxHeight, false, 0);
}

// A started cell shakes through frames 1 to 5 and then waits; the cell goes
// on even when its strip is missing.
void CEstimation::DrawLotteryCell(int nRow, int nCol, IImage* pStrip, IUIWindow& surface)
{
    stUIRect rect;
    surface.GetRect(rect);
    // The strip is drawn one pixel left of and 52 pixels below the surface's corner, clamped to
    // int range.
    const int nX = ClampToInt(int64_t{rect.x} - 1);
    const int nY = ClampToInt(int64_t{rect.y} + 52);
    const int nState = GetSlotState(nRow, nCol);
    int nFrame = 0;
    switch (nState) {
    case 1:
        nFrame = 0;
        break;
    case kStateStarted: {
        const int64_t e = GetSlotElapsed(nRow, nCol);
        const int64_t nLength = GetPhaseLength(kStateStarted);
        nFrame = 1;
        // With a phase of 800 ms the steps fall at 160, 320, 480 and 640 ms: e = 200 gives frame
        // 2, and any e above 640 gives frame 5.
        while (nFrame < kShakeFrames && e > nFrame * nLength / kShakeFrames)
            ++nFrame;
        break;
    }
    case kStateWaiting:
    case 4:
    case kStateStopped:
        nFrame = kShakeFrames;
        break;
    // Unknown states draw nothing and keep their state.
    default:
        return;
    }
    if (pStrip != nullptr)
        pStrip->Draw(nX, nY, nFrame);
    // The switch to waiting happens while drawing, and the clock restarts so that elapsed time
    // then counts the wait.
    if (nState == kStateStarted && nFrame == kShakeFrames) {
        SetSlotState(nRow, nCol, kStateWaiting);
        RestartSlotClock(nRow, nCol, platform::GetTickCount());
    }
}

// Characters outside the font are skipped without leaving a gap.
void CEstimation::DrawDigits(int nX, int nY, const char* szText, int nLength, bool bBigFont, int nBoxWidth,
                             int nBoxHeight, bool bTinted, uint32_t uColor)
{
    IImage* pFont = GetImage(bBigFont ? kBigFontImage : kSmallFontImage);
    const int nAdvance = bBigFont ? kBigAdvance : kSmallAdvance;
    if (szText == nullptr || nLength <= 0 || pFont == nullptr)
        return;
    int64_t x = nX;
    int64_t y = nY;
    // Centring needs both box sizes; "150" in the big font in the cost box moves right by (154 - 3
    // * 14) / 2 = 56.
    if (nBoxWidth != 0 && nBoxHeight != 0) {
        x += (int64_t{nBoxWidth} - int64_t{nLength} * nAdvance) / 2;
        y += (int64_t{nBoxHeight} - pFont->GetHeight()) / 2;
    }
    const int nFrameCount = pFont->GetFrameCount();
    // An earlier terminator ends the loop even when nLength is larger.
    for (int i = 0; i < nLength && szText[i] != '\0'; ++i) {
        const int nFrame = GetGlyphFrame(szText[i]);
        if (nFrame < 0 || nFrame >= nFrameCount)
            continue;
        if (bTinted) {
            // Blending is turned on for each tinted glyph alone and turned off again after it.
            pFont->SetBlendMode(true);
            pFont->DrawTinted(ClampToInt(x), ClampToInt(y), uColor, nFrame);
            pFont->SetBlendMode(false);
        } else {
            pFont->Draw(ClampToInt(x), ClampToInt(y), nFrame);
        }
        x += nAdvance;
    }
}

IImage* CEstimation::GetBossPic(int nId)
{
    // Ids are grouped by hundreds, so 12345 loads picture 123, and any id under 100 in magnitude
    // gives key 0 and no picture.
    const int nKey = nId / 100;
    return nKey != 0 ? LoadBossPic(m_BossPics, nKey, m_pDisplay, false) : nullptr;
}

IImage* CEstimation::GetGrayBossPic(int nId)
{
    // Unlike GetBossPic, key 0 is still looked up; gray pictures have a cache of their own.
    return LoadBossPic(m_GrayBossPics, nId / 100, m_pDisplay, true);
}

// A picture that failed to load is asked for again next time.
IImage* CEstimation::LoadBossPic(std::unordered_map<int, IImage*>& cache, int nKey, IDisplay* pDisplay, bool bGray)
{
    // A cached picture is returned as it is, without being loaded again.
    auto it = cache.find(nKey);
    if (it != cache.end())
        return it->second;
    char szPath[kPathSize];
    std::snprintf(szPath, sizeof(szPath), "Res\\UIRes\\BossPic\\%d.gsa", nKey);
    IImage* pImage = bGray ? CreateGrayIImageByPath(pDisplay, szPath, kGrayLevel) : CreateIImageByPath(pDisplay, szPath, 0, 0, 0);
    if (pImage != nullptr)
        cache.emplace(nKey, pImage);
    return pImage;
}
