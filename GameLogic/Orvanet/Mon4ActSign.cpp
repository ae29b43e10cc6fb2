#include "GameLogic/Orvanet/Mon4Act.h"

#include <lua.hpp>
#include "StringDecoder.h"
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

void CMon4Act::SendSignEnter(bool bMakeUp)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2).U16(bMakeUp ? kMakeUpActivity : kSignActivity).U8(1);
    req.Send(112);
}

void CMon4Act::SendSignQuery(bool bMakeUp)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    if (bMakeUp)
        req.U8(19).U8(2).U16(kMakeUpActivity).U8(1).U8(0).I32(0);
    else
        req.U8(2).U16(kSignActivity).U8(2);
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
    const int nActivity = body.U16(3);
    if (nActivity == kSignActivity)
        OnSignState(body);
    else if (nActivity == kMakeUpActivity)
        OnMakeUpState(body);
}

void CMon4Act::OnSignState(const BodyReader& body)
{
    const int nResult = body.I16(1);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    SetSignMask(body.U32(6), body.U32(10));
    const int nOperation = body.U8(5);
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
    const int nResult = body.I16(1);
    if (nResult != 0) {
        ShowTip(nResult);
        return;
    }
    SetRewardMask(body.I32(6));
    if (body.U8(5) == 1)
        ShowTip(55441);
}

void CMon4Act::OnMakeUpStateReply(const BodyReader& body)
{
    if (body.U8(3) == 2 && body.U16(4) == kMakeUpActivity && body.U8(6) == 1 && body.U8(7) == 0)
        SetRewardMask(body.I32(8));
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
