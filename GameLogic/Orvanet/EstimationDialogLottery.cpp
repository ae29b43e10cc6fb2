// The lottery box: the six wheels of the dice lottery, drawn by the state of
// their cells, and the line that counts down the five minutes the box stays open.
#include "GameLogic/Orvanet/EstimationDialog.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/RewardChest.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDisplay.h"
#include "IGameUI.h"
#include "IImage.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
using stLotteryCell = CEstimationDialog::stLotteryCell;
// The six wheels (rows 1 and 2, left to right), then the countdown's entry.
constexpr stLotteryCell kLotteryCells[CEstimationDialog::kLotteryCellCount] = {
    {0, 57, 17, 33, 6, 40, 53},   {1, 57, 17, 224, 6, 40, 53},   {2, 57, 17, 418, 6, 40, 53},
    {3, 57, 17, 33, 6, 40, 313},  {4, 57, 17, 224, 6, 40, 313},  {5, 57, 17, 418, 6, 40, 313},
    {7, 0, -1, 220, 620, 200, 200}, {8, 0, 0, 0, 0, 0, 0},
};
// Id of the countdown's record. Its a is 0 and its b is kNoEnd, so it is active from frame 0
// onwards.
constexpr int kCountdownCell = 7;
// Five minutes in milliseconds, measured on the timeline's clock, so Restart also restarts the
// countdown.
constexpr int64_t kBoxOpenMs = 300000;
constexpr int kUIEventClosePWorldUI = 217;
// Slot states returned by GetSlotState. State 2 advances the clock but draws nothing; states 3 and
// 5 draw the ring; state 4 advances the clock, spins and draws.
constexpr int kStateStarted = 2;
constexpr int kStateWaiting = 3;
constexpr int kStateSpinning = 4;
constexpr int kStateStopped = 5;
// Cells around one ring, one every 45 degrees.
constexpr int kWheelCells = 8;
constexpr float kPi = 3.14159265f;
// Centre offset set on the cell image, so each cell is drawn centred on its ring point.
constexpr int kCellCentre = 20;
constexpr int kImageCountBackground = 3;
// Row n uses strip image n and cell image 29 + n, and both must exist for the row to be drawn.
constexpr int kImageRow1Strip = 1;
constexpr int kImageRow1Cell = 30;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// UI event 217 carries no arguments: its text is empty.
const char* const kNoArguments = "";

// The countdown's texts and whether it ran since the box last closed: the
// box closes once, on the first paint after the time is up.
char s_szCountdownText[260];
// Built from the countdown text and the number of free rolls left. It is formatted even when
// nothing is drawn.
char s_szCountdownLine[1024];
bool s_bCountdownShown = false;
}  // namespace

// Only ResetFileState calls this; Restart does not.
void CEstimationDialog::ResetLotteryFileState()
{
    s_szCountdownText[0] = '\0';
    s_szCountdownLine[0] = '\0';
    s_bCountdownShown = false;
}

const CEstimationDialog::stLotteryCell& CEstimationDialog::FindLotteryCell(int nId)
{
    // Ids 0 to 5 sit at their own index. Id 7 sits at index 6, so the scan finds it. An id not in
    // the table, such as 6, gets record 0.
    if (nId > 0 && nId < kLotteryCellCount && kLotteryCells[nId].nId == nId)
        return kLotteryCells[nId];
    for (const stLotteryCell& cell : kLotteryCells)
        if (cell.nId == nId)
            return cell;
    return kLotteryCells[0];
}

const CEstimationDialog::stLotteryCell& CEstimationDialog::GetSlotCell(int nRow, int nCol)
{
    // Row 1 column 1 maps to id 0, row 1 column 3 to id 2, row 2 column 1 to id 3, and row 2
    // column 3 to id 5.
    return FindLotteryCell(nRow * 3 + nCol - 4);
}

// The evaluation mode's box lays its two rows out apart.
void CEstimationDialog::GetGroupAnchor(int nRow, int nX, int nY, int& nOutX, int& nOutY) const
{
    // With the flag off, both rows share the window's corner, and each cell's own offsets keep the
    // rows apart.
    if (!m_bLayoutFlag) {
        nOutX = nX;
        nOutY = nY;
    } else if (nRow == 1) {
        nOutX = ClampToInt(int64_t{nX} + 45);
        nOutY = ClampToInt(int64_t{nY} + 256);
    } else if (nRow == 2) {
        nOutX = ClampToInt(int64_t{nX} + 281);
        nOutY = ClampToInt(int64_t{nY} - 2);
    }
}

