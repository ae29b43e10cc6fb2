// The evaluation sheet's clock and timeline: which steps run at a frame, the
// restart when an evaluation is applied, and the window shake.
#include "GameLogic/Orvanet/EstimationDialog.h"

#include <iterator>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "StringDecoder.h"

namespace {
// UI event that Restart fires with the arguments 1 and the layout flag as 1 or 0.
constexpr int kUIEventOpenEstimation = 146;
// Window variable for the window's position. ReadPosition and WritePosition pass index 0 for x and
// index 1 for y.
constexpr int kVarPosition = 34;
// Window variable that Restart sets, and that DrawCriterionValue sets again on the time line.
constexpr int kVarNotice = 409;
// Number of full four-move cycles after which ShakeWindow stops moving the window. Only Restart
// clears the count, so the limit allows at most 60 moves per play.
constexpr int kShakeCycleLimit = 15;

using stStep = CEstimationDialog::stStep;
// A row whose last frame equals this value stays active from its first frame onwards.
constexpr int kNoEnd = CEstimationDialog::kNoEnd;
// Type, first frame, last frame, box. Rows 29 to 36 are out of type order.
constexpr stStep kSteps[CEstimationDialog::kStepCount] = {
    {0, 0, 0, 0, 0, 0, 0},
    {1, 0, 31, 572, 66, 220, 401},
    {2, 23, 29, 0, 0, 0, 0},
    {3, 32, kNoEnd, 572, 66, 220, 401},
    {4, 20, kNoEnd, 564, 178, 194, 146},
    {5, 35, 40, 320, 110, 146, 21},
    {6, 39, 44, 320, 167, 146, 21},
    {7, 43, 48, 320, 224, 146, 21},
    {8, 47, 52, 320, 281, 146, 21},
    {9, 51, 56, 332, 338, 146, 21},
    {10, 55, 60, 320, 395, 146, 21},
    {11, 41, 41, 320, 110, 146, 21},
    {12, 45, 45, 320, 167, 146, 21},
    {13, 49, 49, 320, 224, 146, 21},
    {14, 53, 53, 320, 281, 146, 21},
    {15, 57, 57, 332, 338, 146, 21},
    {16, 61, 61, 320, 395, 146, 21},
    {17, 42, kNoEnd, 320, 110, 146, 21},
    {18, 46, kNoEnd, 320, 167, 146, 21},
    {19, 50, kNoEnd, 320, 224, 146, 21},
    {20, 54, kNoEnd, 320, 281, 146, 21},
    {21, 58, kNoEnd, 320, 338, 146, 21},
    {22, 62, kNoEnd, 320, 395, 146, 21},
    {23, 43, 59, 320, 110, 146, 21},
    {24, 47, 63, 320, 167, 146, 21},
    {25, 51, 67, 320, 224, 146, 21},
    {26, 55, 71, 320, 281, 146, 21},
    {27, 59, 75, 332, 338, 142, 21},
    {28, 63, 79, 320, 395, 146, 21},
    {33, 0, 72, 320, 452, 146, 27},
    {34, 0, 72, 500, 452, 451, 20},
    {29, 73, 111, 320, 452, 115, 27},
    {30, 73, 111, 620, 452, 213, 20},
    {35, 112, kNoEnd, 320, 452, 115, 27},
    {36, 112, kNoEnd, 620, 452, 213, 20},
    {31, 112, 131, 320, 452, 115, 27},
    {32, 112, 131, 620, 452, 213, 20},
    {37, 129, kNoEnd, 76, 545, 107, 21},
    {38, 134, kNoEnd, 76, 566, 107, 21},
    {39, 141, kNoEnd, 76, 587, 107, 21},
    {40, 147, kNoEnd, 76, 608, 107, 21},
    {41, 164, kNoEnd, 185, 545, 108, 84},
    {42, 168, 173, 0, 0, 0, 0},
    {43, 151, kNoEnd, 369, 547, 153, 17},
    {44, 156, kNoEnd, 369, 564, 153, 17},
    {45, 161, kNoEnd, 369, 581, 153, 17},
    {46, 166, kNoEnd, 369, 598, 153, 17},
    {47, 171, kNoEnd, 369, 615, 153, 17},
    {48, 214, 223, 513, 543, 76, 84},
    {49, 129, kNoEnd, 295, 530, 125, 84},
    {50, 134, kNoEnd, 295, 550, 125, 84},
    {51, 139, kNoEnd, 295, 570, 125, 84},
    {52, 127, 139, 295, 530, 125, 84},
    {53, 132, 144, 295, 550, 125, 84},
    {54, 137, 149, 295, 570, 125, 84},
    {55, 140, kNoEnd, 587, 526, 154, 84},
    {56, 145, kNoEnd, 587, 546, 154, 84},
    {57, 150, kNoEnd, 587, 566, 154, 84},
    {58, 155, kNoEnd, 587, 586, 154, 84},
    {59, 138, 150, 587, 526, 154, 84},
    {60, 143, 155, 587, 546, 154, 84},
    {61, 148, 160, 587, 566, 154, 84},
    {62, 153, 165, 587, 586, 154, 84},
};

// One full cycle moves the window there and back.
struct stShakeRow
{
    // Pixels added to the window's x position by one shake move.
    int nDx;
    int nDy;
};
// ShakeWindow applies these rows in order, one row per shaken frame. x moves by 2 and y moves by
// 1.
constexpr stShakeRow kShakeRows[] = {{-2, 0}, {2, 0}, {0, -1}, {0, 1}};

// Both shake rows of the timeline move the window once per frame, however
// often the control is painted in it.
int64_t s_nLastShakeFrame = 0;

// Reads one coordinate of the window's position as a double and truncates it to an int.
int ReadPosition(IUIWindow& window, int nIndex)
{
    stUIVar var;
    var.nVarId = kVarPosition;
    var.nValue = nIndex;
    window.GetVar(var);
    return TruncateToInt(var.dValue);
}

// The new coordinate is clamped to the int range before it is stored back as a double.
void WritePosition(IUIWindow& window, int nIndex, int64_t nValue)
{
    stUIVar var;
    var.nVarId = kVarPosition;
    var.nValue = nIndex;
    var.dValue = static_cast<double>(ClampToInt(nValue));
    window.SetVar(var);
}
}  // namespace

