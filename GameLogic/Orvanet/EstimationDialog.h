#pragma once
#include <cstdint>
#include "GameLogic/Shared/SharedRecords.h"
#include "kernel.h"

class CEstimation;
class COrvanet;
class IImage;
class IUIWindow;

// The animation of the evaluation screen: the result sheet played from a
// fixed frame timeline whenever the host paints control 36. Everything it
// draws belongs to the evaluation screen, which creates it at the core's
// init, feeds its clock every frame and deletes it at release.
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

    CEstimationDialog();
    virtual ~CEstimationDialog();
    CEstimationDialog(const CEstimationDialog&) = delete;
    CEstimationDialog& operator=(const CEstimationDialog&) = delete;

    // Clears the file-level state every dialog shares (the frame of the last shake).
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
    // The corner that centres a size, scaled, on the point.
    static int ScaledCorner(int64_t nCentre, int nSize, float fScale);
    // A badge image shown band by band, then lit, then plain.
    static void PopIn(const stStepDraw& draw, IImage* pImage, int nX, int nY, int nFrame);
    // The five reward entries of the selected level; 0 without the row.
    static int CountRewardEntries(CEstimation& eval);
    // A value text drawn plain, then lit while its sparkle runs.
    static void DrawGlowingValue(const stStepDraw& draw, const char* szText, int nBoxWidth, int nBoxHeight,
                                 int nSparkleType);
    static IUIWindow* ResultWindow(CEstimation& eval);

    int64_t m_nElapsedMs = 0;
    int m_nShakeCycles = 0;
    int m_nShakeStep = 0;
    bool m_bLayoutFlag = false;
};
