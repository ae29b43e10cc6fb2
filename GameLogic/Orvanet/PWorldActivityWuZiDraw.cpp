// Drawing of the WuZi battle's custom controls: the sketch map of the board,
// the two serial counts and the two round gauges.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include "GameLogic/Shared/SharedRecords.h"
#include "IDisplay.h"
#include "IGameUI.h"
#include "IImage.h"
#include "UITypes.h"

namespace {
constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr int kDrawBlend = 16;
constexpr int kSerialShowMs = 3000;
constexpr int kSerialGrowMs = 2625;
constexpr int kLargestSerial = 99;  // two digits of a ten-frame set

// Wraps the counter into the image's frames, for example counter 30 on a 12-frame image gives
// frame 6. An image with no frames gives frame 0, which also keeps the modulo from dividing by
// zero.
int FrameOf(IImage& image, int nCounter)
{
    const int nFrames = image.GetFrameCount();
    return nFrames > 0 ? nCounter % nFrames : 0;
}

stUIRect AreaOf(IUIWindow& window)
{
    stUIRect area;
    window.GetArea(area.x, area.y, area.w, area.h);
    return area;
}

// Draws at the scale and goes back to 1.0 for the next image.
void DrawScaled(IImage* pImage, int nX, int nY, int nFrame, float fScale = 1.0f)
{
    // Callers may change an image's scale just for this draw, because the scale is put back to 1.0
    // straight after. Other images therefore don't need to reset it themselves.
    pImage->SetScale(fScale);
    pImage->Draw(nX, nY, nFrame);
    pImage->SetScale(1.0f);
}
}  // namespace

// Ends with a null entry, which stops the search in OnCustomControl. A control id that isn't
// listed draws nothing, and the first matching entry wins.
const CPWorldActivity::ControlRoute CPWorldActivity::kControlRoutes[] = {
    {71, &CPWorldActivity::DrawSketchMap},
    {78, &CPWorldActivity::DrawSerialA},
    {91, &CPWorldActivity::DrawSerialB},
    {92, &CPWorldActivity::DrawGaugeA},
    {93, &CPWorldActivity::DrawGaugeB},
    {0, nullptr},
};

void CPWorldActivity::OnCustomControl(stCustomBufferItem* pItem, IUIWindow* pWindow)
{
    // pWindow isn't checked here, because each draw method tests it itself.
    if (pItem == nullptr)
        return;
    for (const ControlRoute* pRoute = kControlRoutes; pRoute->pfnDraw != nullptr; ++pRoute) {
        if (pRoute->nCtrlId == pItem->GetCtrlId()) {
            (this->*pRoute->pfnDraw)(pWindow);
            return;
        }
    }
}

void CPWorldActivity::DrawSketchMap(IUIWindow* pWindow)
{
    // Nothing is drawn when either scale has no tiles or any of the six images is missing.
    // DrawCellMarks uses these images without checking them.
    if (m_ScaleX.nTiles == 0 || m_ScaleY.nTiles == 0 || pWindow == nullptr)
        return;
    for (int i : {kImgMarker, kImgAttack, kImgBlack, kImgWhite, kImgFourth, kImgStatus})
        if (m_Images[i] == nullptr)
            return;
    const stUIRect area = AreaOf(*pWindow);
    for (const auto& entry : m_Board) {
        const stBoardCell& cell = entry.second;
        // The offset from the origin is taken in 64 bits before ToPixels. The pixel sum with the
        // window corner is then clamped into int range.
        const int nPx = m_ScaleX.ToPixels(int64_t{cell.nTileX} - m_nOriginX);
        const int nPy = m_ScaleY.ToPixels(int64_t{cell.nTileY} - m_nOriginY);
        DrawCellMarks(cell, ClampToInt(static_cast<int64_t>(area.x) + nPx), ClampToInt(static_cast<int64_t>(area.y) + nPy));
    }
}

// The marks of one cell, in the order they stack.
void CPWorldActivity::DrawCellMarks(const stBoardCell& cell, int nX, int nY)
{
    const int nFlags = cell.nFlags;
    IImage* pMarker = m_Images[kImgMarker];
    const struct
    {
        int nFlag;
        int nFrame;
    } kMarkerFrames[] = {{1, 2}, {2, 0}, {4, 1}, {16, 3}};
    // Marks are drawn in table order, so a later flag's frame covers an earlier one. For example,
    // flags 5 draw frame 2 and then frame 1 on top.
    for (const auto& mark : kMarkerFrames)
        if ((nFlags & mark.nFlag) != 0)
            DrawScaled(pMarker, nX, nY, mark.nFrame);
    // Stones and status marks sit 4 pixels left of and 2 above the marker. The attack mark stays
    // at the marker point, at 0.8 scale, and steps one frame every 5 counter ticks.
    const int nStoneX = nX - 4;
    const int nStoneY = nY - 2;
    if ((nFlags & 128) != 0)
        DrawScaled(m_Images[kImgFourth], nStoneX, nStoneY, 0);
    if ((nFlags & 64) != 0)
        DrawScaled(m_Images[kImgBlack], nStoneX, nStoneY, 0);
    if ((nFlags & 32) != 0)
        DrawScaled(m_Images[kImgWhite], nStoneX, nStoneY, 0);
    if ((nFlags & 256) != 0)
        DrawScaled(m_Images[kImgStatus], nStoneX, nStoneY, 1);
    if ((nFlags & 512) != 0)
        DrawScaled(m_Images[kImgStatus], nStoneX, nStoneY, 0);
    if ((nFlags & 8) != 0)
        DrawScaled(m_Images[kImgAttack], nX, nY, FrameOf(*m_Images[kImgAttack], m_nFrameCounter1 / 5), 0.8f);
}

