// The evaluation sheet's pictures and texts: the boss turning grey, the
// stamp, the criteria lines with their marks, values and sparkles, and the
// evaluation values.
#include "GameLogic/Orvanet/EstimationDialog.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IScreenInfo.h"
#include "StringDecoder.h"

namespace {
// Image indices on the screen, fetched through GetImage.
constexpr int kImageStamp = 4;
constexpr int kImageMissingValue = 17;
constexpr int kImageStreak = 34;
constexpr int kImageMark = 35;
constexpr int kImageCriterionSparkle = 36;
constexpr int kImageResultSparkle = 37;
// Height above which the boss picture is moved so that its bottom sits this far down the box.
constexpr int kBossBottom = 380;
// Window variable set by the time line of the criteria; Restart sets it too.
constexpr int kVarNotice = 409;
constexpr int kLeftBoxWidth = 154;
constexpr int kLeftBoxHeight = 20;
// Sparkle types up to 28 use the criterion sparkle image; later types use the result sparkle
// image.
constexpr int kLastCriterionSparkle = 28;
// The one sparkle that is drawn turned by 180 degrees. DrawRightValue also times its glow from
// this row.
constexpr int kTurnedSparkle = 32;
// Room for a 64-bit value in decimal, with its sign and terminator.
constexpr size_t kValueTextSize = 32;
constexpr uint32_t kWhite = 0xFFFFFFFF;
const stColor kMissedRed(232, 12, 12, 255);

// The stamp's first three frames: a faint, large copy falling in; scales in
// hundredths.
struct stStampFall
{
    int nScale;
    int nAlpha;
};
// Offsets 0, 1 and 2 draw the stamp at 3.0, 2.7 and 2.4 times its size, with alpha 50, 100 and
// 200.
constexpr stStampFall kStampFall[] = {{300, 50}, {270, 100}, {240, 200}};

// Start of a size centred in a box. Start 320, box 146 and size 100 give 343. A size larger than
// the box starts before the box.
int Centred(int nStart, int nBox, int nSize)
{
    return ClampToInt(int64_t{nStart} + (int64_t{nBox} - nSize) / 2);
}

int TextLength(const char* szText)
{
    return static_cast<int>(std::strlen(szText));
}

// Criteria 0 to 3 show red when missed; the lines before them are never red.
uint32_t CriterionColour(CEstimation& eval, int nIndex)
{
    // Indices outside 0 to 3 are white.
    if (nIndex < 0 || nIndex > 3)
        return kWhite;
    // Index n reads the nth met flag; a missed criterion is drawn red.
    return eval.GetCriteriaMet()[nIndex] ? kWhite : kMissedRed.GetValue();
}
}  // namespace

uint32_t CEstimationDialog::Grey(int64_t c)
{
    // The level is cast to 8 bits. The shown callers pass values from 8 to 255, for example
    // PopIn's 255 - 2 * 80 = 95.
    const auto v = static_cast<uint8_t>(c);
    return stColor(v, v, v, 255).GetValue();
}

// The scale comes as the ratio it stands for: through a float scale a corner
// that belongs on a whole pixel can land one short of it.
int CEstimationDialog::ScaledCorner(int64_t nCentre, int nSize, int64_t nNumerator, int64_t nDenominator)
{
    // The size is passed negated and the denominator is doubled.
    return ScaleExactly(nCentre, -int64_t{nSize}, nNumerator, 2 * nDenominator);
}

// Both pictures sit on the colour picture's place; a tall one keeps its
// bottom on the sheet's line.
void CEstimationDialog::DrawBossPicture(const stStepDraw& draw)
{
    // Type 1 (frames 0 to 31) draws the colour picture and type 3 (from frame 32) draws the grey
    // one. A missing colour picture stops both.
    const int nBossId = draw.eval.GetBossId();
    IImage* pColour = draw.eval.GetBossPic(nBossId);
    if (pColour == nullptr)
        return;
    IImage* pImage = draw.nType == 1 ? pColour : draw.eval.GetGrayBossPic(nBossId);
    if (pImage == nullptr)
        return;
    // The colour picture's size places either picture. For example, a box 401 high and a picture
    // 420 high give BoxY + (401 - 420) / 2 = BoxY - 9. Adding 380 - 420 then gives BoxY - 49.
    int64_t y = int64_t{draw.BoxY()} + (int64_t{draw.step.nHeight} - pColour->GetHeight()) / 2;
    if (pColour->GetHeight() > kBossBottom)
        y += kBossBottom - pImage->GetHeight();
    // Centred horizontally by the colour picture's width.
    pImage->Draw(Centred(draw.BoxX(), draw.step.nWidth, pColour->GetWidth()), ClampToInt(y), 0);
}