void CEstimationDialog::RunLotteryTable(IUIWindow* pSurface)
{
    const int64_t nFrame = GetFrame();
    // Only records with id 7 pass, and only one record has that id, so the countdown draws at most
    // once per paint.
    for (const stLotteryCell& cell : kLotteryCells)
        if (cell.nId == kCountdownCell && cell.a <= nFrame && (cell.b == kNoEnd || cell.b >= nFrame))
            DrawCloseCountdown(pSurface);
}

void CEstimationDialog::DrawCloseCountdown(IUIWindow* pSurface)
{
    COrvanet* pCore = nullptr;
    CEstimation* pEval = FindScreen(pCore);
    if (pEval == nullptr)
        return;
    // Whole seconds left, truncated. 180000 ms elapsed gives 120, shown as 2 minutes 0 seconds.
    // 299500 ms gives 0, which already counts as time up.
    const int64_t nRemaining = (kBoxOpenMs - m_nElapsedMs) / 1000;
    if (nRemaining <= 0) {
        // The close event fires only if a countdown was shown since the last close, and then the
        // flag is cleared. Later paints fire nothing until a countdown shows again, which needs
        // Restart to bring the clock back under five minutes.
        if (pEval->GetGameUI() != nullptr && s_bCountdownShown) {
            FireUIEvent(pEval->GetGameUI(), kUIEventClosePWorldUI, "%s", kNoArguments);
            s_bCountdownShown = false;
        }
        return;
    }
    s_bCountdownShown = true;
    // Under a minute the text gives seconds only; otherwise it gives minutes and the leftover
    // seconds, so 125 is shown as 2 and 5.
    if (nRemaining < 60)
        std::snprintf(s_szCountdownText, sizeof(s_szCountdownText), DECODED("%" PRId64 "秒之后将关闭抽奖框！"), nRemaining);
    else
        std::snprintf(s_szCountdownText, sizeof(s_szCountdownText), DECODED("%" PRId64 "分%" PRId64 "秒之后将关闭抽奖框！"),
                      nRemaining / 60, nRemaining % 60);
    // The free rolls left are the limit minus the rolls used, kept in 8 bits.
    const auto uFreeLeft = static_cast<uint8_t>(pEval->GetFreeRollLimit() - pEval->GetFreeRollUsed());
    std::snprintf(s_szCountdownLine, sizeof(s_szCountdownLine), DECODED("剩余免费抽奖%d次，%s"), uFreeLeft,
                  s_szCountdownText);
    IDisplay* pDisplay = pEval->GetDisplay();
    // This check comes after formatting, so the texts stay current even without a display or a
    // surface.
    if (pDisplay == nullptr || pSurface == nullptr)
        return;
    stUIRect rect;
    pSurface->GetRect(rect);
    pDisplay->Operation71(1);
    // Drawn 46 right and 558 down from the surface's corner, in a 450 by 20 box. With the layout
    // flag set, only the countdown text is shown; otherwise the line with the free rolls is shown.
    pDisplay->DrawText(ClampToInt(int64_t{rect.x} + 46), ClampToInt(int64_t{rect.y} + 558), 450, 20,
                       m_bLayoutFlag ? s_szCountdownText : s_szCountdownLine, 12, 0, kWhite, 0);
}

// A row whose strip or cell image is missing stops the drawing of both rows.
void CEstimationDialog::DrawLotteryWheels()
{
    COrvanet* pCore = nullptr;
    CEstimation* pEval = FindScreen(pCore);
    IGameUI* pGameUI = pEval ? pEval->GetGameUI() : nullptr;
    // With no screen, no game UI or no lottery box window, nothing is drawn.
    IUIWindow* pWindow = pGameUI ? pGameUI->FindWindow(DECODED("UI.gameui.pworldestimation.lotterybox")) : nullptr;
    if (pWindow == nullptr)
        return;
    stUIRect rect;
    // All six wheels are placed from this corner.
    pWindow->GetRect(rect);
    for (int nRow = 1; nRow <= 2; ++nRow) {
        IImage* pCellImage = pEval->GetImage(kImageRow1Cell + nRow - 1);
        if (pCellImage == nullptr || pEval->GetImage(kImageRow1Strip + nRow - 1) == nullptr)
            return;
        // Each wheel uses its row's cell image.
        for (int nCol = 1; nCol <= 3; ++nCol)
            DrawWheel(*pEval, nRow, nCol, pCellImage, rect.x, rect.y);
    }
}

