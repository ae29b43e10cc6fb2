#pragma once
#include <cstdint>
#include "GameLogic/Orvanet/AwardItemRow.h"
#include "kernel.h"

class BodyReader;
class IEffectMgr;
class IGameUI;
class IScript;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The school activity's daily vibrancy board (activity 132): seventeen daily
// activities with their vibrancy, the player's total and online time, and six
// awards in dialog 1943 claimed by clicking them. A member of the core.
// Registrations: kLuaFunctions, kUICallbacks (SchoolActivity.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 132: activity_msg (MessageRoute.h), then for operations 1
//   and 2 board_reply (SchoolActivity.cpp).
class CSchoolActivity : public CSingleton<CSchoolActivity>
{
public:
    static constexpr int kWidgetDialog = 1943;
    static constexpr int kRowCount = 17;
    static constexpr int kAwardCount = 6;

    CSchoolActivity();
    ~CSchoolActivity() = default;

    // Called by the core.
    // Takes its host modules, registers its script functions and the award click.
    void Init();
    // Asks for the board.
    void QueryActivity();
    // Message 112 replies of category 4 for activity 132.
    void OnActivityMsg(const BodyReader& body);
    // Tips and drawing of dialog 1943.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    int GetSlotTip(stSlotTipCtx* pTip) const;
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);

    // The host's cell-click callback (kind 13): claims a claimable award.
    static int OnAwardClick(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

    // What the script functions do.
    void ShowDialog(bool bOpen);
    int GetOnlineTime() const { return m_nOnlineTime; }
    // Fills the table on top of the stack with the row's fields; nothing outside 0..16.
    void FillRowTable(lua_State* L, int nRow) const;

private:
    void ClickAward(int nCell);
    void SendClaim(int nAward);
    void ReadBoard(const BodyReader& body);

    IGameUI* m_pGameUI = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IScript* m_pScript = nullptr;
    CAwardItemRow m_AwardItems;
    int m_nTotalVibrancy = 0;
    int m_TimesDone[kRowCount] = {};
    int m_nOnlineTime = 0;
    int m_AwardStates[kAwardCount] = {};
};
