// The core's own Lua C functions and their registration.
#include "GameLogic/Orvanet/Orvanet.h"

#include <cstdio>
#include "GameLogic/Orvanet/Estimation.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ISync.h"
#include "StringDecoder.h"

namespace {
// Message id of the single-byte activity queries sent by lua_SendActivityQuery8 and
// lua_SendActivityQuery10.
constexpr int kMsgPWorld = 43;
// Message id for the airship entry request; the same id arrives as replies in OnActivityMsg.
constexpr int kMsgActivity = 112;
// Tip shown by lua_SendCustomizeMessage when neither the pair nor the name finds a role.
constexpr int kTipRoleNotFound = 54142;
// Map group that never counts as an instance in lua_GetCurMapFlags, even though its ids are above
// 10000.
constexpr int kMapGroupNoInstance = 4012;
// Byte offset into the raw map record; that byte is read as a signed value.
constexpr size_t kMapRecordFlag = 35;

// The class whose function serves each row below, for a host that lists them
// by member: the core's own only where the core itself does the work.
constexpr char kCore[] = "COrvanet";
// Owner names for the third column of each registration row, one per component that serves its
// rows.
constexpr char kEstimation[] = "CEstimation";
constexpr char kColorBall[] = "CColorBall";
constexpr char kCarnival[] = "CCarnival";
constexpr char kMutualHelp[] = "CMutualHelp";
constexpr char kAnniversaryAct[] = "CAnniversaryAct";
constexpr char kPWorldActivity[] = "CPWorldActivity";
constexpr char kFamilyBattle[] = "CFamilyBattle";

// The map group of the current map; -1 without an actor manager.
int CurMapGroup(const COrvanet& core)
{
    IActorMgr* pActorMgr = core.GetActorMgr();
    // The group is the map id divided by 10000, so map 40030025 gives group 4003; the -1 result
    // never matches a real group.
    return pActorMgr ? pActorMgr->GetCurMapId() / 10000 : -1;
}

// The 64-bit gain and report values reach the scripts as decimal text.
void PushInt64Text(lua_State* L, int64_t nValue)
{
    // A 64-bit value needs at most 20 characters plus the terminator, so the buffer never
    // truncates.
    char szText[260];
    std::snprintf(szText, sizeof(szText), DECODED("%lld"), static_cast<long long>(nValue));
    lua_pushstring(L, szText);
}

CPWorldActivity* Activity()
{
    // Returns null when either the core singleton or its activity object is missing, and every
    // caller below then falls back to zeros, nil or a no-op.
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    return pCore ? pCore->GetPWorldActivity() : nullptr;
}

// Pushes nCount zeros; the number of results.
int PushZeros(lua_State* L, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        lua_pushnumber(L, 0);
    // Returning the count lets a caller push and report its result count in one statement.
    return nCount;
}

// Inside an instance (above map id 10000, outside map group 4012): whether
// its evaluation screen runs, that it is an instance, and the map record's
// flag. Without an evaluation screen no flag is set.
int lua_GetCurMapFlags(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    const CEstimation* pEstimation = CEstimation::GetSingletonPtr();
    // With either singleton missing, all three results are 0.
    if (pCore == nullptr || pEstimation == nullptr)
        return PushZeros(L, 3);
    IActorMgr* pActorMgr = pCore->GetActorMgr();
    // Map id 0 without an actor manager fails the above-10000 test, so the call reports "not in an
    // instance".
    const int nMapId = pActorMgr ? pActorMgr->GetCurMapId() : 0;
    // Example: 40120005 is above 10000 but its group is 4012, so it is false; 40030025 is true;
    // 10000 itself is false.
    const bool bInInstance = nMapId > 10000 && nMapId / 10000 != kMapGroupNoInstance;
    IResourceMgr* pResourceMgr = pCore->GetResourceMgr();
    // The record is looked up by the map id modulo 10000, so 40030025 reads record 25; its bytes
    // are read raw.
    const auto* pRecord = pResourceMgr ? static_cast<const uint8_t*>(pResourceMgr->GetMapRecord(nMapId % 10000)) : nullptr;
    // The first value needs both the instance test and an evaluation screen that is not closed.
    lua_pushnumber(L, bInInstance && !pEstimation->IsScreenClosed() ? 1 : 0);
    lua_pushnumber(L, bInInstance ? 1 : 0);
    // This third value depends only on the record, not on the instance test; flag bytes from 128
    // to 255 read as negative and count as unset.
    lua_pushnumber(L, pRecord != nullptr && static_cast<int8_t>(pRecord[kMapRecordFlag]) > 0 ? 1 : 0);
    return 3;
}

int lua_Estimation_GetLevelValue(lua_State* L)
{
    const CEstimation* pEstimation = CEstimation::GetSingletonPtr();
    // Reports 0 when the estimation singleton is missing.
    lua_pushnumber(L, pEstimation ? pEstimation->GetLevelValue() : 0);
    return 1;
}

// Message 43: byte 0 the type, 8; nothing else.
int lua_SendActivityQuery8(lua_State*)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore != nullptr)
        pCore->SendShortRequest(kMsgPWorld, {8});
    return 0;
}

