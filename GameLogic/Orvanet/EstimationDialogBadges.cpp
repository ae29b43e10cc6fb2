// The evaluation sheet's level and option badges: each pops in open or
// locked, and a level or option newly reached flashes over its badge.
#include "GameLogic/Orvanet/EstimationDialog.h"

#include <algorithm>
#include <cstdlib>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "IDisplay.h"
#include "IImage.h"

namespace {
constexpr int kLastLevelBadge = 51;
constexpr int kLastLevelFlash = 54;
constexpr int kImageBeforeLevelBadges = 17;   // level badge n is image 17 + n
constexpr int kImageBeforeOptionBadges = 22;  // option badge n is image 22 + n
constexpr int kImageLock = 28;
constexpr int kImageFlash = 33;
constexpr int kFlashCopies = 4;

}  // namespace

// A badge is open when the instance's record lets the player choose it.
void CEstimationDialog::DrawBadge(const stStepDraw& draw)
{
    const bool bLevel = draw.nType <= kLastLevelBadge;
    const int n = bLevel ? draw.nType - 48 : draw.nType - 54;
    IImage* pBadge = draw.eval.GetImage((bLevel ? kImageBeforeLevelBadges : kImageBeforeOptionBadges) + n);
    if (pBadge == nullptr || draw.core.GetActorMgr() == nullptr)
        return;
    const int nGroup = draw.eval.GetCurMapGroup();
    const auto& records = draw.eval.GetInstanceRecords();
    const auto it = records.find(static_cast<uint16_t>(nGroup));
    if (it == records.end() || it->first != nGroup)
        return;
    const bool bOpen =
        bLevel ? draw.eval.CanEnterLevel(nGroup, n, 0) : CEstimation::HasOption(it->second.byOptionBits, n);
    const int nX = draw.BoxX();
    const int nY = draw.BoxY();
    PopIn(draw, pBadge, nX, nY, bOpen ? 1 : 0);
    IImage* pLock = draw.eval.GetImage(kImageLock);
    if (bOpen || pLock == nullptr)
        return;
    const int64_t nLockX = int64_t{nX} + draw.step.nWidth + (bLevel ? -10 : 2);
    const int64_t nLockY = int64_t{nY} + (bLevel ? 4 : 2);
    PopIn(draw, pLock, ClampToInt(nLockX), ClampToInt(nLockY), 0);
}

// A band around the image's middle widens for four frames, the image then
// lights up for five and settles.
void CEstimationDialog::PopIn(const stStepDraw& draw, IImage* pImage, int nX, int nY, int nFrame)
{
    const int64_t p = draw.nOffset;
    if (p < 0 || p >= 9) {
        pImage->Draw(nX, nY, nFrame);
        return;
    }
    if (p <= 3) {
        IDisplay* pDisplay = draw.core.GetDisplay();
        if (pDisplay == nullptr)
            return;
        const int64_t nHeight = pImage->GetHeight();
        const int64_t nBandTop = nY + nHeight / 2 - (p + 1) * nHeight / 10;
        pDisplay->BeginMask(nX, ClampToInt(nBandTop), pImage->GetWidth(), ClampToInt(2 * (p + 1) * nHeight / 10));
        pImage->Draw(nX, nY, 0);
        pDisplay->EndMask();
        return;
    }
    pImage->Draw(nX, nY, 0);
    pImage->SetBlendMode(true);
    pImage->DrawTinted(nX, nY, Grey(255 - std::llabs(6 - p) * 80), 0);
    pImage->SetBlendMode(false);
}

// The flash grows to twice its size over the first half of its row and
// shrinks away over the second, brightest in the middle.
void CEstimationDialog::DrawFlash(const stStepDraw& draw)
{
    const bool bLevel = draw.nType <= kLastLevelFlash;
    int n = 0;
    if (bLevel) {
        if (draw.eval.GetNewLevel() == -1 || draw.eval.GetNewLevel() != draw.nType - 52)
            return;
        n = draw.nType - 51;
    } else {
        n = draw.nType - 58;
        const std::vector<int>& options = draw.eval.GetNewOptions();
        if (std::find(options.begin(), options.end(), n) == options.end())
            return;
    }
    IImage* pFlash = draw.eval.GetImage(kImageFlash);
    IImage* pBadge = draw.eval.GetImage((bLevel ? kImageBeforeLevelBadges : kImageBeforeOptionBadges) + n);
    if (pFlash == nullptr || pBadge == nullptr)
        return;
    const int64_t p = draw.nOffset;
    const int64_t nSpan = int64_t{draw.step.nLast} - draw.step.nFirst;
    const int64_t nHalf = nSpan / 2;
    int64_t nAlpha = 0;
    float fScale = 0.0f;
    int64_t nScaled = 0;  // the scale as the ratio nScaled / nPer
    int64_t nPer = 1;
    if (nHalf > 0 && p <= nHalf) {
        nAlpha = p * 100 / nHalf;
        fScale = static_cast<float>(p) / static_cast<float>(nHalf);
        nScaled = p;
        nPer = nHalf;
    } else if (nHalf > 0 && p <= nSpan) {
        nAlpha = 200 - p * 100 / nHalf;
        fScale = 2.0f - static_cast<float>(p) / static_cast<float>(nHalf);
        nScaled = 2 * nHalf - p;
        nPer = nHalf;
    }
    const int64_t cx = int64_t{draw.BoxX()} + pBadge->GetWidth() / 2;
    const int64_t cy = int64_t{draw.BoxY()} + pBadge->GetHeight() / 2;
    const uint32_t uColor = stColor(255, 255, 255, static_cast<uint8_t>(nAlpha)).GetValue();
    pFlash->SetScale(fScale);
    pFlash->SetBlendMode(true);
    for (int i = 0; i < kFlashCopies; ++i)
        pFlash->DrawTinted(ScaledCorner(cx, pFlash->GetWidth(), nScaled, nPer),
                           ScaledCorner(cy, pFlash->GetHeight(), nScaled, nPer), uColor, 0);
    pFlash->SetBlendMode(false);
    pFlash->SetScale(1.0f);
}
