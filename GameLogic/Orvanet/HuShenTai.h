#pragma once
#include "GameLogic/Orvanet/MapGroupGain.h"
#include "IHuShenTai.h"

struct lua_State;

// The guardian altar on map group 26: the experience and time of the stay,
// an info value from the host, and the report dialog once the host allows it.
// Leaving the group does not end the stay; the next entry starts a new one.
// Messages: none; its (2700, 43) row's handler reads no byte of the body.
class CHuShenTai : public TMapGroupGain<IHuShenTai, CHuShenTai>
{
    DECLARE_EVENT_MAP(CHuShenTai)
    friend class TMapGroupGain<IHuShenTai, CHuShenTai>;

public:
    static constexpr int kMapGroup = 26;
    static constexpr bool kLeaveEndsStay = false;

    static std::span<const LuaFunctionRow> LuaFunctions();

    void SetInfo(int nValue, bool bFlag) override;
    int Update(int nElapsedMs) override;

    // Lua "lua_HuShenTai_GetInfo": gain text, info value, hours, minutes, seconds, flag.
    int PushInfo(lua_State* L);
    // Lua "lua_HuShenTai_SendActivityReq": asks for the altar activity.
    void SendActivityReq();

private:
    int OnProgressMsg(const stEvent* pEvent);
    void OnStayStarted();
    void OnStayLeft();
    void FireBufActivity(int nState);
    bool IsReportAllowed();

    int m_nInfoValue = 0;
    bool m_bInfoFlag = false;
    bool m_bInfoReady = false;  // set by SetInfo, cleared when the report dialog opens
};

// The exported factory.
MODULE_FACTORY IHuShenTai* CreateHuShenTai(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