// Message 43: byte 0 the type, 10; nothing else.
int lua_SendActivityQuery10(lua_State*)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore != nullptr)
        pCore->SendShortRequest(kMsgPWorld, {10});
    return 0;
}

// The experience as text and its numbers; without the activity object all 0.
template <size_t N>
int PushGain(lua_State* L, int64_t nExperience, const int (&values)[N])
{
    // The experience goes first, as text, and then each number in array order.
    PushInt64Text(L, nExperience);
    for (int nValue : values)
        lua_pushnumber(L, nValue);
    // The result count is one plus the array length: GainB returns 5 values and GainA returns 3.
    return 1 + static_cast<int>(N);
}

int lua_GetActivityGainB(lua_State* L)
{
    int64_t nExperience = 0;
    // The zero-initialised array, together with an experience of 0, is what the script sees when
    // there is no activity object.
    int values[4] = {};
    if (const CPWorldActivity* pActivity = Activity())
        pActivity->GetGainB(nExperience, values);
    return PushGain(L, nExperience, values);
}

int lua_GetActivityGainA(lua_State* L)
{
    int64_t nExperience = 0;
    int values[2] = {};
    // Two numbers follow the experience text here, where GainB has four.
    if (const CPWorldActivity* pActivity = Activity())
        pActivity->GetGainA(nExperience, values);
    return PushGain(L, nExperience, values);
}

// Guild war (4003) and the two arenas forbid reviving teammates.
int AllowReviveTeammate(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    const int nGroup = pCore ? CurMapGroup(*pCore) : -1;
    // Group -1, meaning no core or no actor manager, also forbids reviving, so the default is "not
    // allowed".
    const bool bAllowed = nGroup >= 0 && nGroup != 4003 && nGroup != 4010 && nGroup != 4012;
    lua_pushnumber(L, bAllowed ? 1 : 0);
    return 1;
}

int IsInGuildWar(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    // Pushes 1 only when the current map group is exactly 4003.
    lua_pushnumber(L, pCore && CurMapGroup(*pCore) == 4003 ? 1 : 0);
    return 1;
}

int IsFoolsDay(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    ISync* pSync = pCore ? pCore->GetSync() : nullptr;
    bool bFoolsDay = false;
    if (pSync != nullptr) {
        int nSeconds = 0;
        int nMicroseconds = 0;
        // Only the whole seconds are used; the microseconds are read and ignored.
        pSync->GetServerTime(&nSeconds, &nMicroseconds);
        stDateTime date;
        // A failed conversion counts as not the day; otherwise it needs month 4, day 1.
        bFoolsDay = date.FromTime(nSeconds) && date.nMon == 4 && date.nDay == 1;
    }
    lua_pushnumber(L, bFoolsDay ? 1 : 0);
    return 1;
}