const CEstimationDialog::stStepRoute CEstimationDialog::kStepRoutes[] = {
    {1, 1, &CEstimationDialog::DrawBossPicture},
    {2, 2, &CEstimationDialog::ShakeWindow},
    {3, 3, &CEstimationDialog::DrawBossPicture},
    {4, 4, &CEstimationDialog::DrawStamp},
    {5, 10, &CEstimationDialog::DrawStreak},
    {11, 16, &CEstimationDialog::DrawCriterionMark},
    {17, 22, &CEstimationDialog::DrawCriterionValue},
    {23, 28, &CEstimationDialog::DrawSparkle},
    {29, 29, &CEstimationDialog::DrawPlainGrade},
    {30, 30, &CEstimationDialog::DrawCountingValue},
    {31, 32, &CEstimationDialog::DrawSparkle},
    {33, 33, &CEstimationDialog::DrawLeftValue},
    {34, 34, &CEstimationDialog::DrawRightValue},
    {35, 35, &CEstimationDialog::DrawLeftValue},
    {36, 36, &CEstimationDialog::DrawRightValue},
    {42, 42, &CEstimationDialog::ShakeWindow},
    {49, 51, &CEstimationDialog::DrawBadge},
    {52, 54, &CEstimationDialog::DrawFlash},
    {55, 58, &CEstimationDialog::DrawBadge},
    {59, 62, &CEstimationDialog::DrawFlash},
};

// pCore is written even when the result is null, so a caller that gets a screen back can always
// use pCore.
CEstimation* CEstimationDialog::FindScreen(COrvanet*& pCore)
{
    pCore = COrvanet::GetSingletonPtr();
    return pCore ? pCore->GetEstimation() : nullptr;
}

// The grey picture of the boss shown last is ready before the sheet first plays.
CEstimationDialog::CEstimationDialog()
{
    COrvanet* pCore = nullptr;
    // The result is discarded; the call is made only for its effect on the screen.
    if (CEstimation* pEval = FindScreen(pCore))
        pEval->GetGrayBossPic(pEval->GetBossId());
}

CEstimationDialog::~CEstimationDialog() = default;

void CEstimationDialog::ResetFileState()
{
    // This is called separately from Restart, so a restart on its own keeps the last shake frame
    // and the countdown state.
    s_nLastShakeFrame = 0;
    ResetLotteryFileState();
}