// Asking for the state moves the cell on; a shaking or spinning cell's
// clock follows the tick count.
void CEstimationDialog::DrawWheel(CEstimation& eval, int nRow, int nCol, IImage* pCellImage, int nX, int nY)
{
    // The wheel starts at angle 0, with no trail and not stopped, until the state says otherwise.
    stWheel wheel{nRow, nCol, pCellImage, 0.0f, 0, false};
    const int nState = eval.GetSlotState(nRow, nCol);
    // Only states 2 and 4 advance the slot's clock.
    if (nState == kStateStarted || nState == kStateSpinning)
        eval.AdvanceSlotClock(nRow, nCol, platform::GetTickCount());
    if (nState == kStateSpinning) {
        bool bVisible = false;
        // A spinning wheel reports its angle in degrees and its trail count. If it reports itself
        // hidden, nothing is drawn.
        eval.GetWheelAngle(nRow, nCol, bVisible, wheel.fAngle, wheel.nTrail);
        if (!bVisible)
            return;
    }
    wheel.bStopped = nState == kStateStopped;
    // State 2, and any state other than 3, 4 and 5, leaves the wheel undrawn.
    if (nState == kStateWaiting || nState == kStateSpinning || nState == kStateStopped)
        DrawRing(eval, wheel, nX, nY);
}

// Cell k turns k eighths of a circle (and the wheel's angle) about the ring's
// centre from the top cell, 79 pixels above it.
void CEstimationDialog::DrawRing(CEstimation& eval, const stWheel& wheel, int nX, int nY)
{
    int nAnchorX = nX;
    int nAnchorY = nY;
    GetGroupAnchor(wheel.nRow, nX, nY, nAnchorX, nAnchorY);
    const stLotteryCell& cell = GetSlotCell(wheel.nRow, wheel.nCol);
    // For cell 0 with the anchor at (0, 0): cx = 57 + 33 + 40 + 20 = 150 and cy = 17 + 6 + 53 + 99
    // = 175.
    const int64_t cx = int64_t{nAnchorX} + cell.a + cell.c + cell.e + 20;
    const int64_t cy = int64_t{nAnchorY} + cell.b + cell.d + cell.f + 99;
    const float vx = 0.0f;
    // The +20 and +99 differ by 79, so vy is always -79 and vx is always 0. Together they form the
    // offset from the centre to the top cell.
    const float vy = static_cast<float>(int64_t{nAnchorY} + cell.b + cell.d + cell.f + 20 - cy);
    // Row 1 draws chest 0 and row 2 draws chest 1. With no chest, only the cells are drawn.
    stRewardChest* pChest = eval.GetChest(wheel.nRow - 1);
    IImage* pCountBackground = eval.GetImage(kImageCountBackground);
    const int nCells = wheel.bStopped ? 1 : kWheelCells;
    for (int k = 0; k < nCells; ++k) {
        // Cell k sits k times 45 degrees round the ring plus the wheel's angle, converted from
        // degrees to radians.
        const float fTheta = static_cast<float>(k) * kPi / 4 + wheel.fAngle * kPi / 180;
        const float fX = static_cast<float>(cx) + vx * std::cos(fTheta) + vy * std::sin(fTheta);
        // With vx at 0, the point is (cx - 79 sin θ, cy - 79 cos θ). At θ = 0 the cell is 79 above
        // the centre; at 90 degrees it is 79 to the left.
        const float fY = static_cast<float>(cy) - vx * std::sin(fTheta) + vy * std::cos(fTheta);
        // The float position is truncated toward zero, then clamped to the int range.
        const int x = ClampToInt(static_cast<int64_t>(fX));
        const int y = ClampToInt(static_cast<int64_t>(fY));
        wheel.pCellImage->SetCenter(kCellCentre, kCellCentre);
        wheel.pCellImage->Draw(x, y, 0);
        // The centre is reset so that other users of the image draw from its corner.
        wheel.pCellImage->SetCenter(0, 0);
        if (pChest == nullptr)
            continue;
        // A stopped wheel shows prize 0 in its single cell; a moving wheel shows prizes 1 to 8
        // round the ring.
        const int nPrize = wheel.bStopped ? 0 : k + 1;
        IDisplay* pDisplay = eval.GetDisplay();
        pChest->DrawChestPrize(pDisplay, nPrize, x, y, kCellCentre, kCellCentre, 0.0f, pCountBackground, kWhite);
        // A trail count of 0 skips this loop, so the divisions by nTrail never divide by zero.
        // With 4 trail copies, the alphas are 192, 128, 64 and 0, each copy 0.0025 further behind
        // the angle.
        for (int m = 1; m <= wheel.nTrail; ++m) {
            const float fRotation = wheel.fAngle - static_cast<float>(m) * 0.01f / static_cast<float>(wheel.nTrail);
            const auto nAlpha = static_cast<uint8_t>(255 - m * 255 / wheel.nTrail);
            pChest->DrawChestPrize(pDisplay, nPrize, x, y, kCellCentre, kCellCentre, fRotation, pCountBackground,
                                   stColor(255, 255, 255, nAlpha).GetValue());
        }
    }
}
