#pragma once
#include "GameLogic/Orvanet/AwardItemRow.h"
#include "kernel.h"

class BodyReader;
class IEffectMgr;
class IGameUI;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The coloured balls (activity 122): one ball a day lit for gold, the
// seven-day reward and the weekly recharge gift, five award items in dialog
// 1930, and the welfare state passed on to the activity preview. A member of
// the core; the core registers its script functions.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 122: activity_msg (MessageRoute.h), then by its operation
//   byte ball_reply (ColorBall.cpp).
class CColorBall : public CSingleton<CColorBall>
{
public:
    static constexpr int kWidgetDialog = 1930;
    static constexpr int kBoxLight = 54;

    CColorBall();
    ~CColorBall() = default;

    // Called by the core.
    // Takes the UI module and the effect manager.
    void Init();
    // Nothing to give back.
    void Release();
    // Message 112 replies of category 4 for activity 122.
    void OnActivityMsg(const BodyReader& body);
    // Asks for the balls' state.
    void QueryState();
    // Box 54 confirmed: lights the next ball.
    void LightBall();
    // Tips and drawing of dialog 1930.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    int GetSlotTip(stSlotTipCtx* pTip) const;
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);

    // Script functions, registered by the core.
    int ScriptShowDialog(lua_State* L);
    int ScriptLight(lua_State* L);
    int ScriptGetAward(lua_State* L);
    int ScriptUpdateWelfareState(lua_State* L);

    int GetLitCount() const { return m_nLitCount; }
    bool CanLight() const { return m_bCanLight; }

private:
    void Open();
    void Close();
    void Light(int nBall);
    void SendOp(int nOp);
    void ReadState(const BodyReader& body);
    void ShowTipText(const char* szText) const;
    bool IsAwardCell(const stSlotTipCtx* pTip) const;

    IGameUI* m_pGameUI = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    int m_nLightingHandle = -1;
    int m_nLitBallsHandle = -1;
    int m_nSelectedBall = -1;
    int m_nLitCount = 0;
    bool m_bCanLight = true;
    CAwardItemRow m_AwardItems;
};