void CEstimationDialog::DrawStamp(const stStepDraw& draw)
{
    IImage* pStamp = draw.eval.GetImage(kImageStamp);
    if (pStamp == nullptr)
        return;
    const int64_t cx = int64_t{draw.BoxX()} + draw.step.nWidth / 2;
    const int64_t cy = int64_t{draw.BoxY()} + draw.step.nHeight / 2;
    const int64_t p = draw.nOffset;
    int64_t nScale = 0;  // hundredths
    int64_t nAlpha = -1;
    // Offset 3 draws no faint copy, because nAlpha stays -1; offsets past 15 behave the same way.
    if (p >= 0 && p <= 2) {
        nScale = kStampFall[p].nScale;
        nAlpha = kStampFall[p].nAlpha;
    } else if (p >= 4 && p <= 9) {
        nScale = 100 + (p - 3) * 4;
        nAlpha = 104 - 8 * p;
    } else if (p >= 10 && p <= 15) {
        nScale = 100 + (15 - p) * 4;
        nAlpha = 8 * p - 40;
    }
    if (nAlpha >= 0) {
        // The scale is reset straight away, so the plain stamp below draws at full size.
        pStamp->SetScale(static_cast<float>(nScale) / 100.0f);
        pStamp->DrawTinted(ScaledCorner(cx, pStamp->GetWidth(), nScale, 100),
                           ScaledCorner(cy, pStamp->GetHeight(), nScale, 100),
                           stColor(255, 255, 255, static_cast<uint8_t>(nAlpha)).GetValue(), 0);
        pStamp->SetScale(1.0f);
    }
    // From offset 3 onwards the plain stamp is drawn every frame, over the faint copy. Type 4 has
    // no last frame, so the stamp stays.
    if (p >= 3)
        pStamp->Draw(ScaledCorner(cx, pStamp->GetWidth(), 1, 1), ScaledCorner(cy, pStamp->GetHeight(), 1, 1), 0);
}

// A streak flies in from beyond the screen's right edge and shrinks into its line.
void CEstimationDialog::DrawStreak(const stStepDraw& draw)
{
    IImage* pStreak = draw.eval.GetImage(kImageStreak);
    if (pStreak == nullptr)
        return;
    // Each streak row runs for six frames, offsets 0 to 5.
    const int64_t p = draw.nOffset;
    IScreenInfo* pScreen = draw.core.GetScreenInfoModule();
    const stUIRect* pRect = pScreen ? pScreen->GetScreenRect() : nullptr;
    // Only offsets 0 and 1 need the screen's rect.
    if (p <= 1 && pRect == nullptr)
        return;
    const int64_t nBoxX = draw.BoxX();
    // From offset 3 onwards the streak rests 130 left of the box. Offsets 4 and 5 only shrink it,
    // to 0.8 and 0.6.
    int64_t x = nBoxX - 130;
    float fScale = 1.0f;
    if (p == 0)
        x = int64_t{pRect->w} + 100 - pStreak->GetWidth() / 2;
    else if (p == 1)
        x = nBoxX + (int64_t{pRect->w} - draw.step.nX - draw.step.nWidth / 2) / 2 - 100;
    else if (p == 2)
        x = nBoxX + 200;
    else if (p == 4)
        fScale = 0.8f;
    else if (p == 5)
        fScale = 0.6f;
    pStreak->SetScale(fScale);
    pStreak->Draw(ClampToInt(x), draw.BoxY(), 0);
    pStreak->SetScale(1.0f);
}

void CEstimationDialog::DrawCriterionMark(const stStepDraw& draw)
{
    IImage* pMark = draw.eval.GetImage(kImageMark);
    if (pMark == nullptr)
        return;
    // Tinted by criterion type - 13: types 13 to 16 read criteria 0 to 3, and types 11 and 12 stay
    // white.
    pMark->DrawTinted(Centred(draw.BoxX(), draw.step.nWidth, pMark->GetWidth()),
                      Centred(draw.BoxY(), draw.step.nHeight, pMark->GetHeight()),
                      CriterionColour(draw.eval, draw.nType - 13), 0);
}

