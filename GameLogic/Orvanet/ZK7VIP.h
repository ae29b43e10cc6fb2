#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Shared/DateTime.h"
#include "IAutoFight.h"
#include "ISync.h"
#include "IZK7VIP.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActor;
class IActorMgr;
class IDisplay;
class IGameUI;
class IImage;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class IRemindSystem;
class IResourceMgr;
class IScript;
class IUIWindow;

// A welfare of table 99 and its cooldown.
struct stWelfare
{
    int nTimeLeft = 0;                  // milliseconds until it can be claimed again
    uint8_t bCanGet = 1;
    const uint8_t* pRecord = nullptr;   // the table-99 record, the host's
};

// An entry of the privilege shop (window 1700).
struct stShopItem
{
    IItemObject* pItem = nullptr;       // made by the item data, never released by us
    int nBought = 0;
};

// An activity-proxy slot.
struct stActStunt
{
    static constexpr int kFullTimeMs = 7200000;

    char szName[32] = {};
    int nTimeLeft = kFullTimeMs;        // milliseconds
    uint8_t bDoubleXP = 0;
    uint8_t bRepeat = 0;
    uint8_t bRunning = 0;
    int nActId = 0;                     // 0: a free slot
    uint8_t bCanSpeedUp = 1;
    int nEndTime = 0;                   // server seconds
    int nPollMs = 0;

    // Back to free; the name and the end time stay.
    void Reset();
};

// Message 162 replies: an envelope, then the payload of its type; offsets
// from body byte 0, then from the payload's first byte.
namespace vip_reply {
constexpr size_t kResult = 0;   // i16: 0 ok, else a tip id, shown before the type's handler runs
constexpr size_t kType = 2;     // i8: 1 proxy and auto-fight, 2 welfare, 3 shop and wish, 4 VIP purchase; others ignored
constexpr size_t kPayload = 3;  // the handlers read from here on
// In the payload:
constexpr size_t kSubType = 0;  // u8: the type's reply; type 4 with result 0: 1 or 2, each its own tip
}  // namespace vip_reply

// The client side of the player's VIP membership and of the services it
// unlocks: the level from vitality and end date, VIP days, the welfares, the
// privilege shop and wish gift, the activity proxy, auto-fight and fishing
// with the experience-fish submission (message 162, and 15 for fishing).
// Messages: 162 by vip_reply::kType (above), then by vip_reply::kSubType: type 1: 1 to 3
//   proxy_reply, 4 proxy_list (ZK7VIPProxy.cpp), 5 to 7 auto_fight_reply (ZK7VIPAutoFight.cpp);
//   type 2: 1 welfare_claim, 2 welfare_states (ZK7VIPWelfare.cpp); type 3: 1 and 3 shop_reply,
//   2 and 4 shop_list through shop_reply (ZK7VIPShop.cpp); type 4: the sub-type alone (above);
//   3: body not read. Message 15 is only sent.
class CZK7VIP : public TModuleHelper<IZK7VIP>, public CSingleton<CZK7VIP>
{
    DECLARE_EVENT_MAP(CZK7VIP)

public:
    // What GetVipLevelInfo answers.
    enum VipInfoKind
    {
        kInfoLevel = 0,           // VIP level, 0 once the end date has passed
        kInfoPayDays = 1,         // vitality still missing to the next level, in tens
        kInfoProxySlots = 2,      // activity-proxy slots of a VIP level
        kInfoWishCooldown = 3,    // wish-gift cooldown of a VIP level, in seconds
        kInfoVitalityLevel = 4,   // level of the vitality alone
    };
    static constexpr int kProxySlotCount = 3;
    static constexpr int kSubmitCellCount = 30;
    // The item windows: the shop, the rare items and the fish submission.
    static constexpr int kShopWidget = 1700;
    static constexpr int kRareWidget = 1701;
    static constexpr int kSubmitWidget = 1703;

    CZK7VIP();
    // With nothing counting down, a frame asks only the server clock (for the
    // day's turn) and, while its time is shown, whether auto-fight runs.
    int Update(int nElapsedMs) override
    {
        if (m_bFishing || HasCountDowns())
            UpdateCountDowns(nElapsedMs);
        const int64_t nNow = GetServerTime();
        if (m_nVipLevel > 0 || m_nVitality > 0)
            UpdateVip(nElapsedMs, nNow);
        if (nNow > m_nNextMidnight)
            StartNewDay(nNow);
        else if (m_pAutoFight != nullptr && m_nAutoFightShown >= 0 && m_pAutoFight->IsRunning())
            CountDownAutoFight(nNow);
        return 0;
    }
    bool IsFishSubmitOpen() override { return m_bFishSubmitOpen != 0; }

