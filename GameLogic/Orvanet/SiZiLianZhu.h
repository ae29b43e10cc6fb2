#pragma once
#include "GameLogic/Orvanet/MapGroupGain.h"
#include "ISiZiLianZhu.h"

struct lua_State;

// The gain on map group 997: experience, the activity points the server
// announces and the stay time they buy.
// Messages: by its own event rows: 43 of any type: only pworld_msg::kResult
//   (MessageRoute.h), whose kReportCode ends the stay; 155: points_notice
//   (SiZiLianZhu.cpp).
class CSiZiLianZhu : public TMapGroupGain<ISiZiLianZhu, CSiZiLianZhu>
{
    DECLARE_EVENT_MAP(CSiZiLianZhu)
    friend class TMapGroupGain<ISiZiLianZhu, CSiZiLianZhu>;

public:
    static constexpr int kMapGroup = 997;
    static constexpr bool kLeaveEndsStay = true;

    static std::span<const LuaFunctionRow> LuaFunctions();

    // Lua "lua_GetSiZiLianZhuCurPoint": minutes and seconds left, points.
    int PushCurPoint(lua_State* L);
    // Lua "lua_GetSiZiLianZhuReport": the gain's low 32 bits, points.
    int PushReport(lua_State* L);
    int Points() const { return m_nPoints; }

private:
    // Message 43: the code that ends the stay.
    int OnProgressMsg(const stEvent* pEvent);
    // Message 155: the activity points.
    int OnNoticeMsg(const stEvent* pEvent);
    void OnStayStarted();
    void OnStayLeft();
    // Seconds of the stay still left; negative once it ran out.
    int64_t SecondsLeft() const;

    int m_nPoints = 0;
};

// The exported factory.
MODULE_FACTORY ISiZiLianZhu* CreateSiZiLianZhu(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