const CEstimationDialog::stStep& CEstimationDialog::FindStep(int nType)
{
    // Fast path: index n holds type n, except where the table is out of order. For example,
    // kSteps[29] holds type 33, so FindStep(29) falls back to the scan, which returns index 31.
    if (nType > 0 && nType < kStepCount && kSteps[nType].nType == nType)
        return kSteps[nType];
    for (const stStep& step : kSteps)
        if (step.nType == nType)
            return step;
    // An unknown type gets row 0 (type 0, frames 0 to 0, empty box), so callers always receive a
    // valid reference.
    return kSteps[0];
}

void CEstimationDialog::Restart()
{
    // The clock and shake counters are reset before the screen is looked up, so the sheet restarts
    // from frame 0 even when there is no screen.
    m_nElapsedMs = 0;
    m_nShakeCycles = 0;
    m_nShakeStep = 0;
    COrvanet* pCore = nullptr;
    CEstimation* pEval = FindScreen(pCore);
    if (pEval == nullptr)
        return;
    FireUIEvent(pEval->GetGameUI(), kUIEventOpenEstimation, DECODED("%d,%d"), 1, m_bLayoutFlag ? 1 : 0);
    // The notice variable is set from a default-built stUIVar, with no text of its own.
    if (IUIWindow* pWindow = ResultWindow(*pEval)) {
        stUIVar var;
        var.nVarId = kVarNotice;
        pWindow->SetVar(var);
    }
    pCore->SendEvent(4200, 17, 1, 0, 0, 0, false);
}

void CEstimationDialog::RunTimeline()
{
    // The frame is read once, so every row is judged against the same frame even if the steps take
    // time to run.
    const int64_t nFrame = GetFrame();
    // Rows run in table order, so a later row paints over an earlier one. At frame 40, the rows of
    // types 3, 4, 5, 6, 33 and 34 run in that order. Row 0 runs only at frame 0 and draws nothing.
    for (const stStep& step : kSteps)
        if (step.nFirst <= nFrame && (step.nLast == kNoEnd || nFrame <= step.nLast))
            RunStep(step.nType);
}

void CEstimationDialog::RunStep(int nType)
{
    COrvanet* pCore = nullptr;
    CEstimation* pEval = FindScreen(pCore);
    if (pEval == nullptr)
        return;
    // The first route whose type range covers nType handles it. Types with no route (0, 37 to 41,
    // 43 to 48) draw nothing here.
    for (const stStepRoute& route : kStepRoutes) {
        if (nType < route.nFirstType || nType > route.nLastType)
            continue;
        // The row is looked up by type again, because the route only says which handler runs.
        const stStep& step = FindStep(nType);
        const int64_t nFrame = GetFrame();
        const stIntPair& origin = pEval->GetAnchorA();
        // nOffset counts frames since the row's first frame. For example, type 5 (first frame 35)
        // at frame 38 gets offset 3.
        const stStepDraw draw{*pEval, *pCore, step, nType, nFrame, nFrame - step.nFirst, origin.x, origin.y};
        (this->*route.pfnRun)(draw);
        return;
    }
}

IUIWindow* CEstimationDialog::ResultWindow(CEstimation& eval)
{
    IGameUI* pGameUI = eval.GetGameUI();
    // Returns null when there is no game UI or when the window is not found.
    return pGameUI ? pGameUI->FindWindow(DECODED("UI.gameui.pworldestimation")) : nullptr;
}

void CEstimationDialog::ShakeWindow(const stStepDraw& draw)
{
    // Both shake rows share this stamp. It is recorded before the limit and window checks, so a
    // frame counts as handled even when nothing moves.
    if (draw.nFrame == s_nLastShakeFrame)
        return;
    s_nLastShakeFrame = draw.nFrame;
    if (m_nShakeCycles >= kShakeCycleLimit)
        return;
    IUIWindow* pWindow = ResultWindow(draw.eval);
    if (pWindow == nullptr)
        return;
    // m_nShakeStep is always 0 to 3 here, because it wraps at the row count below.
    const stShakeRow& row = kShakeRows[m_nShakeStep];
    const int nX = ReadPosition(*pWindow, 0);
    const int nY = ReadPosition(*pWindow, 1);
    // The sums are widened to 64 bits, and WritePosition clamps them, so a position near the int
    // edge cannot overflow.
    WritePosition(*pWindow, 0, int64_t{nX} + row.nDx);
    WritePosition(*pWindow, 1, int64_t{nY} + row.nDy);
    // After the fourth move the step wraps to 0, and one more cycle counts toward the limit.
    if (++m_nShakeStep == static_cast<int>(std::size(kShakeRows))) {
        m_nShakeStep = 0;
        ++m_nShakeCycles;
    }
}