    // Registers the UI callbacks and the Lua functions, in the order the host sees them.
    void RegisterScripting();

    // Lua "lua_GetVipLevelData": one table of the player's VIP data; the result count.
    int PushVipLevelData(lua_State* L);
    // Lua "lua_OpenVip": buy or renew that many VIP days.
    void OpenVip(int nDays);
    // Lua "lua_GetVipViewData": {szView} of a view text 0 to 5; the result count.
    int PushVipViewData(lua_State* L, int nIndex);
    // Level values from table 73; 0 for unknown kinds.
    int GetVipLevelInfo(int nKind, int nValue);
    // 0: the player's level, 1: the VIP level; 0 without the player.
    int GetLevelValue(int nKind);

    // Counts the counter down by the step (up for a negative step), staying in
    // 0..2^31-1; "hh:mm:ss" when the whole second changed, else null. The text
    // lives until the next call.
    static const char* CountDownText(int& nCounter, int nStep);
    // Milliseconds from the server time to the next local midnight; 0 without the clock.
    int GetMsToMidnight();

    // Welfare (Lua "lua_GetVipFreeData", "lua_GetWelfare").
    int PushVipFreeData(lua_State* L);
    void GetWelfare(int nIndex);

    // Privilege shop and wish gift.
    int PushPrivilegeShopData(lua_State* L);
    void BuyShopItem(int nIndex);
    void AskShopReset();
    void SendPickWish();
    void CreateRareItems();

