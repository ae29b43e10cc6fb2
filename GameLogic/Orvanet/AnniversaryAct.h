#pragma once
#include "kernel.h"
#include "lua.hpp"

class BodyReader;
class IDisplay;
class IEffectMgr;
class IImage;
class IUIWindow;
struct stCellDrawCtx;

// The anniversary activity: a board of 27 award buttons (activity 124) and a
// twelve-cell colour game (category 24) drawn in widget 1942. Unlocked cells
// change colour every frame, a lock step locks the cells showing the target
// colour, the server decides how many target cells the game ends with and a
// last animation gathers the locked cells at a point. A member of the core;
// the core registers its script functions.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 124: activity_msg (MessageRoute.h), its operation byte at kData,
//   then award_reply (AnniversaryAct.cpp); 112 category 24: activity_msg, then game_reply (AnniversaryAct.cpp).
class CAnniversaryAct : public CSingleton<CAnniversaryAct>
{
public:
    static constexpr int kWidgetGame = 1942;
    static constexpr int kCellCount = 12;
    static constexpr int kButtonCount = 27;
    static constexpr int kColourBack = 3;
    static constexpr int kStateIdle = 6;
    static constexpr int kStateGather = 3;

    struct stCell
    {
        int nColour = 0;
        int x = 0;
        int y = 0;
        bool bLocked = false;
    };

    CAnniversaryAct() = default;
    ~CAnniversaryAct() = default;
    CAnniversaryAct(const CAnniversaryAct&) = delete;
    CAnniversaryAct& operator=(const CAnniversaryAct&) = delete;

    // Called by the core.
    // Loads the cell images, turns every cell to its back, reads the button requirements.
    void Init();
    // Polls the game in states 0 to 2 and gathers the cells in state 3.
    void Update(int nElapsedMs)
    {
        if (m_nState >= 0 && m_nState <= kStateGather)
            Step(nElapsedMs);
    }
    // Gives the cell images back.
    void Release();
    // Host event (2900, 21): the script's game view starts over.
    void ResetSkillMind();
    // Message 112 replies for activity 124.
    void OnActivityMsg(const BodyReader& body);
    // Message 112 replies of category 24.
    void OnGameMsg(const BodyReader& body);
    void OnDrawDialog(const stCellDrawCtx* pDrawCtx, IUIWindow* pWindow);

    // The script functions, registered by the core.
    static int LuaInitItemPos(lua_State* L);
    static int LuaBeginMind(lua_State* L);
    static int LuaShowSkillMind(lua_State* L);
    static int LuaQueryAwards(lua_State* L);
    static int LuaGetButtonStat(lua_State* L);

    // -1 asks for the claimed awards, 0..26 claims that button's award.
    void SendAwardRequest(int nButton);
    void SendGameRequest(int nType);
    void BeginMind(int nType);
    void ShowSkillMind(bool bShow);
    // Locks n target cells in all (counting those already locked); the rest get other colours.
    void AssignCells(int n);
    // The reward number for a count of target cells (0..149).
    int GetReward(int nCount) const;

    int GetButtonState(int nButton) const;
    int GetState() const { return m_nState; }
    int GetVariant() const { return m_nVariant; }
    const stCell& Cell(int nIndex) const { return m_Cells[nIndex]; }

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    struct stPoint
    {
        int x = 0;
        int y = 0;
    };

    void LoadRequirements();
    void ReadClaimedMask(uint32_t uMask);
    void PlayMindEffect();
    void ChangeUnlockedColours();
    void MoveGatheringCells();
    void ResetCells();
    int LockedCount() const;
    int TargetColour() const { return m_nVariant; }

    IDisplay* m_pDisplay = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    stCell m_Cells[kCellCount];
    IImage* m_Images[4] = {};
    int m_nState = kStateIdle;
    int m_nEffectHandle = -1;
    int m_nVariant = 0;
    int m_nValueB = 10;
    int m_nValueC = 10;
    int m_Requirements[16] = {};
    int m_ButtonStates[kButtonCount] = {};

    stPoint m_InitialPos[kCellCount];
    stPoint m_GatherPoint;
    int m_nPollElapsedMs = 0;
    int m_nGatherStep = 0;
};