void CPWorldActivity::DrawSerialA(IUIWindow* pWindow)
{
    // Counts of 0 or 1 keep the last count above 1 on screen. DrawSerialNumber refuses any number
    // below 2.
    if (m_SerialA.nCount > 1)
        s_nLastShownA = m_SerialA.nCount;
    DrawSerialNumber(m_Images[kImgDigitsA], pWindow, s_nLastShownA, m_SerialA.nCountdown);
}

void CPWorldActivity::DrawSerialB(IUIWindow* pWindow)
{
    if (m_SerialB.nCount > 1)
        s_nLastShownB = m_SerialB.nCount;
    DrawSerialNumber(m_Images[kImgDigitsB], pWindow, s_nLastShownB, m_SerialB.nCountdown);
}

// The digits grow for the first 375 ms and shrink back over the rest of the
// three seconds.
void CPWorldActivity::DrawSerialNumber(IImage* pDigits, IUIWindow* pWindow, int n, int nCountdown)
{
    // Only 2..kLargestSerial can be shown, because at most a tens and a units frame are drawn.
    if (pDigits == nullptr || pWindow == nullptr || nCountdown == kSerialIdle || n < 2 || n > kLargestSerial)
        return;
    const stUIRect area = AreaOf(*pWindow);
    // The largest phase is kSerialShowMs - kSerialGrowMs = 375, which gives a scale of 1 + 375 x 8
    // / 21000, about 1.143.
    const int nPhase = nCountdown < kSerialGrowMs ? nCountdown : kSerialShowMs - nCountdown;
    const float fScale = static_cast<float>(nPhase) * 8.0f / 21000.0f + 1.0f;
    pDigits->SetScale(fScale);
    // Centering on the middle of a frame makes the digits grow about their centre rather than
    // their corner.
    pDigits->SetCenter(pDigits->GetWidth() / 2, pDigits->GetHeight() / 2);
    const int nTens = n / 10;
    // With two digits, the tens sit near x + 10 and the units near x + 50, pushed apart as the
    // phase rises. A single digit sits centred at x + 45.
    if (nTens > 0) {
        // The digits part by (scale - 1) x 10 pixels, worked out from the
        // phase: through the float scale a whole shift comes out one short.
        pDigits->DrawEx(ScaleExactly(int64_t{area.x} + 10, -nPhase, 8 * 10, 21000), area.y + 30, nTens, 0, kNoTint);
        pDigits->DrawEx(ScaleExactly(int64_t{area.x} + 50, nPhase, 8 * 10, 21000), area.y + 30, n % 10, 0, kNoTint);
    } else {
        pDigits->DrawEx(area.x + 45, area.y + 30, n % 10, 0, kNoTint);
    }
    // Scale and center are put back because the same digit image is drawn again for the other
    // count.
    pDigits->SetScale(1.0f);
    pDigits->SetCenter(0, 0);
}

void CPWorldActivity::DrawGaugeA(IUIWindow* pWindow)
{
    DrawGauge(pWindow, m_nGaugeCountdownA, m_nGaugeShownA, m_Images[kImgGaugeA]);
}

void CPWorldActivity::DrawGaugeB(IUIWindow* pWindow)
{
    DrawGauge(pWindow, m_nGaugeCountdownB, m_nGaugeShownB, m_Images[kImgGaugeB]);
}

// The ring turns while the run lasts; the gauge shows as much of its image
// as it is full.
void CPWorldActivity::DrawGauge(IUIWindow* pWindow, int nCountdown, int nShown, IImage* pGauge)
{
    if (m_pDisplay == nullptr || pWindow == nullptr)
        return;
    const stUIRect area = AreaOf(*pWindow);
    IImage* pRing = m_Images[kImgRing];
    // The ring shows only while the countdown is positive, stepping one frame every 3 ticks.
    if (nCountdown > 0 && pRing != nullptr)
        pRing->DrawEx(area.x, area.y, FrameOf(*pRing, m_nFrameCounter2 / 3), kDrawBlend, kNoTint);
    if (nShown >= 1 && pGauge != nullptr) {
        // The mask clips the gauge to a width that grows with nShown, for example 50 gives 50 x
        // 1.44 + 17 = 89 pixels at full window height. EndMask must follow the masked draw.
        m_pDisplay->BeginMask(area.x, area.y, TruncateToInt(nShown * 1.44 + 17), area.h);
        pGauge->DrawEx(area.x, area.y, FrameOf(*pGauge, m_nFrameCounter2 / 4), 0, kNoTint);
        m_pDisplay->EndMask();
    }
}
