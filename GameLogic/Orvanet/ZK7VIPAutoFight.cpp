#include <lua.hpp>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "IActorMgr.h"
#include "IAutoFight.h"
#include "IRemindSystem.h"

// Auto-fight: the host's automatic combat for the daily time the VIP grants
// (welfare 5), started and stopped through the server and reset at midnight.
namespace {
constexpr uint8_t kOpStartAutoFight = 5;
constexpr int kWelfareAutoFight = 5;
constexpr int kBlockingStatus = 3189;
constexpr int kRequiredState = 27;

// Message 162, type 1, sub-types 5 to 7: offsets from the payload's first
// byte (body byte 3); read only when the result is 0.
namespace auto_fight_reply {
constexpr size_t kStartTime = 1;    // i32: sub-type 5, when auto-fight started, server seconds (ISync clock)
constexpr size_t kStopTime = 1;     // i32: sub-type 6, when it stopped, server seconds (ISync clock)
constexpr size_t kSecondsLeft = 1;  // i32: sub-type 7, today's auto-fight seconds left
constexpr size_t kVipLevel = 5;     // i8: sub-type 7, the VIP level
}  // namespace auto_fight_reply

// Map groups where auto-fight is not allowed.
bool IsAutoFightBannedMap(int nMapGroup)
{
    static const int kBanned[] = {18, 4001, 4004, 4008};
    for (int nGroup : kBanned)
        if (nGroup == nMapGroup)
            return true;
    return false;
}
}  // namespace

int CZK7VIP::PushAutoFightData(lua_State* L)
{
    lua_pushnumber(L, GetLevelValue(1));
    lua_pushnumber(L, m_nAutoFightMax);
    lua_pushnumber(L, m_nAutoFightShown);
    return 3;
}

void CZK7VIP::SwitchAutoFight()
{
    if (m_pAutoFight != nullptr && m_pAutoFight->IsRunning())
        SendStopAutoFight();
    else
        StartAutoFight();
}

void CZK7VIP::StartAutoFight()
{
    if (m_pActorMgr == nullptr || m_pRemindSystem == nullptr)
        return;
    if (IsAutoFightBannedMap(m_pActorMgr->GetCurMapId() / 10000)) {
        ShowTipText("当前地图禁止开启自动战斗");
        return;
    }
    IActor* pActor = m_pActorMgr->GetMainActor();
    IStatusList* pStatuses = pActor ? pActor->GetStatusList() : nullptr;
    const bool bBlocked = pStatuses != nullptr && (pStatuses->TestState(kRequiredState, 0, 0, 0, 0) == 0 ||
                                                   pStatuses->FindStatus(kBlockingStatus) != nullptr);
    if (bBlocked || m_bFishing) {
        ShowTipText("当前无法开启自动战斗");
        return;
    }
    if (m_nAutoFightLeft > 0) {
        // Message 162: start auto-fight.
        Request req(m_pLoginMgr, Request::kKeepRest);
        req.U8(kGroupProxy)           // 0 u8: group 1
            .U8(kOpStartAutoFight);   // 1 u8: operation 5, start auto-fight
        req.Send(kVipMsg);
    }
}

void CZK7VIP::OnAutoFightStarted(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    m_nAutoFightStart = payload.I32(auto_fight_reply::kStartTime);
    PostEvent(4500, 2, 0, 0, 0, 0);
}

void CZK7VIP::OnAutoFightStopped(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    const int64_t nLeft = m_nAutoFightLeft - AutoFightSecondsUsed(payload.I32(auto_fight_reply::kStopTime));
    m_nAutoFightShown = nLeft < INT32_MIN ? INT32_MIN : static_cast<int>(nLeft);
    m_nAutoFightLeft = m_nAutoFightShown;
    if (m_nAutoFightLeft < 0 || m_nAutoFightLeft > m_nAutoFightMax)
        m_nAutoFightLeft = 0;
    PostEvent(4500, 3, 0, 0, 0, 0);
}

void CZK7VIP::OnAutoFightState(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    m_nAutoFightLeft = m_nAutoFightShown = payload.I32(auto_fight_reply::kSecondsLeft);
    const int nLevel = payload.I8(auto_fight_reply::kVipLevel);
    const int nWelfare = FindWelfare(kWelfareAutoFight);
    // Today's time counts only once its welfare was claimed.
    if (nWelfare < 0 || m_Welfares[size_t(nWelfare)].bCanGet || m_pResourceMgr == nullptr) {
        m_nAutoFightMax = 0;
        return;
    }
    int nMinutes = 0;
    if (FindWelfareTableValue(kWelfareAutoFight, nLevel, nMinutes))
        m_nAutoFightMax = static_cast<int>(int64_t(nMinutes) * 60);
}

void CZK7VIP::ClearAutoFightDay()
{
    m_nAutoFightLeft = m_nAutoFightMax = m_nAutoFightStart = m_nAutoFightShown = 0;
    PostEvent(4500, 3, 0, 0, 0, 0);
}

// The day's reset clears the start: nothing runs on today's time until a start reply.
int64_t CZK7VIP::AutoFightSecondsUsed(int64_t nUntil) const
{
    if (m_nAutoFightStart == 0 || nUntil < m_nAutoFightStart)
        return 0;
    return nUntil - m_nAutoFightStart;
}

void CZK7VIP::CountDownAutoFight(int64_t nNow)
{
    const int64_t nShown = m_nAutoFightLeft - AutoFightSecondsUsed(nNow);
    m_nAutoFightShown = nShown > m_nAutoFightMax ? 0 : static_cast<int>(nShown < INT32_MIN ? INT32_MIN : nShown);
    if (m_nAutoFightShown < 0)
        SendStopAutoFight();
}
