#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IDisplay;
class IEffect;
class IEffectMgr;
class IFileStream;
class IFileSystem;
class IGameUI;
class IInfoSystem;
class IItemLogic;
class IScript;
class IUIWindow;
struct lua_State;
struct stCellDrawCtx;
struct stCustomBufferItem;

// The finance plan (activity 109): the player buys plan tickets, the server
// keeps the prestige, the plans bought and the seven periodic rebates of each
// plan in counters, and the player claims each period's rebate in its period.
// Around it a rolling list of everybody's purchases, kept from one run of the
// client to the next. A member of the core; its script functions reach it
// through the singleton.
// Registrations: kLuaFunctions (FinancePlan.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 19, counter kind 2: activity_msg (MessageRoute.h), from its kCounterKind
//   counter_reply (FinancePlan.cpp); 32 kind 27, tips kTipPurchase and kTipPurchaseOther: system_tip
//   (OrvanetMessages.cpp), from its kRecord system_tip_record (MessageRoute.h).
class CFinancePlan : public CSingleton<CFinancePlan>
{
public:
    static constexpr int kWidgetRates = 1686;
    static constexpr int kWidgetRewards = 1687;
    static constexpr int kControlCentre = 107;
    static constexpr int kControlRate = 108;
    // System tips of everybody's purchases; only the first adds a line.
    static constexpr int kTipPurchase = 46197;
    static constexpr int kTipPurchaseOther = 24971;
    // Message 112 category of the counter replies and their byte 3.
    static constexpr int kCategoryCounters = 19;
    static constexpr int kCounterReplyKind = 2;

    CFinancePlan();
    // Writes the purchase news file.
    ~CFinancePlan();

    // Called by the core.
    // Takes the host modules, registers the script functions, reads the time keys and loads the news.
    void Init();
    // Gives both effects back.
    void Release();
    // Message 112, category 19, from its byte 3: the counters (2, activity 109, count, entries).
    void OnCounterMsg(const BodyReader& reply);
    // A system tip (int id, 2 bytes, text); a purchase joins the news.
    void OnSystemTip(const BodyReader& tip);
    // The rate table (1686) or a reward row (1687).
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);
    // Moves the centre effect (107) or the rate marker (108) over the control.
    void OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow);

    // The rebate rate shown to the player.
    float GetBonusRate() const;
    // The period (1 to 7) the present lies in; -1 outside all of them.
    int GetCurrentPeriod() const;
    // Whether the page of the dialog is open now.
    bool CanShowWidget(int nPage) const;

    // Script functions, registered by Init.
    static int lua_BuyTicket(lua_State* L);
    static int lua_OnShowMainDlg(lua_State* L);
    static int lua_GetBounsRate(lua_State* L);
    static int lua_GetNewInfo(lua_State* L);
    static int lua_GetBounsItemInfo(lua_State* L);
    static int lua_RequesRewardStat(lua_State* L);
    static int lua_financePlanGetBouns(lua_State* L);
    static int lua_CanShowFinancePlanWidget(lua_State* L);
    static int lua_GetFinancePlanBounsRate(lua_State* L);
    static int lua_getPrestige(lua_State* L);

private:
    // A ticket on sale: rows 0 to 4 are plans 1 to 5, row 5 the bundle,
    // which has no plan and no rebate.
    struct stPlanRow
    {
        int nPlan;
        int nRebateCounterId;
        int nTicketItemId;
        int nPurchaseId;
        int nPrestige;
        int nGold;
    };
    static constexpr int kPlanCount = 5;
    static constexpr int kTicketCount = 6;
    static const stPlanRow kPlanRows[kTicketCount];

    struct stFinancePlanEntry
    {
        int nTicketItemId = 0;
        int nRebateCounterId = 0;
        uint8_t claimed[7] = {};
    };
    // A played effect of a control: made on the first draw, played once.
    struct stControlEffect
    {
        IEffect* pEffect = nullptr;
        int nHandle = 0;
    };


    void ReadTimeKeys();
    bool IsWithin(int nStartKey, int nEndKey) const;
    void Trace(const char* szFormat, ...) const;

    // Counters and requests.
    void ReadCounter(int nId, int nValue, bool& bPurchase);
    void ReadRebates(int nPlan, int nValue);
    void FirePageEvent();
    void RequestRebates();
    void RequestRewardStat();
    void SendCounterQuery(const std::vector<int>& ids);
    void ClaimRebate(int nCounterId);
    void GetBonus(int nPosition);
    void SendBuyTicket(int nPurchaseId, int nCount);
    void ShowMainDlg();
    const stFinancePlanEntry* PlanAt(int nPosition) const;
    int PushBonusItemInfo(lua_State* L, int nPosition) const;

    // Drawing.
    void DrawRates(const stCellDrawCtx& cell);
    void DrawRewardRow(const stCellDrawCtx& cell);
    int PlayedHandle(stControlEffect& effect, const char* szFile);

    // The purchase news and its file.
    void AddNews(const std::string& strText);
    const char* GetNews(int nOffset);
    void LoadNews();
    void ReadNews(IFileStream* pStream);
    void SaveNews() const;

    IGameUI* m_pGameUI = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScript* m_pScript = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IFileSystem* m_pFileSystem = nullptr;

    // Time keys (yymmddhhmm with the year less 2000) of the dialog's pages.
    int m_nBuyPageStart = 0;
    int m_nBonusPageStart = 0;
    int m_nBonusPageEnd = 0;
    int m_nCelebrityStart = 0;
    int m_nCelebrityEnd = 0;
    // Period p runs from bound p - 1 to bound p.
    int m_PeriodBounds[8] = {};

    int m_nNewsRotation = 0;
    int m_nPrestige = 0;
    bool m_bBought = false;  // never cleared: a purchase stays a purchase
    std::map<int, stFinancePlanEntry> m_Plans;  // by plan number 1 to 5
    std::vector<std::string> m_News;
    stControlEffect m_CentreEffect;
    stControlEffect m_RateEffect;
};