// Without a server clock every field is 0.
int lua_GetCurCommDate(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    stDateTime now;
    now.SetNow();  // without a clock the record stays all zero
    // The table is created before the script check, so the caller always gets one result, an empty
    // table when there is no script.
    lua_createtable(L, 0, 0);
    IScript* pScript = pCore ? pCore->GetScript() : nullptr;
    if (pScript == nullptr)
        return 1;
    pScript->SetNumberField(L, "nYear", now.nYear, -1);
    pScript->SetNumberField(L, "nMon", now.nMon, -1);
    pScript->SetNumberField(L, "nDay", now.nDay, -1);
    pScript->SetNumberField(L, "nHour", now.nHour, -1);
    pScript->SetNumberField(L, "nMin", now.nMin, -1);
    pScript->SetNumberField(L, "nSec", now.nSec, -1);
    // tm_wday follows the C convention, with 0 as Sunday.
    pScript->SetNumberField(L, "wDay", now.ToTm().tm_wday, -1);
    // Seconds since 1970 go out as a double, and every other field as an integer.
    pScript->SetDoubleField(L, "SecFrom1970", static_cast<double>(now.ToTime()), -1);
    pScript->SetNumberField(L, "TableTime", now.MakeTimeKey(), -1);
    return 1;
}

// The role is named by a pair of values or, failing that, by its name.
int64_t FindMessageTarget(IInfoSystem& info, const char* szName, int nFirst, int nSecond)
{
    // The lookups' flag output is discarded.
    bool bFlag = false;
    // The pair is used only when both values are positive; (0, 7) falls through to the name
    // lookup.
    if (nFirst > 0 && nSecond > 0)
        return info.GetRoleIdByPair(nFirst, nSecond, &bFlag);
    if (szName[0] != '\0')
        return info.GetRoleIdByName(szName, &bFlag, 0);
    // 0 means no role was found, which lua_SendCustomizeMessage treats as its failure case.
    return 0;
}

// Without the activity object there are no rose texts.
int lua_GetMessageNum(lua_State* L)
{
    const CPWorldActivity* pActivity = Activity();
    // Reports 0 when there is no activity object.
    lua_pushnumber(L, pActivity ? pActivity->GetMessageNum() : 0);
    return 1;
}

int lua_SendCustomizeMessage(lua_State* L)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return 0;
    IActorMgr* pActorMgr = pCore->GetActorMgr();
    IInfoSystem* pInfo = pCore->GetInfoSystem();
    // Every dependency is checked before any argument is read, and a missing one returns silently
    // with no tip.
    if (pInfo == nullptr || pCore->GetLoginMgr() == nullptr || pCore->GetItemLogic() == nullptr ||
        pActorMgr == nullptr || pActorMgr->GetMainActor() == nullptr)
        return 0;
    const int nMessageNo = LuaArgInt(L, 1);
    // Argument 2 is the name, and arguments 3 and 4 are the pair given as text and converted to
    // numbers.
    const int64_t nTarget = FindMessageTarget(*pInfo, LuaArgText(L, 2), TextToInt(LuaArgText(L, 3)), TextToInt(LuaArgText(L, 4)));
    IRemindSystem* pRemind = pCore->GetRemindSystem();
    // A negative message number with a found target returns without a tip; the tip only marks a
    // missing target.
    if (nTarget == 0 || nMessageNo < 0) {
        if (nTarget == 0 && pRemind != nullptr)
            pRemind->ShowTip(kTipRoleNotFound, 0);
        return 0;
    }
    // UI events 267 and 507 fire only when both the UI and the remind system exist, and always
    // before the send.
    if (pCore->GetGameUI() != nullptr && pRemind != nullptr) {
        FireUIEvent(pCore->GetGameUI(), 267, "%d", 0);
        FireUIEvent(pCore->GetGameUI(), 507, "%d", 0);
    }
    // The send result is not reported, and the script gets no return values.
    pCore->SendCustomizedMessage(nTarget, nMessageNo);
    return 0;
}