// The time line shows the penalty instead of the time when the run took too
// long, and the window says why.
void CEstimationDialog::DrawCriterionValue(const stStepDraw& draw)
{
    IUIWindow* pWindow = ResultWindow(draw.eval);
    if (pWindow == nullptr)
        return;
    // Types 17 to 22 show grade texts 3 to 8.
    const char* szText = draw.eval.GetGradeText(draw.nType - 14, nullptr);
    // 20 bytes hold a minus sign and any int.
    char szPenalty[20];
    // Type 19 is the time line. It always sets the notice variable, but gives it a text only when
    // criterion 0 is missed. In that case the shown text becomes level value 2 with a minus sign.
    if (draw.nType == 19) {
        stUIVar var;
        var.nVarId = kVarNotice;
        if (!draw.eval.GetCriteriaMet()[0]) {
            std::snprintf(szPenalty, sizeof(szPenalty), DECODED("-%d"), draw.eval.GetLevelValue2());
            szText = szPenalty;
            var.strValue = DECODED("超时");
        }
        pWindow->SetVar(var);
    }
    const int nX = draw.BoxX();
    const int nY = draw.BoxY();
    const int nWidth = draw.step.nWidth;
    const int nHeight = draw.step.nHeight;
    // With no text, the missing-value image is drawn, centred only when the box has both a width
    // and a height.
    if (szText == nullptr) {
        if (IImage* pMissing = draw.eval.GetImage(kImageMissingValue)) {
            const bool bCentre = nWidth != 0 && nHeight != 0;
            pMissing->Draw(bCentre ? Centred(nX, nWidth, pMissing->GetWidth()) : nX,
                           bCentre ? Centred(nY, nHeight, pMissing->GetHeight()) : nY, 0);
        }
        return;
    }
    // The glow is timed by the matching sparkle row, type + 6. Type 17 starts at frame 42 and its
    // sparkle 23 at frame 43, so type 17 glows from frame 43 to 53.
    const int64_t nGlow = draw.nFrame - FindStep(draw.nType + 6).nFirst;
    const int nLength = TextLength(szText);
    // Outside the glow, the text is tinted by criterion type - 19: types 19 to 22 read criteria 0
    // to 3.
    if (nGlow < 0 || nGlow > 10) {
        draw.eval.DrawDigits(nX, nY, szText, nLength, false, nWidth, nHeight, true,
                             CriterionColour(draw.eval, draw.nType - 19));
        return;
    }
    draw.eval.DrawDigits(nX, nY, szText, nLength, false, nWidth, nHeight, false, 0);
    // While glowing, a plain copy is drawn under a grey-tinted one. The tint is brightest (128)
    // six frames in and falls to 8 at the ends.
    draw.eval.DrawDigits(nX, nY, szText, nLength, false, nWidth, nHeight, true, Grey(128 - std::llabs(6 - nGlow) * 20));
}

void CEstimationDialog::DrawSparkle(const stStepDraw& draw)
{
    IImage* pSparkle =
        draw.eval.GetImage(draw.nType <= kLastCriterionSparkle ? kImageCriterionSparkle : kImageResultSparkle);
    // A missing image, or one with no frames, draws nothing.
    const int nFrames = pSparkle ? pSparkle->GetFrameCount() : 0;
    if (nFrames <= 0)
        return;
    const int nWidth = pSparkle->GetWidth();
    const int nHeight = pSparkle->GetHeight();
    const bool bTurned = draw.nType == kTurnedSparkle;
    // Type 32 turns about the image's middle. The centre and rotation are reset after drawing, for
    // the image's other users.
    if (bTurned) {
        pSparkle->SetCenter(nWidth / 2, nHeight / 2);
        pSparkle->SetRotation(180.0f);
    }
    pSparkle->Draw(Centred(draw.BoxX(), draw.step.nWidth, nWidth), Centred(draw.BoxY(), draw.step.nHeight, nHeight),
                   static_cast<int>(draw.nOffset % nFrames));
    if (bTurned) {
        pSparkle->SetCenter(0, 0);
        pSparkle->SetRotation(0.0f);
    }
}

void CEstimationDialog::DrawPlainGrade(const stStepDraw& draw)
{
    // Type 29 (frames 73 to 111) draws grade text 9 in the fixed 154 by 20 box, not in its row's
    // box.
    if (const char* szText = draw.eval.GetGradeText(9, nullptr))
        draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, TextLength(szText), true, kLeftBoxWidth, kLeftBoxHeight,
                             false, 0);
}

