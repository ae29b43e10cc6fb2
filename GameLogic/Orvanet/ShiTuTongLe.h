#pragma once
#include "GameLogic/Orvanet/MapGroupGain.h"
#include "IShiTuTongLe.h"

struct lua_State;

// The experience gain on map group 29.
// Messages: by its own event row, 43 of any type: only pworld_msg::kResult
//   (MessageRoute.h), whose kEndCode ends the stay.
class CShiTuTongLe : public TMapGroupGain<IShiTuTongLe, CShiTuTongLe>
{
    DECLARE_EVENT_MAP(CShiTuTongLe)
    friend class TMapGroupGain<IShiTuTongLe, CShiTuTongLe>;

public:
    static constexpr int kMapGroup = 29;
    static constexpr bool kLeaveEndsStay = true;

    static std::span<const LuaFunctionRow> LuaFunctions();

    // Lua "lua_GetShiTuTongLeCurGain": the whole gain.
    int PushCurGain(lua_State* L);

private:
    // Message 43: the code that ends the stay.
    int OnProgressMsg(const stEvent* pEvent);
    void OnStayStarted();
    void OnStayLeft();
};

// The exported factory.
MODULE_FACTORY IShiTuTongLe* CreateShiTuTongLe(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