int lua_EndReceiveMessage(lua_State*)
{
    // Does nothing without the activity object.
    if (CPWorldActivity* pActivity = Activity())
        pActivity->EndReceiveMessage();
    return 0;
}

int SC_GetDiyanReport(lua_State* L)
{
    int64_t nExperience = 0;
    int values[2] = {};
    if (const CPWorldActivity* pActivity = Activity())
        pActivity->GetDiyanReport(nExperience, values);
    return PushGain(L, nExperience, values);
}

int SC_AlwaysUpdateDisplayDeque(lua_State* L)
{
    const COrvanet* pCore = COrvanet::GetSingletonPtr();
    IGameUI* pGameUI = pCore ? pCore->GetGameUI() : nullptr;
    if (pGameUI != nullptr)
        pGameUI->SetAlwaysUpdate(LuaArgInt(L, 1) != 0);
    return 0;
}

// Only a call without arguments asks to enter: message 112, byte 0 the
// category 11, byte 1 the value 1.
int lua_AskForEnterPWorld_AirShip(lua_State* L)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    // Short-circuit order matters: with any argument present nothing is sent and false is pushed;
    // otherwise the pushed value is the send's success.
    const bool bSent = lua_gettop(L) == 0 && pCore != nullptr && pCore->SendShortRequest(kMsgActivity, {11, 1});
    lua_pushboolean(L, bSent ? 1 : 0);
    return 1;
}

// Without the activity object the sky battlefield has no rank text.
int lua_AskForFeiKongZhanChang_RankList(lua_State* L)
{
    if (CPWorldActivity* pActivity = Activity())
        return pActivity->GetSkyRankText(L);
    lua_pushnil(L);
    return 1;
}

// Without the activity object there is no camp and no map time stamp.
int lua_GetCurCamp(lua_State* L)
{
    CPWorldActivity* pActivity = Activity();
    // Without the activity object the script gets a single 0.
    return pActivity ? pActivity->GetCurCamp(L) : PushZeros(L, 1);
}

int lua_GetCurMapTimeStamp(lua_State* L)
{
    CPWorldActivity* pActivity = Activity();
    // Same fallback as lua_GetCurCamp: one zero.
    return pActivity ? pActivity->GetCurMapTimeStamp(L) : PushZeros(L, 1);
}

// The family battle's functions reach it through the core.
template <void (CFamilyBattle::*Act)()>
int FamilyBattleCall(lua_State*)
{
    // One instantiation per member pointer; the family battle is reached by reference, so only the
    // core is checked.
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        (pCore->GetFamilyBattle().*Act)();
    return 0;
}

// Same as FamilyBattleCall but passes Lua argument 1 as an int.
template <void (CFamilyBattle::*Act)(int)>
int FamilyBattleCallWith(lua_State* L)
{
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        (pCore->GetFamilyBattle().*Act)(LuaArgInt(L, 1));
    return 0;
}

int lua_PWorld_ReSetPWorldTimer(lua_State*)
{
    // No-op without the core singleton.
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        pCore->ResetPWorldTimer();
    return 0;
}
}  // namespace

