#include "GameLogic/Orvanet/Mon4Act.h"

#include <lua.hpp>
#include "StringDecoder.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Mon4ActCalendar.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kSignUIEvent = 574;
constexpr int kSignActivity = 90;
constexpr int kMakeUpActivity = 118;
constexpr int kRewardDays = 16;
const char kSignEffect[] = "UI.gameui.AllGetSomethingDlg.btnSignEnter.eff";

// Message 112, category 4 (the activity envelope): the sign-in and make-up
// states of kSignActivity or kMakeUpActivity, offsets from body byte 0. The
// operation byte (activity_msg::kData) is 1 after a sign-in, which shows a
// tip, and 2 after a query. Read only when the result is 0.
namespace sign_state {
constexpr size_t kMaskLow = 6;    // u32, by activity_msg::kActivityId: 90 signed days 0 to 31; 118 the reward mask, two bits a day
constexpr size_t kMaskHigh = 10;  // u32: activity 90 only, signed days 32 and on
}  // namespace sign_state

// Message 112, category 19: the make-up state's second form, offsets from
// body byte 0; no result is read. Taken only when the first four fields hold
// the values given, else ignored.
namespace make_up_state {
constexpr size_t kOperation = 3;   // u8: 2
constexpr size_t kActivity = 4;    // u16: kMakeUpActivity
constexpr size_t kFlag1 = 6;       // u8: 1
constexpr size_t kFlag2 = 7;       // u8: 0
constexpr size_t kRewardMask = 8;  // i32: two reward bits a day of the make-up window
}  // namespace make_up_state

// The sign-in button's effect is offered once per load of the library.
bool s_bSignEffectPending = true;

// Today, and whether it lies in the window (first and last day included).
bool TodayWithin(const stDateTime& first, const stDateTime& last, stDateTime& today)
{
    today.SetToday();
    return today.IsNotEarlierThan(first) && today.IsNotLaterThan(last);
}

bool Bit(uint64_t uMask, int nBit)
{
    return (uMask >> nBit & 1) != 0;
}

void AddDayFields(ScriptTable& table, int nEntry, const stDateTime& date)
{
    table.Number(date.nYear, DECODED("nYear_%d"), nEntry);
    table.Number(date.nMon, DECODED("nMonth_%d"), nEntry);
    table.Number(date.nDay, DECODED("nDay_%d"), nEntry);
}
}  // namespace

void CMon4Act::ResetSignLoadState()
{
    s_bSignEffectPending = true;
}

// Message 112: sign in today, or make up the missed days.
void CMon4Act::SendSignEnter(bool bMakeUp)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)                                          // 0 u8: category 2, an activity request
        .U16(bMakeUp ? kMakeUpActivity : kSignActivity)  // 1 u16: the activity
        .U8(1);                                        // 3 u8: operation 1, sign in
    req.Send(112);
}

// Message 112: ask for the sign-in or the make-up state.
void CMon4Act::SendSignQuery(bool bMakeUp)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    if (bMakeUp)
        req.U8(19)                 // 0 u8: category 19
            .U8(2)                 // 1 u8: 2
            .U16(kMakeUpActivity)  // 2 u16: the activity
            .U8(1)                 // 4 u8: 1
            .U8(0)                 // 5 u8: 0
            .I32(0);               // 6 i32: 0
    else
        req.U8(2)                // 0 u8: category 2, an activity request
            .U16(kSignActivity)  // 1 u16: the activity
            .U8(2);              // 3 u8: operation 2, query
    req.Send(112);
}

void CMon4Act::SetSignMask(uint32_t uLow, uint32_t uHigh)
{
    m_nSignMask = uint64_t(uHigh) << 32 | uLow;
    FireUIEvent(m_pGameUI, kSignUIEvent, "%s", "");
}

void CMon4Act::SetRewardMask(int nMask)
{
    m_nRewardMask = nMask;
    FireUIEvent(m_pGameUI, kSignUIEvent, "%d", 1);
}

void CMon4Act::OnActivityReply(const BodyReader& body)
{
    const int nActivity = body.U16(activity_msg::kActivityId);
    if (nActivity == kSignActivity)
        OnSignState(body);
    else if (nActivity == kMakeUpActivity)
        OnMakeUpState(body);
}

