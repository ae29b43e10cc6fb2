#pragma once
#include <cstddef>
#include <cstdint>
#include "EventMap.h"
#include "IZK7VIP.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActorMgr;
class IAutoFight;
class IDisplay;
class IGameUI;
class IImage;
class IItemLogic;
class ILoginMgr;
class IRemindSystem;
class IResourceMgr;
class IScript;
class ISync;

// The client side of the player's VIP membership: the level from vitality and
// end date, the scripts' VIP data, and the purchase of VIP days (message 162).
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

    int Update(int nElapsedMs) override;

    // Lua "lua_GetVipLevelData": one table of the player's VIP data; the result count.
    int PushVipLevelData(lua_State* L);
    // Lua "lua_OpenVip": buy or renew that many VIP days.
    void OpenVip(int nDays);
    // Lua "lua_GetVipViewData": {szView} of a view text 0 to 5; the result count.
    int PushVipViewData(lua_State* L, int nIndex);
    // Level values from table 73; 0 for unknown kinds.
    int GetVipLevelInfo(int nKind, int nValue);

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnVipMsg(const stEvent* pEvent);
    int OnHostValue1160(const stEvent* pEvent);
    int OnHostValue1161(const stEvent* pEvent);
    int OnHostValue1162(const stEvent* pEvent);
    int OnRefreshEvent(const stEvent* pEvent);
    int OnRoleDataReady(const stEvent* pEvent);
    int OnSceneEvent103(const stEvent* pEvent);
    int OnSceneEvent101(const stEvent* pEvent);
    int OnHostValue1163(const stEvent* pEvent);

    void LookUpHostModules();
    void LoadViewRecord();
    void OnVipResultMsg(const BodyReader& payload, int nResult);
    BodyReader FindVipRecord(int nKey);
    int GetThresholdInfo(int nKind, int nValue);
    int GetLevelEntry(int nKey, size_t nFirstOffset, int nLevel);
    void RefreshVip();
    void UpdateVip(int64_t nNow);
    void DecayLapsedVitality(int64_t nNow);
    void StopRunningAutoFight();
    void SendStopAutoFight();
    bool CheckNewDay(int64_t nNow);
    int GetServerTime();
    void ShowTipText(const char* szText);
    void FireCoins();

    IGameUI* m_pGameUI = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IDisplay* m_pDisplay = nullptr;
    IScript* m_pScript = nullptr;
    ISync* m_pSync = nullptr;
    IAutoFight* m_pAutoFight = nullptr;
    IImage* m_pItemFrame = nullptr;         // made by the host's image library, never released by us
    const uint8_t* m_pViewRecord = nullptr; // first record of table 100
    int m_nVitality = 0;                    // host value 1160
    int m_nVipEndTime = 0;                  // host value 1161, server seconds
    int64_t m_nLapsedDays = 0;              // whole days since the end time, 0 while valid
    int m_nVipLevel = 0;
    int m_nCoin = 0;                        // privilege coins, host value 1162
    int64_t m_nNextMidnight = 0;            // next local midnight in server seconds
};

// The exported factory.
MODULE_FACTORY IZK7VIP* CreateZK7VIP(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