// The host sees the functions in this order: the scrambled names first, then
// the plain ones, the UI callbacks, and last the timer reset.
void COrvanet::RegisterScriptFunctions()
{
    // Without a UI neither table is registered and the UI callbacks are skipped too.
    if (m_pGameUI == nullptr)
        return;
    // Each row holds the script-visible name, the C function and the owner name the host files it
    // under.
    const LuaFunctionRow kLuaFunctions[] = {
        {DECODED("lua_GetCurMapFlags"), lua_GetCurMapFlags, kCore},
        {DECODED("lua_Estimation_GetLevelValue"), lua_Estimation_GetLevelValue, kEstimation},
        {DECODED("lua_SendActivityQuery8"), lua_SendActivityQuery8, kCore},
        {DECODED("lua_SendActivityQuery10"), lua_SendActivityQuery10, kCore},
        {DECODED("lua_GetActivityGainB"), lua_GetActivityGainB, kPWorldActivity},
        {DECODED("lua_GetActivityGainA"), lua_GetActivityGainA, kPWorldActivity},
        {"AllowReviveTeammate", AllowReviveTeammate, kCore},
        {"IsInGuildWar", IsInGuildWar, kCore},
        {"IsFoolsDay", IsFoolsDay, kCore},
        {"lua_GetCurCommDate", lua_GetCurCommDate, kCore},
        {"lua_Light", LuaMember<CColorBall, &CColorBall::ScriptLight>, kColorBall},
        {"lua_OnShowHappy7Dlg", LuaMember<CColorBall, &CColorBall::ScriptShowDialog>, kColorBall},
        {"lua_GetHappy7Award", LuaMember<CColorBall, &CColorBall::ScriptGetAward>, kColorBall},
        {"lua_UpdateHappy7WelfareStat", LuaMember<CColorBall, &CColorBall::ScriptUpdateWelfareState>, kColorBall},
        {"lua_BuyRechargeShopItem", CCarnival::lua_BuyRechargeShopItem, kCarnival},
        {"lua_ChosePKType", CCarnival::lua_ChosePKType, kCarnival},
        {"lua_CarnivalInviteReply", CCarnival::lua_CarnivalInviteReply, kCarnival},
        {"lua_CarnivalCheat", CCarnival::lua_CarnivalCheat, kCarnival},
        {"lua_GetMutualHelpItemInfo", LuaMember<CMutualHelp, &CMutualHelp::ScriptGetItemInfo>, kMutualHelp},
        {"lua_IssueTask", LuaMember<CMutualHelp, &CMutualHelp::ScriptIssueTask>, kMutualHelp},
        {"lua_RefreshTaskInfo", LuaMember<CMutualHelp, &CMutualHelp::ScriptRefreshTaskInfo>, kMutualHelp},
        {"lua_TakeMutualHelpTask", LuaMember<CMutualHelp, &CMutualHelp::ScriptTakeTask>, kMutualHelp},
        {"lua_RefreshPointsInfo", CCarnival::lua_RefreshPointsInfo, kCarnival},
        {"lua_PKAgain", CCarnival::lua_PKAgain, kCarnival},
        {"lua_GetLingLi", CCarnival::lua_GetLingLi, kCarnival},
        {"lua_InitItemPos", CAnniversaryAct::LuaInitItemPos, kAnniversaryAct},
        {"lua_BeginMind", CAnniversaryAct::LuaBeginMind, kAnniversaryAct},
        {"lua_ShowSkillMind", CAnniversaryAct::LuaShowSkillMind, kAnniversaryAct},
        {"lua_QueryAwards", CAnniversaryAct::LuaQueryAwards, kAnniversaryAct},
        {"lua_GetButtonStat", CAnniversaryAct::LuaGetButtonStat, kAnniversaryAct},
        {"lua_GetSofaRoomInfo", LuaMember<CPWorldActivity, &CPWorldActivity::GetSofaRoomInfo>, kPWorldActivity},
        {"lua_ReqSofaRoomInfo", LuaMember<CPWorldActivity, &CPWorldActivity::RequestSofaRooms>, kPWorldActivity},
        {"lua_EnterRoom", LuaMember<CPWorldActivity, &CPWorldActivity::RequestEnterRoom>, kPWorldActivity},
        {"lua_UpdateStageInfo", LuaMember<CPWorldActivity, &CPWorldActivity::UpdateStageInfo>, kPWorldActivity},
        {"lua_SelectRoomOwner", LuaMember<CPWorldActivity, &CPWorldActivity::SelectRoomOwner>, kPWorldActivity},
        {"lua_GetMultiDargonInfo", LuaMember<CPWorldActivity, &CPWorldActivity::GetMultiDragonInfo>, kPWorldActivity},
        {"lua_GetMessageNum", lua_GetMessageNum, kPWorldActivity},
        {"lua_SendCustomizeMessage", lua_SendCustomizeMessage, kCore},
        {"lua_EndReceiveMessage", lua_EndReceiveMessage, kPWorldActivity},
        {"lua_SetFamilyBattleListChose", FamilyBattleCallWith<&CFamilyBattle::SetListChose>, kFamilyBattle},
        {"lua_SetFamilyBattleFilter", FamilyBattleCallWith<&CFamilyBattle::SetFilter>, kFamilyBattle},
        {"lua_InitFamilyBattleFilter", FamilyBattleCall<&CFamilyBattle::InitFilter>, kFamilyBattle},
        {"lua_SendFamilyBattleInvite", FamilyBattleCall<&CFamilyBattle::SendInvite>, kFamilyBattle},
        {"lua_ClearFamilyBattleInvite", FamilyBattleCall<&CFamilyBattle::ClearInvite>, kFamilyBattle},
        {"lua_SortInviteList", FamilyBattleCallWith<&CFamilyBattle::SortInviteList>, kFamilyBattle},
        {"lua_RefreshRoleList", FamilyBattleCall<&CFamilyBattle::RefreshRoleList>, kFamilyBattle},
        {"lua_EnterFamilyBattle", FamilyBattleCall<&CFamilyBattle::EnterFamilyBattle>, kFamilyBattle},
        {"lua_AskForRankList", FamilyBattleCall<&CFamilyBattle::AskForRankList>, kFamilyBattle},
        {"lua_AskForHistoryList", FamilyBattleCall<&CFamilyBattle::AskForHistoryList>, kFamilyBattle},
        {"lua_ShowHistoryList", FamilyBattleCall<&CFamilyBattle::ShowHistoryList>, kFamilyBattle},
        {"lua_AskForHistoryInfo", FamilyBattleCall<&CFamilyBattle::AskForHistoryInfo>, kFamilyBattle},
        {"lua_ShowPointAward", FamilyBattleCall<&CFamilyBattle::ShowPointAward>, kFamilyBattle},
        {"lua_ShowDifficult", FamilyBattleCallWith<&CFamilyBattle::ShowDifficult>, kFamilyBattle},
        {"lua_AskForOtherHistory", FamilyBattleCallWith<&CFamilyBattle::AskForOtherHistory>, kFamilyBattle},
        {"SC_GetDiyanReport", SC_GetDiyanReport, kPWorldActivity},
        {"SC_AlwaysUpdateDisplayDeque", SC_AlwaysUpdateDisplayDeque, kCore},
        {"lua_AskForEnterPWorld_AirShip", lua_AskForEnterPWorld_AirShip, kCore},
        {"lua_AskForFeiKongZhanChang_RankList", lua_AskForFeiKongZhanChang_RankList, kPWorldActivity},
        {"lua_GetCurCamp", lua_GetCurCamp, kPWorldActivity},
        {"lua_GetCurMapTimeStamp", lua_GetCurMapTimeStamp, kPWorldActivity},
        {"lua_ResetVer", FamilyBattleCall<&CFamilyBattle::ResetVer>, kFamilyBattle},
    };
    // Kept separate so the timer reset registers only after the UI callbacks.
    const LuaFunctionRow kLateLuaFunctions[] = {
        {"lua_PWorld_ReSetPWorldTimer", lua_PWorld_ReSetPWorldTimer, kCore},
    };
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    RegisterUICallbacks();
    // This is the last step, after RegisterUICallbacks.
    RegisterLuaFunctions(m_pGameUI, GetId(), kLateLuaFunctions);
}

IGameUI* COrvanet::RegisterMemberLuaFunctions(const LuaFunctionRow* pRows, size_t nCount, const char* szMember)
{
    // Uses the same UI pointer and id as RegisterScriptFunctions, but takes the caller's row count
    // and a single owner name for all rows.
    RegisterLuaFunctions(m_pGameUI, GetId(), pRows, nCount, szMember);
    // Returns the UI pointer the rows were registered with.
    return m_pGameUI;
}
