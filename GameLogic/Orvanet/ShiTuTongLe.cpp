/*
 * Tracks the experience gain on map group 29 with the TMapGroupGain base, which reaches the
 * private stay hooks through its friendship. A started stay opens the gain dialog and a left stay
 * closes it. Message 43 carrying kEndCode also closes it. The script reads the gain through
 * lua_GetShiTuTongLeCurGain.
 */
#include "GameLogic/Orvanet/ShiTuTongLe.h"

#include <lua.hpp>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kShowGainEvent = 236;  // "OnShowShiTuTongLeGainDlg"
constexpr int kEndCode = 31448;      // message 43's result: the stay is over

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_GetShiTuTongLeCurGain", LuaMember<CShiTuTongLe, &CShiTuTongLe::PushCurGain>},
};
}  // namespace

BEGIN_EVENT_MAP(CShiTuTongLe)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2200, 14, OnEnterMap)
    EVENT_ROW(2200, 12, OnLeaveMap)
    EVENT_ROW(2700, 43, OnProgressMsg)
    EVENT_ROW(2600, 1144, OnExpGain)
END_EVENT_MAP()

MODULE_FACTORY IShiTuTongLe* CreateShiTuTongLe(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CShiTuTongLe>(pKernel, pOwner, szName);
}

std::span<const LuaFunctionRow> CShiTuTongLe::LuaFunctions()
{
    return kLuaFunctions;
}

// Argument 1 to event 236 opens the gain dialog; 0 closes it.
void CShiTuTongLe::OnStayStarted()
{
    FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 1);
}

void CShiTuTongLe::OnStayLeft()
{
    FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 0);
}

int CShiTuTongLe::OnProgressMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // The body must hold the two bytes of the 16-bit result, and only an active stay reacts, so
    // the code never closes the dialog outside one.
    if (m_bActive && body.Size() >= 2 && body.I16(pworld_msg::kResult) == kEndCode)
        FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 0);
    return 0;
}

// A double holds every gain up to 2^53 exactly.
int CShiTuTongLe::PushCurGain(lua_State* L)
{
    lua_pushnumber(L, static_cast<double>(m_nGain));
    return 1;
}