    // Window callbacks of 1700 (shop), 1701 (rare items) and 1703 (submission).
    static int HasSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int OnDrawDialog(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int GetSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    // The answer of the module's confirmation boxes; the first value is the slot.
    static void OnConfirm(void* pOwner, unsigned char cAnswer, int nBoxId, int a, int b, int c, int d);

    // Activity proxy.
    int PushActStuntData(lua_State* L);
    void StartProxy(int nSlot, const char* szName, bool bDoubleXP);
    void SetProxyName(int nSlot, const char* szName);
    void SetProxyRepeat(int nSlot, bool bOn);
    void SetProxyDoubleXP(int nSlot, bool bOn);
    void AskStopProxy(int nSlot);
    void AskSpeedUpProxy(int nSlot);
    const stActStunt& ProxySlot(int nSlot) const { return m_ProxySlots[nSlot]; }

    // Auto-fight.
    int PushAutoFightData(lua_State* L);
    void SwitchAutoFight();
    void StartAutoFight();
    void SendStopAutoFight();

    // Fishing and the experience-fish submission.
    void StartFish(bool bAutoBait);
    void EndFish();
    void ShowFishDlg(bool bShown);
    void SetFishSubmitOpen(bool bOpen);
    void ClearSubmitItems();
    void CommitFish();
    static int OnItemClick(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

private:
    static constexpr int kVipMsg = 162;
    static constexpr int kVipTextEvent = 482;  // "OnSetVipText"
    static constexpr int kWelfareTable = 99;
    // Request groups of message 162, its byte 0; byte 1 (where present) is the operation.
    static constexpr uint8_t kGroupProxy = 1;
    static constexpr uint8_t kGroupWelfare = 2;
    static constexpr uint8_t kGroupShop = 3;
    static constexpr uint8_t kGroupVip = 4;
    // An item's template record, as read: the i16 sub-kind and the int value column of a fish.
    static constexpr size_t kItemTemplateSize = 596;
    static constexpr size_t kItemSubKindOffset = 573;
    static constexpr size_t kItemValueColumnOffset = 592;
    static constexpr int kBagContainer = 1;

    using ReplyHandler = void (CZK7VIP::*)(const BodyReader& payload, int nResult);
    struct ReplyRow
    {
        int nType;
        ReplyHandler pfn;
    };
    // Hands the payload to the row of that type; other types are ignored.
    void RouteReply(const ReplyRow* pRows, size_t nCount, int nType, const BodyReader& payload, int nResult);
    template <size_t N>
    void RouteReply(const ReplyRow (&rows)[N], int nType, const BodyReader& payload, int nResult)
    {
        RouteReply(rows, N, nType, payload, nResult);
    }

    // Event handlers, in the order of the event map.
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnItemUsed(const stEvent* pEvent);
    int OnBagChanged(const stEvent* pEvent);
    int OnActorStatusEnded(const stEvent* pEvent);
    int OnActorStatusChanged(const stEvent* pEvent);
    // Message 162: the envelope, then the handler of its reply type.
    int OnVipMsg(const stEvent* pEvent);
    int OnHostValue1160(const stEvent* pEvent);
    int OnHostValue1161(const stEvent* pEvent);
    int OnHostValue1162(const stEvent* pEvent);
    int OnRefreshEvent(const stEvent* pEvent);
    int OnSceneEvent103(const stEvent* pEvent);
    int OnRoleDataReady(const stEvent* pEvent);
    int OnSceneEvent101(const stEvent* pEvent);
    int OnCommandEvent(const stEvent* pEvent);
    int OnItemMoved(const stEvent* pEvent);
    int OnHostValue1132(const stEvent* pEvent);
    int OnHostValue1163(const stEvent* pEvent);

    // Spine.
    void LookUpHostModules();
    void LoadViewRecord();
    // Message 162, type 4: the VIP purchase result.
    void OnVipResultMsg(const BodyReader& payload, int nResult);
    BodyReader FindVipRecord(int nKey);
    int GetThresholdInfo(int nKind, int nValue);
    int GetLevelEntry(int nKey, size_t nFirstOffset, int nLevel);
    void RefreshVip();
    bool HasCountDowns() const
    {
        if (m_pGameUI == nullptr)
            return false;
        for (const stActStunt& slot : m_ProxySlots)
            if (slot.bRunning)
                return true;
        return !m_Welfares.empty();
    }
    // The fishing clock, the proxy slots and the welfares, in that order.
    void UpdateCountDowns(int nElapsedMs);
    void UpdateVip(int nElapsedMs, int64_t nNow);
    void DecayLapsedVitality(int64_t nNow);
    void StopRunningAutoFight();
    // Past the stored midnight: the next one is stored and the day's auto-fight time cleared.
    void StartNewDay(int64_t nNow);
    int GetServerTime() { return ServerSeconds(m_pSync); }
    void ShowTipText(const char* szText);
    void FireVipText(int nKind);
    // The player's character when the event's first parameter names it.
    IActor* EventMainPlayer(const stEvent* pEvent);

    // Milliseconds stored in an int: clamped to 0..2^31-1.
    static int ClampMs(int64_t nMs);
    // Adds the elapsed time to a poll accumulator; true when a whole second began.
    static bool PollSecondBegins(int& nAccMs, int nElapsedMs);

    // Welfare.
    void LoadWelfares();
    int FindWelfare(int nId);
    // The value of the table-99 record of the welfare id for a VIP level 0 to 5; false without it.
    bool FindWelfareTableValue(int nId, int nLevel, int& nValue);
    // Message 162, type 2, by sub-type: 1 one claim, 2 the states.
    void OnWelfareMsg(const BodyReader& payload, int nResult);
    void OnWelfareClaimed(const BodyReader& payload, int nResult);
    void OnWelfareStates(const BodyReader& payload, int nResult);
    void OnWelfareStatusEnded(int nStatusId);
    void OnWelfareStatusChanged(IActor* pActor, int nStatusId);
    void UpdateWelfares(int nElapsedMs);
    int GetWelfareCooldownMs(const BodyReader& record);

    // Shop and wish gift.
    // Message 162, type 3, by sub-type: 1 bought, 2 list, 3 bless value, 4 list with the refresh flag.
    void OnShopMsg(const BodyReader& payload, int nResult);
    void OnShopBought(const BodyReader& payload, int nResult);
    void OnShopList(const BodyReader& payload, int nResult);
    void OnBlessValue(const BodyReader& payload, int nResult);
    void OnShopListWithFlag(const BodyReader& payload, int nResult);
    void ApplyShopList(const BodyReader& list);
    void SetBlessValue(int nValue);
    void FireCoinText();
    void FireShopBuyCounts();
    void SendShopReset();
    void SendWishPoll();
    void RefreshWishCooldown();
    void UpdateWish(int nElapsedMs);
    IItemObject* GetWindowItem(int nWidget, int nCell);

    // Activity proxy.
    // Message 162, type 1, by sub-type: 1 to 4 the proxies, 5 to 7 auto-fight.
    void OnProxyMsg(const BodyReader& payload, int nResult);
    void OnProxyStarted(const BodyReader& payload, int nResult);
    void OnProxyEnded(const BodyReader& payload, int nResult);
    void OnProxySpedUp(const BodyReader& payload, int nResult);
    void OnProxyList(const BodyReader& payload, int nResult);
    void OnAutoFightStarted(const BodyReader& payload, int nResult);
    void OnAutoFightStopped(const BodyReader& payload, int nResult);
    void OnAutoFightState(const BodyReader& payload, int nResult);
    void FillProxySlot(stActStunt& slot, const BodyReader& entry);
    // The first slot of the activity that is running or not; -1 when none.
    int FindProxySlot(int nActId, bool bRunning);
    // The first slot of the activity, running or not; -1 when none.
    int FindProxySlotOf(int nActId);
    int FindActivity(const char* szName, int nKind);
    bool CopyActivityName(int nActId, char* szName, size_t nSize);
    void SendProxyRequest(int nKind, int nSlot);
    void SpeedUpConfirmed(int nSlot);
    void StopConfirmed(int nSlot);
    void ResetConfirmed(int nSlot);
    void CompactProxySlots();
    int64_t GetSpeedUpPrice(const stActStunt& slot, int64_t nNow);
    void UpdateProxySlots(int nElapsedMs);
    void UpdateProxySlot(int nSlot, int nElapsedMs);
    // The auto-fight time left while it runs; ends it once used up.
    void CountDownAutoFight(int64_t nNow);
    // Seconds of auto-fight from its start to then; 0 without a start.
    int64_t AutoFightSecondsUsed(int64_t nUntil) const;
    void ClearAutoFightDay();

    // Fishing and the submission.
    // An i16 (nBytes 2) or int of the item's template record; nMissing without one.
    static int ItemTemplateInt(IItemObject* pItem, size_t nOffset, size_t nBytes, int nMissing);
    void FireFishDlg(int nOpen);
    void FireFishText(int nKind, int nValue);
    void FireSubmitDlg(int nOpen);
    int CountBait();
    void MakeRodItem(int nSlot);
    void OnFishingBegan(const stEvent* pEvent);
    void OnFishingEnded();
    void ContinueFishing();
    bool UseFirstBait();
    void UpdateFishingClock(int nElapsedMs);
    bool CanSubmitItem(int nBagSlot);
    void AddSubmitItem(int nBagSlot, int nCell);
    void RemoveSubmitItem(int nCell);
    void RefreshSubmitValue();
    int GetFishValue(int nKey, int nColumn);
    void OnSubmitClick(int nContainer, int nSlot);

    IGameUI* m_pGameUI = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IModule* m_pItemSystem = nullptr;       // only tested for presence
    ILoginMgr* m_pLoginMgr = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScript* m_pScript = nullptr;
    ISync* m_pSync = nullptr;
    IAutoFight* m_pAutoFight = nullptr;
    uint8_t m_bFishing = 0;
    uint8_t m_bFishDlgShown = 0;
    uint8_t m_bKeepFishing = 0;             // cast again when a catch ends
    IItemObject* m_pRodItem = nullptr;      // ours: released when fishing ends
    int m_nRodSlot = -1;
    uint8_t m_bAutoBait = 0;
    int m_nFishingMs = 0;
    int m_nAutoFightLeft = 0;               // seconds at the last start or server report
    int m_nAutoFightMax = 0;                // seconds allowed today
    int m_nAutoFightStart = 0;              // server seconds
    int m_nAutoFightShown = 0;              // seconds left now
    std::vector<stShopItem> m_ShopItems;
    std::vector<IItemObject*> m_RareItems;
    IImage* m_pItemFrame = nullptr;         // made by the host's image library, never released by us
    stActStunt m_ProxySlots[kProxySlotCount];
    std::vector<stWelfare> m_Welfares;
    const uint8_t* m_pViewRecord = nullptr; // first record of table 100
    int m_nVitality = 0;                    // host value 1160
    int m_nVipEndTime = 0;                  // host value 1161, server seconds
    int64_t m_nLapsedDays = 0;              // whole days since the end time, 0 while valid
    int m_nVipLevel = 0;
    int m_nCoin = 0;                        // privilege coins, host value 1162
    int m_nBlessValue = 0;
    int m_nWishTime = 0;                    // server seconds of the last wish gift
    int m_nWishCooldown = 0;                // milliseconds
    int m_nWishLeft = 0;                    // milliseconds
    int m_nWishPollMs = 0;
    uint8_t m_bFreeRefreshUsed = 0;
    uint8_t m_bFishSubmitOpen = 0;
    IItemObject* m_SubmitItems[kSubmitCellCount] = {};  // ours: released when the cell empties
    int m_SubmitSlots[kSubmitCellCount];
    int m_SubmitCounts[kSubmitCellCount] = {};
    int64_t m_nNextMidnight = 0;            // next local midnight in server seconds
};

// The exported factory.
MODULE_FACTORY IZK7VIP* CreateZK7VIP(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