// The product is 64-bit: a large value times the frames passed overflows an int.
void CEstimationDialog::DrawCountingValue(const stStepDraw& draw)
{
    const int nEntries = CountRewardEntries(draw.eval);
    const int64_t nValue = draw.core.GetLastEvaluationValue();
    const int64_t nSpan = int64_t{draw.step.nLast} - draw.step.nFirst;
    // The value counts up over the row. Type 30 spans 38 frames, so a value of 1000 shows 500 at
    // offset 19 and 1000 at offset 38. A zero span shows the full value.
    const int64_t nShown = nSpan == 0 ? nValue : nValue * draw.nOffset / nSpan;
    char szText[kValueTextSize];
    std::snprintf(szText, sizeof(szText), "%" PRId64, nShown);
    // The text is drawn once per reward entry, so with no entries nothing is drawn.
    for (int i = 0; i < nEntries; ++i)
        draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, TextLength(szText), true, draw.step.nWidth,
                             draw.step.nHeight, false, 0);
}

void CEstimationDialog::DrawLeftValue(const stStepDraw& draw)
{
    char szText[kValueTextSize];
    std::snprintf(szText, sizeof(szText), "%s", DECODED("--"));
    // Type 33 (frames 0 to 72) draws the placeholder text in the fixed box.
    if (draw.nType == 33) {
        draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, TextLength(szText), true, kLeftBoxWidth, kLeftBoxHeight,
                             false, 0);
        return;
    }
    // Type 35 (from frame 112) draws grade text 9 if there is one, otherwise the placeholder,
    // glowing with sparkle 31.
    if (const char* szGrade = draw.eval.GetGradeText(9, nullptr))
        std::snprintf(szText, sizeof(szText), DECODED("%s"), szGrade);
    DrawGlowingValue(draw, szText, kLeftBoxWidth, kLeftBoxHeight, 31);
}

void CEstimationDialog::DrawRightValue(const stStepDraw& draw)
{
    char szText[kValueTextSize];
    std::snprintf(szText, sizeof(szText), "%s", DECODED("--"));
    // Type 34 draws the placeholder text in its row's box.
    if (draw.nType == 34) {
        draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, TextLength(szText), true, draw.step.nWidth,
                             draw.step.nHeight, false, 0);
        return;
    }
    // Type 36 shows the last evaluation value only when a reward entry exists, and it glows with
    // sparkle 32.
    if (CountRewardEntries(draw.eval) > 0)
        std::snprintf(szText, sizeof(szText), "%d", draw.core.GetLastEvaluationValue());
    DrawGlowingValue(draw, szText, draw.step.nWidth, draw.step.nHeight, kTurnedSparkle);
}

void CEstimationDialog::DrawGlowingValue(const stStepDraw& draw, const char* szText, int nBoxWidth, int nBoxHeight,
                                         int nSparkleType)
{
    const int nLength = TextLength(szText);
    draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, nLength, true, nBoxWidth, nBoxHeight, false, 0);
    // The glow lasts 11 frames from the sparkle row's first frame. Sparkle 31 starts at frame 112,
    // so the glow covers frames 112 to 122, brightest at 118 with 255 and 15 at the ends.
    const int64_t nGlow = draw.nFrame - FindStep(nSparkleType).nFirst;
    if (nGlow >= 0 && nGlow <= 10)
        draw.eval.DrawDigits(draw.BoxX(), draw.BoxY(), szText, nLength, true, nBoxWidth, nBoxHeight, true,
                             Grey(255 - std::llabs(6 - nGlow) * 40));
}

// Five 9-byte entries from byte 76 of the level's row; those whose first
// byte is 1 show the evaluation value. A row too short for them has none.
int CEstimationDialog::CountRewardEntries(CEstimation& eval)
{
    // With no selected row there are no entries.
    const uint8_t* pRow = eval.GetSelectedRow();
    if (pRow == nullptr)
        return 0;
    const BodyReader row(pRow, static_cast<size_t>(eval.GetLevelRowSize()));
    int nCount = 0;
    // Entries start at bytes 76, 85, 94, 103 and 112, so the count is 0 to 5.
    for (size_t i = 0; i < 5; ++i)
        if (row.U8(76 + 9 * i) == 1)
            ++nCount;
    return nCount;
}