void CMon4Act::OnSignState(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    SetSignMask(body.U32(sign_state::kMaskLow), body.U32(sign_state::kMaskHigh));
    const int nOperation = body.U8(activity_msg::kData);
    if (nOperation == 1)
        ShowTip(55307);
    if (nOperation == 2 && s_bSignEffectPending) {
        if (!IsTodaySigned())
            ShowWindow(kSignEffect, true);
        s_bSignEffectPending = false;
    }
}

void CMon4Act::OnMakeUpState(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    SetRewardMask(body.I32(sign_state::kMaskLow));
    if (body.U8(activity_msg::kData) == 1)
        ShowTip(55441);
}

void CMon4Act::OnMakeUpStateReply(const BodyReader& body)
{
    using namespace make_up_state;
    if (body.U8(kOperation) == 2 && body.U16(kActivity) == kMakeUpActivity && body.U8(kFlag1) == 1 && body.U8(kFlag2) == 0)
        SetRewardMask(body.I32(kRewardMask));
}

bool CMon4Act::IsTodaySigned()
{
    stDateTime today;
    if (!TodayWithin(stSignBegin, stSignEnd, today))
        return false;
    return Bit(m_nSignMask, today.DaysBetween(stSignBegin));
}

int CMon4Act::BuildSignTable(lua_State* L)
{
    stDateTime today;
    if (!TodayWithin(stSignBegin, stSignEnd, today)) {
        lua_pushnil(L);
        return 1;
    }
    ScriptTable table(m_pGameUI, L);
    table.Number(kSignDays, "%s", DECODED("nNum"));
    for (int i = 0; i < kSignDays; ++i) {
        const stDateTime date = stSignBegin.AddDaysCopy(i);
        const int nState = date.IsLaterThan(today) ? 2 : Bit(m_nSignMask, i) ? 1 : 0;
        AddDayFields(table, i + 1, date);
        table.Number(nState, DECODED("nState_%d"), i + 1);
    }
    return table.Result();
}

int CMon4Act::BuildSignedDays(lua_State* L)
{
    stDateTime today;
    if (!TodayWithin(stSignBegin, stSignEnd, today)) {
        lua_pushnil(L);
        return 1;
    }
    ScriptTable table(m_pGameUI, L);
    const int nToday = today.DaysBetween(stSignBegin);
    int nEntries = 0;
    for (int i = 0; i <= nToday; ++i) {
        if (!Bit(m_nSignMask, i) && i != nToday)
            continue;
        ++nEntries;
        AddDayFields(table, nEntries, stSignBegin.AddDaysCopy(i));
        table.Number(Bit(m_nSignMask, i), DECODED("nFlag_%d"), nEntries);
    }
    table.Number(nEntries, "%s", DECODED("nNum"));
    return table.Result();
}

int CMon4Act::BuildRewardDays(lua_State* L)
{
    stDateTime today;
    if (!TodayWithin(stRepSignBegin, stRepSignEnd, today)) {
        lua_pushnil(L);
        return 1;
    }
    ScriptTable table(m_pGameUI, L);
    const int nToday = today.DaysBetween(stRepSignBegin);
    const uint32_t uRewards = static_cast<uint32_t>(m_nRewardMask);
    int nEntries = 0;
    for (int i = 0; i <= nToday && i < kRewardDays; ++i) {
        const stDateTime date = stRepSignBegin.AddDaysCopy(i);
        const struct { int nBit; int nValue; } kRewards[] = {{2 * i, 20}, {2 * i + 1, 50}};
        for (const auto& reward : kRewards) {
            if (!Bit(uRewards, reward.nBit) && i != nToday)
                continue;
            ++nEntries;
            AddDayFields(table, nEntries, date);
            table.Number(reward.nValue, DECODED("nValue_%d"), nEntries);
            table.Number(Bit(uRewards, reward.nBit), DECODED("nFlag_%d"), nEntries);
        }
    }
    table.Number(nEntries, "%s", DECODED("nNum"));
    return table.Result();
}
