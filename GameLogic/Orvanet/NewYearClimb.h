#pragma once
#include <cstdint>
#include "kernel.h"

class BodyReader;
class IDataTable;
class IDisplay;
class IGameUI;
class IImage;
class ILoginMgr;
class IUIWindow;
struct lua_State;
struct stCustomBufferItem;

// The New-Year climb: polls the climb state while the character stands on a
// climbing stage, lets the die the server rolled fall and bounce to its
// landing square, and runs the climb's quiz. A member of the core.
// Registrations: kLuaFunctions (NewYearClimb.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 19, every one: stage_msg (NewYearClimb.cpp); 52, every one: quiz_msg (NewYearClimb.cpp);
//   112 category 4, activity 81: activity_msg (MessageRoute.h), from its kData climb_info (NewYearClimb.cpp);
//   117 type 6: lucky_draw_msg (OrvanetEvents.cpp), from its kData roll_result (NewYearClimb.cpp).
class CNewYearClimb : public CSingleton<CNewYearClimb>
{
public:
    static constexpr int kActivityId = 81;
    static constexpr int kControlRoll = 99;
    static constexpr int kControlQuiz = 100;
    enum RollPhase
    {
        kRollNone = 0,
        kRollFalling = 1,
        kRollBouncing = 2,
        kRollShown = 3,
    };

    CNewYearClimb() = default;
    // Gives back the images.
    ~CNewYearClimb();

    // Takes the host modules, makes the die images, registers the script functions.
    void Init();
    // The die, the quiz animation and the climb timers.
    void Update(int nElapsedMs)
    {
        if (m_nRollPhase != kRollNone || (m_pQuizImage != nullptr && m_nQuizFrame != -1) || IsClimbing())
            Step(nElapsedMs);
    }
    // Message 19: the stage at bytes 2-3.
    void OnStageMsg(const BodyReader& body);
    // Stages 40 to 59 show the climb and query it; any other hides it.
    void SetStage(int nStage);
    // Activity 81's reply from byte 5: the climb value and count.
    void OnClimbInfo(const BodyReader& data);
    // Message 52: a question or the outcome of an answer.
    void OnQuizMsg(const BodyReader& body);
    // Message 117 of sub-type 6 from byte 3: die value, NPC id, square; starts the roll.
    void OnRollResult(const BodyReader& data);
    // Kind 22: the die (99) and the quiz animation (100); other controls are not ours.
    int OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow);

    // The script's answer: sends the option for the current question.
    void SendQuizAnswer(int nOption);
    // Pushes the current question's texts, or nil; one result.
    int PushQuizInfo(lua_State* L);

    int GetRollPhase() const { return m_nRollPhase; }
    int GetBounce() const { return m_nBounce; }
    int GetStage() const { return m_nStage; }
    int GetQuestionId() const { return m_nQuestionId; }
    int GetQuizFrame() const { return m_nQuizFrame; }

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    static constexpr int kFirstStage = 40;
    static constexpr int kLastStage = 59;
    bool IsClimbing() const { return m_nStage >= kFirstStage && m_nStage <= kLastStage; }
    void SendClimbQuery();
    void FireClimbInfo(int nShownValue);
    void UpdateRoll(int nElapsedMs);
    void MoveDie(int nElapsedMs);
    void BounceDie();
    void UpdateQuizImage(int nElapsedMs);
    void UpdateClimb(int nElapsedMs);
    void SetPhase(int nPhase);
    void ResetRoll();
    void ShowRollWindow(int nShow);
    void ShowLandingTip();
    void SetQuizImage(const char* szPath);
    void DrawDie(IUIWindow& window);
    void DrawQuizImage(IUIWindow& window);
    void ReleaseImages();

    IGameUI* m_pGameUI = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IDataTable* m_pNpcTable = nullptr;
    IDataTable* m_pQuizTable = nullptr;
    IImage* m_pRollImage = nullptr;
    IImage* m_pRollResultImage = nullptr;
    float m_fRollX = 0;
    float m_fRollY = 0;
    int m_nBounce = 0;
    int m_nRollPhase = kRollNone;
    int m_nRollDir = 1;
    int m_nRollFrame = 0;
    int m_nFrameStepMs = 0;
    int m_nShownMs = 0;
    int m_nDieValue = 0;
    int32_t m_nRollNpcId = 0;
    int m_nSquare = 0;
    int m_nQuestionId = 0;
    IImage* m_pQuizImage = nullptr;
    int m_nQuizFrame = -1;
    int m_nQuizFrameTime = 0;
    int m_nClimbValue = 0;
    int m_nClimbCount = 0;
    int m_nStage = 0;
    int m_nQueryTime = 0;
    int m_nShowTime = 0;
};
