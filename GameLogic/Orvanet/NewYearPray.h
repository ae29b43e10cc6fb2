#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "kernel.h"

class BodyReader;
class IActorMgr;
class IDisplay;
class IEffect;
class IEffectMgr;
class IGameUI;
class IImage;
class IInfoSystem;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class INetSender;
class IRemindSystem;
class IResourceMgr;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The New-Year prayer tree: a wheel of 16 item cells around which a
// highlight speeds up, runs and slows down to stop on the prize the server
// named. The script drives the wheel's states and parameters; the component
// lays the cells out, times the steps and shows the prayer ranking. A member
// of the core.
// Registrations: kLuaFunctions (NewYearPray.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 15 sub-command 48: misc_msg (GameLogic/Shared/MiscMessage.h), then pray_reply
//   (NewYearPray.cpp); 112 category 12: activity_msg (MessageRoute.h), then rank_reply (NewYearPray.cpp).
class CNewYearPray : public CSingleton<CNewYearPray>
{
public:
    // Message 15 sub-command of its requests and replies.
    static constexpr int kMiscCommand = 48;
    // Message 112 category of the prayer ranking.
    static constexpr int kCategoryRanking = 12;
    // Owner-drawn widgets: the wheel and the ranking rows.
    static constexpr int kWidgetWheel = 1680;
    static constexpr int kWidgetRanking = 1683;

    enum State
    {
        kStateIdle = 1,
        kStateSpeedingUp = 2,
        kStateFullSpeed = 3,
        kStateAwaitWindow = 4,
        kStateSlowingDown = 5,
        kStateStopped = 6,
        kStateFinished = 7,
    };

    CNewYearPray() = default;
    ~CNewYearPray();

    // Called by the core.
    // Takes the host modules, makes the digits and the highlight, registers
    // the script functions and reads the prize candidates.
    void Init();
    // One step of the wheel when its interval has passed.
    void Update(int nElapsedMs)
    {
        if (m_nState != kStateIdle && m_nState != kStateStopped && m_nState != kStateFinished)
            Step(nElapsedMs);
    }
    // Gives the cells, digits and highlight back; forgets the candidates.
    void Release();
    // Message 15 replies of sub-command 48.
    void OnMiscMsg(const BodyReader& body);
    // Message 112 replies of category 12: the prayer ranking.
    void OnActivityMsg(const BodyReader& body);
    // The tip of a wheel cell; 1 when the widget is the wheel.
    int GetSlotTip(stSlotTipCtx* pTip);
    // Draws a wheel cell or a ranking row.
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);

    // The wheel's state (1-7); others are ignored. The previous state.
    int SetState(int nState);

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    static constexpr int kCells = 16;
    static constexpr size_t kRankBlockSize = 2301;
    static constexpr size_t kRankRowSize = 46;
    static constexpr int kMaxRankRows = 50;

    // The script functions.
    static int lua_BuyPrayTimes(lua_State* L);
    static int lua_SetNewYearPrayLuckdrawState(lua_State* L);
    static int lua_SetNewYearPrayLuckdrawParam(lua_State* L);
    static int lua_StopPrayTree(lua_State* L);

    // Requests; each clears the send buffer first.
    void SendBuy(int32_t nCount, uint8_t uFlag);
    void SendOp(int nOp);
    void UsePrayerItem();

    void LoadCandidates();
    void ArrangeCells(int nPrize);
    bool PickCandidate(int nPrize, const std::vector<int>& placed, int& nId) const;
    void OpenDialog();
    void ReleaseCells();

    // The wheel's step, in unsigned arithmetic as the timings need; false
    // when the parameters would divide by zero.
    bool SpeedUpAmount(uint32_t& uAmount) const;
    bool SlowDownAmount(uint32_t& uAmount) const;
    bool EntersSlowDownWindow() const;
    bool StopsOnTarget() const;
    void AdvanceHighlight();
    uint32_t Param(int nIndex) const { return static_cast<uint32_t>(m_P[nIndex - 1]); }

    // The item a wheel cell shows (16: the prize shown apart once stopped).
    IItemObject* ItemOfCell(int nIndex) const;
    void DrawWheelCell(const stCellDrawCtx& cell);
    void DrawDigits(const stCellDrawCtx& cell, IItemObject& item);
    void DrawRankRow(const stCellDrawCtx& cell);

    IActorMgr* m_pActorMgr = nullptr;
    IGameUI* m_pGameUI = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    INetSender* m_pNetSender = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;

    int m_nState = kStateIdle;
    std::vector<IItemObject*> m_Cells;  // owned
    std::vector<int> m_Candidates;      // prize item type ids
    uint8_t m_RankBlock[kRankBlockSize] = {};

    uint32_t m_uInterval = 0;      // ms between two steps
    uint32_t m_uAccumulated = 0;   // ms since the last step
    uint32_t m_uHighlighted = 0;   // 0-15
    uint32_t m_uTarget = 0;        // 0-15

    IImage* m_DigitImages[4] = {};
    IEffect* m_pHighlight = nullptr;
    int m_nHighlightHandle = -1;

    // The wheel's parameters as the script set them.
    int m_P[9] = {};
    float m_fP10 = 0.0f;
};
