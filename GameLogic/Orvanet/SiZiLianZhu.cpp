/*
 * Tracks a stay on map group 997 with the TMapGroupGain base, adding the activity points that
 * message 155 announces. Points buy extra stay minutes through kBonusRows. The 43 reply with
 * kReportCode opens the report and closes the gain dialog. The script reads the time left and the
 * points, or the gain and the points.
 */
#include "GameLogic/Orvanet/SiZiLianZhu.h"

#include <lua.hpp>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kShowGainEvent = 233;  // "OnShowSiZiLianZhuGainDlg"
constexpr int kReportEvent = 235;    // "OnSiZiLianZhuReport"
constexpr int kReportCode = 31309;   // message 43's result: the stay is over
constexpr int kStaySeconds = 600;

// Message 155: the points notice; with any other kind, sub-kind or activity
// it is not ours.
namespace points_notice {
constexpr size_t kKind = 0;      // u8: 5
constexpr size_t kSubKind = 1;   // u8: 2
constexpr size_t kActivity = 2;  // i32: 42
constexpr size_t kPoints = 6;    // i32: the activity points
}  // namespace points_notice

// Extra minutes of stay by points: the first row whose floor the points reach.
struct stBonusRow
{
    int nMinPoints;
    int nMinutes;
};
// The rows run from the highest floor down, so the first match is the largest bonus. For example,
// 300 points fail 400, match 260 and give 9 minutes; under 70 gives 0.
const stBonusRow kBonusRows[] = {{400, 12}, {260, 9}, {150, 6}, {70, 3}};

int BonusMinutes(int nPoints)
{
    for (const stBonusRow& row : kBonusRows)
        if (nPoints >= row.nMinPoints)
            return row.nMinutes;
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_GetSiZiLianZhuCurPoint", LuaMember<CSiZiLianZhu, &CSiZiLianZhu::PushCurPoint>},
    {"lua_GetSiZiLianZhuReport", LuaMember<CSiZiLianZhu, &CSiZiLianZhu::PushReport>},
};
}  // namespace

BEGIN_EVENT_MAP(CSiZiLianZhu)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2200, 14, OnEnterMap)
    EVENT_ROW(2200, 12, OnLeaveMap)
    EVENT_ROW(2700, 43, OnProgressMsg)
    EVENT_ROW(2600, 1144, OnExpGain)
    EVENT_ROW(2700, 155, OnNoticeMsg)
END_EVENT_MAP()

MODULE_FACTORY ISiZiLianZhu* CreateSiZiLianZhu(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CSiZiLianZhu>(pKernel, pOwner, szName);
}

std::span<const LuaFunctionRow> CSiZiLianZhu::LuaFunctions()
{
    return kLuaFunctions;
}

void CSiZiLianZhu::OnStayStarted()
{
    FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 1);
    // Each stay starts its bonus at none, so points from an earlier stay do not lengthen it.
    m_nPoints = 0;
}

// The report replaces the gain dialog.
void CSiZiLianZhu::OnStayLeft()
{
    FireUIEvent(m_pGameUI, kReportEvent, "%d", 0);
    FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 0);
}

int CSiZiLianZhu::OnProgressMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (m_bActive && body.Size() >= 2 && body.I16(pworld_msg::kResult) == kReportCode) {
        FireUIEvent(m_pGameUI, kReportEvent, "%d", 1);
        FireUIEvent(m_pGameUI, kShowGainEvent, "%d", 0);
    }
    return 0;
}

int CSiZiLianZhu::OnNoticeMsg(const stEvent* pEvent)
{
    using namespace points_notice;
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // All three header fields must match. The points are stored as sent, so a lower value also
    // shrinks the bonus.
    if (m_pGameUI != nullptr && body.U8(kKind) == 5 && body.U8(kSubKind) == 2 && body.I32(kActivity) == 42)
        m_nPoints = body.I32(kPoints);
    return 0;
}

int64_t CSiZiLianZhu::SecondsLeft() const
{
    // Example: a stay started at 1000 with 150 points (6 minutes) has 360 + 1000 + 600 - 1500 =
    // 460 seconds left at server second 1500.
    return int64_t(BonusMinutes(m_nPoints)) * 60 + StartTime() + kStaySeconds - ServerSeconds();
}

int CSiZiLianZhu::PushCurPoint(lua_State* L)
{
    const int64_t nLeft = SecondsLeft();
    // With 460 seconds left this pushes 7 and 40; a stay that has run out pushes 0 and 0.
    lua_pushnumber(L, nLeft > 0 ? static_cast<double>(nLeft / 60) : 0);
    lua_pushnumber(L, nLeft > 0 ? static_cast<double>(nLeft % 60) : 0);
    lua_pushnumber(L, m_nPoints);
    return 3;
}

int CSiZiLianZhu::PushReport(lua_State* L)
{
    // The gain is cut to its low 32 bits and read as signed, so a value at or above 2^31 comes out
    // negative.
    lua_pushnumber(L, static_cast<int32_t>(static_cast<uint32_t>(m_nGain)));
    lua_pushnumber(L, m_nPoints);
    return 2;
}
