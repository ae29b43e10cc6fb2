/*
 * Binds script-callable names to methods of the CMon4Act singleton through small templated
 * adapters. Each adapter looks up the singleton, reads integer arguments with LuaArgInt and
 * returns how many values it left on the Lua stack. When the singleton is absent, actions do
 * nothing, integer queries return no value and table builders push nil. RegisterScriptFunctions
 * hands the whole name table, with the UI and the module's id, to RegisterLuaFunctions.
 */
#include "GameLogic/Orvanet/Mon4Act.h"

#include "IGameUI.h"
#include "StringDecoder.h"
#include "GameLogic/Orvanet/Mon4ActCalendar.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"

namespace {
// SubmitVote acts only when called with exactly this many arguments.
constexpr int kVoteChoices = 5;

// May return null; every adapter below checks before calling through it.
CMon4Act* Module()
{
    return CMon4Act::GetSingletonPtr();
}

// Adapter for an action without arguments; any Lua arguments are ignored and nothing is returned
// to the script.
template <void (CMon4Act::*pfnAction)()>
int Run(lua_State*)
{
    if (CMon4Act* pModule = Module())
        (pModule->*pfnAction)();
    return 0;
}

// The action with the first argument truncated to an int.
template <void (CMon4Act::*pfnAction)(int)>
int RunWithArg(lua_State* L)
{
    if (CMon4Act* pModule = Module())
        (pModule->*pfnAction)(LuaArgInt(L, 1));
    return 0;
}

// Pushes the query's integer; without the module it returns zero values, so the caller reads nil.
template <int (CMon4Act::*pfnQuery)()>
int Push(lua_State* L)
{
    CMon4Act* pModule = Module();
    if (pModule == nullptr)
        return 0;
    lua_pushinteger(L, (pModule->*pfnQuery)());
    return 1;
}

// As Push, but the query receives the first argument truncated to an int.
template <int (CMon4Act::*pfnQuery)(int)>
int PushOfArg(lua_State* L)
{
    CMon4Act* pModule = Module();
    if (pModule == nullptr)
        return 0;
    lua_pushinteger(L, (pModule->*pfnQuery)(LuaArgInt(L, 1)));
    return 1;
}

// The builder pushes its own values and returns their count; a missing module still yields exactly
// one value, nil, so scripts can test the result.
template <int (CMon4Act::*pfnBuild)(lua_State*)>
int PushTable(lua_State* L)
{
    CMon4Act* pModule = Module();
    if (pModule == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    return (pModule->*pfnBuild)(L);
}

// One argument asks for the make-up page, none for the daily sign-in.
int lua_Mon4Act_SendSignEnter(lua_State* L)
{
    if (CMon4Act* pModule = Module())
        pModule->SendSignEnter(lua_gettop(L) == 1);
    return 0;
}

int lua_Mon4Act_SendSignQuery(lua_State* L)
{
    // Same rule as SendSignEnter: exactly one argument selects the make-up state, and any other
    // count, including two, selects the daily sign-in state.
    if (CMon4Act* pModule = Module())
        pModule->SendSignQuery(lua_gettop(L) == 1);
    return 0;
}

int lua_Mon4Act_GetCalendarTable(lua_State* L)
{
    // Any argument at all selects the make-up window's reward days; no argument selects the days
    // already signed.
    return lua_gettop(L) >= 1 ? PushTable<&CMon4Act::BuildRewardDays>(L) : PushTable<&CMon4Act::BuildSignedDays>(L);
}

// Each number picks one bit; a shift outside 0..31 is undefined, so such numbers pick nothing.
int lua_Mon4Act_SubmitVote(lua_State* L)
{
    CMon4Act* pModule = Module();
    // A wrong argument count sends no vote at all.
    if (pModule == nullptr || lua_gettop(L) != kVoteChoices)
        return 0;
    uint32_t uMask = 0;
    // For example, the arguments 1, 3, 5, 7, 9 give the mask 0x2AA; a repeated number sets its bit
    // only once, and a non-number argument is skipped.
    for (int i = 1; i <= kVoteChoices; ++i) {
        if (!lua_isnumber(L, i))
            continue;
        const int nBit = LuaArgInt(L, i);
        if (nBit >= 0 && nBit < 32)
            uMask |= 1u << nBit;
    }
    pModule->SubmitVote(uMask);
    return 0;
}

int lua_Mon4Act_ClaimAward(lua_State* L)
{
    // Both arguments are truncated to ints and passed in order.
    if (CMon4Act* pModule = Module())
        pModule->ClaimAward(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

// The value is fixed per instantiation; the rows below bind 1, 2 and 3 under three names.
template <int nValue>
int lua_Mon4Act_SendExamListReq(lua_State*)
{
    if (CMon4Act* pModule = Module())
        pModule->SendExamValueReq(nValue);
    return 0;
}

int lua_Mon4Act_ShowTip(lua_State* L)
{
    if (CMon4Act* pModule = Module())
        pModule->ShowPlainTip(LuaArgText(L, 1));
    return 0;
}

// Does nothing, so a script calling this name gets no value and no error.
int lua_Mon4Act_EmptyAction(lua_State*)
{
    return 0;
}

// The order is the one the UI scripts were written against; the twelfth and
// thirteenth rows register one name twice.
const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_Mon4Act_SendSignEnter"), lua_Mon4Act_SendSignEnter},
    {DECODED("lua_Mon4Act_GetCalendarTable"), lua_Mon4Act_GetCalendarTable},
    {DECODED("lua_Mon4Act_SendSignQuery"), lua_Mon4Act_SendSignQuery},
    {DECODED("lua_Mon4Act_GetSignTable"), PushTable<&CMon4Act::BuildSignTable>},
    {DECODED("lua_Mon4Act_SendLotteryQuery"), Run<&CMon4Act::SendVoteInfoReq>},
    {DECODED("lua_Mon4Act_SubmitVote"), lua_Mon4Act_SubmitVote},
    {DECODED("lua_Mon4Act_GetVoteTable"), PushTable<&CMon4Act::BuildVoteTable>},
    {DECODED("lua_Mon4Act_GetLotteryResult"), PushTable<&CMon4Act::BuildLotteryResult>},
    {DECODED("lua_Mon4Act_TestEvent"), RunWithArg<&CMon4Act::RunTestCommand>},
    {DECODED("lua_Mon4Act_GetRecordPhase"), PushOfArg<&CMon4Act::GetPeriodPhase>},
    {DECODED("lua_Mon4Act_GetCurValue"), Push<&CMon4Act::GetVotePeriodId>},
    {DECODED("lua_Mon4Act_GetSecondsToDateB"), Push<&CMon4Act::SecondsSinceLotteryStart>},
    {DECODED("lua_Mon4Act_GetSecondsToDateB"), Push<&CMon4Act::SecondsSinceLotteryStart>},
    {DECODED("lua_Mon4Act_GetSecondsToDateA"), Push<&CMon4Act::SecondsSinceAwardEnd>},
    {DECODED("lua_Mon4Act_SendLotteryReq3"), Run<&CMon4Act::SendLotteryResultReq>},
    {DECODED("lua_Mon4Act_ClaimAward"), lua_Mon4Act_ClaimAward},
    {DECODED("lua_Mon4Act_GetLotteryHistory"), PushTable<&CMon4Act::BuildLotteryHistory>},
    {DECODED("lua_Mon4Act_SendLotteryReq2"), Run<&CMon4Act::SendLotteryHistoryReq>},
    {DECODED("lua_Mon4Act_BuyLotteryTickets"), RunWithArg<&CMon4Act::BuyLotteryTickets>},
    {DECODED("lua_Mon4Act_GetEventPhase"), Push<&CMon4Act::GetExamPhase>},
    {DECODED("lua_Mon4Act_CheckStopMoving"), Push<&CMon4Act::StopMoving>},
    {DECODED("lua_Mon4Act_RemoveStatus53"), Push<&CMon4Act::RemoveStatus53>},
    {DECODED("lua_Mon4Act_ShowTip"), lua_Mon4Act_ShowTip},
    {DECODED("lua_Mon4Act_SendExamReq4"), Run<&CMon4Act::SendExamReq4>},
    {DECODED("lua_Mon4Act_EmptyAction"), lua_Mon4Act_EmptyAction},
    {DECODED("lua_Mon4Act_SendExamStart"), Run<&CMon4Act::SendExamStart>},
    {DECODED("lua_Mon4Act_SendExamListReq1"), lua_Mon4Act_SendExamListReq<1>},
    {DECODED("lua_Mon4Act_SendExamListReq2"), lua_Mon4Act_SendExamListReq<2>},
    {DECODED("lua_Mon4Act_SendExamListReq3"), lua_Mon4Act_SendExamListReq<3>},
    {DECODED("lua_Mon4Act_SendExamAnswer"), RunWithArg<&CMon4Act::SendExamAnswer>},
    {DECODED("lua_Mon4Act_GetActorFlag"), Push<&CMon4Act::GetActorFlag>},
    {DECODED("lua_Mon4Act_HasStatus53"), Push<&CMon4Act::HasStatus53>},
    {DECODED("lua_Mon4Act_GetRecordValue"), PushOfArg<&CMon4Act::GetExamValue>},
    {DECODED("lua_Mon4Act_GetExamQuestion"), PushTable<&CMon4Act::BuildQuestionTable>},
    {DECODED("lua_Mon4Act_SendExamStateReq"), Run<&CMon4Act::SendRankListReq>},
    {DECODED("lua_Mon4Act_GetRankList"), PushTable<&CMon4Act::BuildRankList>},
    {DECODED("lua_Mon4Act_SubmitItemAction"), Run<&CMon4Act::SubmitExamItem>},
    {DECODED("lua_Mon4Act_GetLevelGate"), Push<&CMon4Act::GetLevelGate>},
    {DECODED("lua_Mon4Act_SetExamMode"), RunWithArg<&CMon4Act::SetExamMode>},
    {DECODED("lua_Mon4Act_CanOperate"), Push<&CMon4Act::CanOperate>},
    {DECODED("lua_Mon4Act_AlarmCommand"), lua_Mon4Act_AlarmCommand},
    {"lua_RefreshBtnInCpp", Run<&CMon4Act::RefreshButtons>},
    {"lua_GetExpCoeff", lua_GetExpCoeff},
    {"lua_ResetAlarmInfo", lua_ResetAlarmInfo},
};
}  // namespace

// Must run with m_pGameUI set; the table's row order is the order handed to the registrar.
void CMon4Act::RegisterScriptFunctions()
{
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
}
