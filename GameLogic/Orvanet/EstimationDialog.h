#pragma once
#include <cstdint>
#include "GameLogic/Shared/SharedRecords.h"
#include "kernel.h"

class CEstimation;
class COrvanet;
class IImage;
class IUIWindow;

// The animation of the evaluation screen: the result sheet played from a
// fixed frame timeline whenever the host paints control 36, and the lottery
// box's six wheels (dialog 1038) and closing countdown (control 59).
// Everything it draws belongs to the evaluation screen, which creates it at
// the core's init, feeds its clock every frame and deletes it at release.
// Registrations: none; CEstimation's callbacks have it draw.
// Messages: none; it draws what CEstimation keeps of message 43 (the evaluation, the instance
//   records, the chests), whose layouts CEstimation's header names.
class CEstimationDialog : public CSingleton<CEstimationDialog>
{
public:
    // One timeline row: a step type active from its first to its last frame
    // (-1: no end), with a box relative to the screen's anchor point A.
    struct stStep
    {
        int nType;
        int nFirst;
        int nLast;
        int nX, nY, nWidth, nHeight;
    };
    static constexpr int kStepCount = 63;
    static constexpr int kNoEnd = -1;
    // One lottery cell record: a wheel's offsets, or the countdown's timeline
    // entry (a its first frame, b its last).
    struct stLotteryCell
    {
        int nId;
        int a, b, c, d, e, f;
    };
    static constexpr int kLotteryCellCount = 8;

    CEstimationDialog();
    virtual ~CEstimationDialog();
    CEstimationDialog(const CEstimationDialog&) = delete;
    CEstimationDialog& operator=(const CEstimationDialog&) = delete;

    // Clears the file-level state every dialog shares (the frame of the last shake, the countdown).
    static void ResetFileState();

    // The evaluation screen's per-frame update: the clock runs whatever is shown.
    void AddElapsed(int64_t nMs) { m_nElapsedMs += nMs; }
    // 25 frames a second since the last restart.
    int64_t GetFrame() const { return m_nElapsedMs * 25 / 1000; }
    int64_t GetElapsed() const { return m_nElapsedMs; }
    // The row of that type; row 0 when none has it.
    static const stStep& FindStep(int nType);
    // The sheet plays again from frame 0 and the script opens the screen.
    void Restart();
    // Custom control 36: every step active at the current frame, in row order.
    void RunTimeline();
    void RunStep(int nType);
    void SetLayoutFlag(bool bOn) { m_bLayoutFlag = bOn; }
    bool GetLayoutFlag() const { return m_bLayoutFlag; }

    // The lottery box.
    // The cell of that id; record 0 when none has it.
    static const stLotteryCell& FindLotteryCell(int nId);
    // The wheel of row 1 or 2, column 1 to 3.
    static const stLotteryCell& GetSlotCell(int nRow, int nCol);
    // The anchor of a row's wheels from the lottery window's corner; another
    // row with the layout flag set leaves the outputs as they are.
    void GetGroupAnchor(int nRow, int nX, int nY, int& nOutX, int& nOutY) const;
    // Custom control 59: the countdown while its entry is active.
    void RunLotteryTable(IUIWindow* pSurface);
    // The line under the box; the first paint after five minutes closes the screen.
    void DrawCloseCountdown(IUIWindow* pSurface);
    // Dialog 1038: the six wheels by the state of their cells.
    void DrawLotteryWheels();

    // What one step draws with: the screen, the core, its row and the frame.
    struct stStepDraw
    {
        CEstimation& eval;
        COrvanet& core;
        const stStep& step;
        int nType;
        int64_t nFrame;
        int64_t nOffset;  // frames since the row's first
        int nOriginX;
        int nOriginY;

        // The row's box moved by the origin.
        int BoxX() const { return ClampToInt(int64_t{nOriginX} + step.nX); }
        int BoxY() const { return ClampToInt(int64_t{nOriginY} + step.nY); }
    };

private:
    using StepHandler = void (CEstimationDialog::*)(const stStepDraw& draw);
    struct stStepRoute
    {
        int nFirstType;
        int nLastType;
        StepHandler pfnRun;
    };
    static const stStepRoute kStepRoutes[];

    // Steps, by what they draw.
    void DrawBossPicture(const stStepDraw& draw);
    void ShakeWindow(const stStepDraw& draw);
    void DrawStamp(const stStepDraw& draw);
    void DrawStreak(const stStepDraw& draw);
    void DrawCriterionMark(const stStepDraw& draw);
    void DrawCriterionValue(const stStepDraw& draw);
    void DrawSparkle(const stStepDraw& draw);
    void DrawPlainGrade(const stStepDraw& draw);
    void DrawCountingValue(const stStepDraw& draw);
    void DrawLeftValue(const stStepDraw& draw);
    void DrawRightValue(const stStepDraw& draw);
    void DrawBadge(const stStepDraw& draw);
    void DrawFlash(const stStepDraw& draw);

    // An opaque grey of level c on every channel.
    static uint32_t Grey(int64_t c);
    // The corner that centres a size, scaled by numerator / denominator, on the point.
    static int ScaledCorner(int64_t nCentre, int nSize, int64_t nNumerator, int64_t nDenominator);
    // A badge image shown band by band, then lit, then plain.
    static void PopIn(const stStepDraw& draw, IImage* pImage, int nX, int nY, int nFrame);
    // The five reward entries of the selected level; 0 without the row.
    static int CountRewardEntries(CEstimation& eval);
    // A value text drawn plain, then lit while its sparkle runs.
    static void DrawGlowingValue(const stStepDraw& draw, const char* szText, int nBoxWidth, int nBoxHeight,
                                 int nSparkleType);
    static IUIWindow* ResultWindow(CEstimation& eval);
    // The core and its evaluation screen; null when either is gone.
    static CEstimation* FindScreen(COrvanet*& pCore);
    static void ResetLotteryFileState();

    // One wheel: its cells around the ring, turned by the angle, with their
    // prizes and trailing copies; a stopped wheel shows only its top cell.
    struct stWheel
    {
        int nRow;
        int nCol;
        IImage* pCellImage;
        float fAngle;
        int nTrail;
        bool bStopped;
    };
    void DrawWheel(CEstimation& eval, int nRow, int nCol, IImage* pCellImage, int nX, int nY);
    void DrawRing(CEstimation& eval, const stWheel& wheel, int nX, int nY);

    int64_t m_nElapsedMs = 0;
    int m_nShakeCycles = 0;
    int m_nShakeStep = 0;
    bool m_bLayoutFlag = false;
};
