/*
 * Follows the player through map group 26: the shared base's enter and leave handlers call
 * OnStayStarted and OnStayLeft, which fire the buff-activity event with state 1 or 0, and leaving
 * also sends the report event with 0. SetInfo stores a value and flag and marks a report as
 * pending; Update then fires the report event with 1 on the first frame the report gate's panel is
 * ready. PushInfo gives the script the stay's totals, and SendActivityReq asks the server for
 * activity 26.
 */
#include "GameLogic/Orvanet/HuShenTai.h"

#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kBufActivitiesEvent = 399;  // "OnUpdateBufActivities"
constexpr int kReportEvent = 355;         // "OnShowHuShenTaiReportDlg"
constexpr int kBufActivityKind = 14;
constexpr int kBufActivityId = 52004;
constexpr int kActivityId = 26;
constexpr int kActivityMsg = 43;
constexpr int kFlagShown = 10;
constexpr size_t kGainTextSize = 260;

const char* const kBufActivityFormat = DECODED("%d,%d,%d,%d");
const char* const kReportFormat = DECODED("%d");
const char* const kGainFormat = DECODED("%lld");

const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_HuShenTai_GetInfo"), LuaMember<CHuShenTai, &CHuShenTai::PushInfo>},
    {DECODED("lua_HuShenTai_SendActivityReq"), LuaAction<CHuShenTai, &CHuShenTai::SendActivityReq>},
};
}  // namespace

BEGIN_EVENT_MAP(CHuShenTai)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2200, 14, OnEnterMap)
    EVENT_ROW(2200, 12, OnLeaveMap)
    EVENT_ROW(2700, 43, OnProgressMsg)
    EVENT_ROW(2600, 1144, OnExpGain)
END_EVENT_MAP()

MODULE_FACTORY IHuShenTai* CreateHuShenTai(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CHuShenTai>(pKernel, pOwner, szName);
}

std::span<const LuaFunctionRow> CHuShenTai::LuaFunctions()
{
    return kLuaFunctions;
}

void CHuShenTai::SetInfo(int nValue, bool bFlag)
{
    m_nInfoValue = nValue;
    m_bInfoFlag = bFlag;
    m_bInfoReady = true;
}

void CHuShenTai::FireBufActivity(int nState)
{
    // The four numbers fill the format in order: kind 14, the state, id 52004, then 0.
    FireUIEvent(m_pGameUI, kBufActivitiesEvent, kBufActivityFormat, kBufActivityKind, nState, kBufActivityId, 0);
}

void CHuShenTai::OnStayStarted()
{
    FireBufActivity(1);
}

void CHuShenTai::OnStayLeft()
{
    FireBufActivity(0);
    FireUIEvent(m_pGameUI, kReportEvent, kReportFormat, 0);
}

// The altar's progress codes are not shown here.
int CHuShenTai::OnProgressMsg(const stEvent*)
{
    return 0;
}

// The report dialog opens once per SetInfo, at the first frame the host allows it.
int CHuShenTai::Update(int)
{
    if (m_bInfoReady && IsReportAllowed()) {
        m_bInfoReady = false;
        FireUIEvent(m_pGameUI, kReportEvent, kReportFormat, 1);
    }
    return 0;
}

bool CHuShenTai::IsReportAllowed()
{
    // A missing gate or panel counts as not allowed, so m_bInfoReady stays set and Update tries
    // again next frame.
    IReportPanel* pPanel = m_pReportGate ? m_pReportGate->GetReportPanel() : nullptr;
    return pPanel != nullptr && pPanel->IsReportReady();
}

int CHuShenTai::PushInfo(lua_State* L)
{
    char szGain[kGainTextSize];
    // The gain goes to the script as text, which keeps every digit of the 64-bit total.
    std::snprintf(szGain, sizeof(szGain), kGainFormat, static_cast<long long>(m_nGain));
    // Example: 3725 elapsed seconds push 1 hour, 2 minutes and 5 seconds. Before the first stay
    // the start time is still 0.
    const int64_t nElapsed = int64_t(ServerSeconds()) - StartTime();
    lua_pushstring(L, szGain);
    // A negative info value is pushed as 0.
    lua_pushnumber(L, m_nInfoValue < 0 ? 0 : m_nInfoValue);
    lua_pushnumber(L, static_cast<double>(nElapsed / 3600));
    lua_pushnumber(L, static_cast<double>(nElapsed % 3600 / 60));
    lua_pushnumber(L, static_cast<double>(nElapsed % 60));
    lua_pushnumber(L, m_bInfoFlag ? kFlagShown : 0);
    return 6;
}

void CHuShenTai::SendActivityReq()
{
    // Message 43, only the request's own bytes: the rest keeps the previous request.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)              // 0 u8: 2, a request
        .I16(kActivityId); // 1 i16: the activity id
    req.Send(kActivityMsg);
}
