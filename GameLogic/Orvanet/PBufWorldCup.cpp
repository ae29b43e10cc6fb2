/*
 * Runs the world-cup guessing panel of the activities module. Operations 1 to 3 go out as message
 * 31 to the NPC in dialogue, and the rest as message 112 for activity 23, throttled per operation
 * through m_mapRequestTime. Replies on message 112 stamp that map with a tick, or with the day of
 * the year for operation 5. They then hand their data to stWorldCupData::OnReply and, once
 * SetWorldCupData kind 7 has set a page, fire UI event 399 for that page. Lua reads the stored
 * data through PushWorldCupData, which sends its first argument to one of five table builders, and
 * writes the chosen team or page through SetWorldCupData.
 */
#include <time.h>

#include <iomanip>
#include <lua.hpp>
#include <sstream>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "INPCSystem.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kWorldCupActivity = 23;
constexpr int kMatchTable = 57;
constexpr int kTeamTable = 58;
// The description runs to the record's end.
constexpr size_t kTeamDescOffset = 33;
constexpr uint32_t kRepeatMs = 15000;
constexpr int kOpChooseTeam = 1;
constexpr int kOpDaily = 5;

// 0..365 of the wall clock's local date; -1 when it has none.
int LocalDayOfYear()
{
    // localtime_r fills the caller's own tm, so no shared static result is involved; on failure
    // the day is -1.
    const time_t tNow = static_cast<time_t>(platform::GetWallTime());
    tm local{};
    return localtime_r(&tNow, &local) ? local.tm_yday : -1;
}

// One row of the PushWorldCupData table: the Lua kind number and the member that builds its table.
struct stLuaKindRow
{
    int nKind;
    int (CPBufActivities::*pfn)(lua_State* L, IScript* pScript);
};

}  // namespace

int CPBufActivities::RequestWorldCup(int nOp, int nValue)
{
    // Operations 1 to 3 are never throttled and nValue is dropped: choosing a team (1) sends the
    // panel's chosen team, while 2 and 3 send 0.
    if (nOp >= 1 && nOp <= 3) {
        SendNpcReq(nOp, nOp == kOpChooseTeam ? m_stWorldCup.m_nChosenTeam : 0);
        return 1;
    }
    // Only OnActivityMsg adds entries to the map, so until the first good reply arrives every call
    // sends again.
    const auto it = m_mapRequestTime.find(nOp);
    if (it == m_mapRequestTime.end()) {
        SendWorldCupReq(nOp, nValue);
        return 1;
    }
    bool bDue = false;
    // Due when today differs from the stamped day, e.g. stamped 40 and today 41; an unreadable
    // clock (-1) never makes it due.
    if (nOp == kOpDaily) {
        const int nToday = LocalDayOfYear();
        bDue = nToday != -1 && nToday != it->second;
    } else if (nOp == 4 || nOp == 6) {
        // Unsigned subtraction survives tick wrap-around: stamp 0xFFFFF000 and now 0x00002000 give
        // 12288 ms, not yet due. Any other operation that already has an entry is never sent
        // again.
        bDue = platform::GetTickCount() - static_cast<uint32_t>(it->second) > kRepeatMs;
    }
    if (bDue)
        SendWorldCupReq(nOp, nValue);
    // 1 only when a message 112 went out on this call.
    return bDue ? 1 : 0;
}

int CPBufActivities::SendWorldCupReq(int nOp, int nValue)
{
    if (m_pLoginMgr == nullptr)
        return 1;
    // Message 112: a world-cup operation.
    Request req(m_pLoginMgr, Request::kKeepRest);
    // Operation and value are cut to one byte each, so a value of 300 arrives as 44.
    req.U8(2)                                 // 0 u8: 2, a request
        .U16(kWorldCupActivity)               // 1 u16: the activity
        .U8(static_cast<uint8_t>(nOp))        // 3 u8: the operation
        .U8(static_cast<uint8_t>(nValue));    // 4 u8: its value
    // The result of Send is not checked; the method returns 0 after any send.
    req.Send(112);
    return 0;
}

int CPBufActivities::SendNpcReq(int nOp, int nValue)
{
    // The NPC system is looked up by name on every call; without it or the login manager nothing
    // is sent.
    INPCSystem* pNpcSystem = LookUpHost<INPCSystem>(m_pKernel, "NPCSystem");
    if (m_pLoginMgr == nullptr || pNpcSystem == nullptr)
        return 0;
    // Message 31: a world-cup operation the NPC dialogue handles.
    Request req(m_pLoginMgr, Request::kKeepRest);
    // Unlike message 112, the value here travels as a full i32.
    req.U8(1)                               // 0 u8: 1
        .I32(pNpcSystem->GetCurNpcId())     // 1 i32: the NPC in dialogue
        .U8(static_cast<uint8_t>(nOp))      // 5 u8: the operation, 1 to 3
        .I32(nValue);                       // 6 i32: its value
    req.Send(31);
    return 0;
}

int CPBufActivities::OnActivityMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (m_pGameUI == nullptr || body.Empty())
        return 1;
    // Messages of other categories or activities return 0 without touching any state.
    if (body.U8(activity_msg::kCategory) != 4 || body.U16(activity_msg::kActivityId) != kWorldCupActivity)
        return 0;
    // A nonzero result is shown as a tip id and the reply's data is not stored, so the operation
    // keeps its old stamp, or none at all.
    if (const int nResult = body.I16(activity_msg::kResult)) {
        if (m_pRemindSystem == nullptr)
            return 1;
        m_pRemindSystem->ShowTip(nResult, 0);
        return 0;
    }
    const int nOp = body.U8(activity_msg::kData);
    // The tick is kept as int; RequestWorldCup casts it back to uint32_t, so the bits survive the
    // round trip.
    m_mapRequestTime[nOp] = nOp == kOpDaily ? LocalDayOfYear() : static_cast<int>(platform::GetTickCount());
    m_stWorldCup.OnReply(body.From(activity_msg::kData), GetCheckedTable(m_pResourceMgr, kMatchTable, kMatchDateRecordSize));
    // A page of -1 means the panel asked for no refresh.
    if (m_nWorldCupPage != -1)
        FireUIEvent(m_pGameUI, kBufActivitiesEvent, "%d,%d,%d,%d,%d,%d", m_nWorldCupPage, 1, 0, 0, 0, 0);
    return 1;
}

IScript* CPBufActivities::WorldCupScript(lua_State* L)
{
    // At least one Lua argument is required, since argument 1 selects the kind.
    if (m_pResourceMgr == nullptr || m_pGameUI == nullptr || lua_gettop(L) < 1)
        return nullptr;
    return m_pGameUI->GetScript();
}

int CPBufActivities::PushWorldCupData(lua_State* L)
{
    static const stLuaKindRow kKinds[] = {
        {0, &CPBufActivities::PushGroupData},  {3, &CPBufActivities::PushFinalPlace},
        {4, &CPBufActivities::PushSupportWay}, {6, &CPBufActivities::PushChosenTeam},
        {8, &CPBufActivities::PushSummary},
    };
    IScript* pScript = WorldCupScript(L);
    if (pScript == nullptr)
        return 0;
    const int nKind = LuaArgInt(L, 1);
    // An unknown kind pushes nothing and returns 0.
    for (const stLuaKindRow& row : kKinds)
        if (row.nKind == nKind)
            return (this->*row.pfn)(L, pScript);
    return 0;
}

int CPBufActivities::PushGroupData(lua_State* L, IScript* pScript)
{
    const int nGroup = LuaArgInt(L, 2);
    // Argument 2 is read even when absent, but is used only when present; a group FindGroup
    // doesn't know pushes nothing.
    stWorldCupGroup* pGroup = lua_gettop(L) >= 2 ? m_stWorldCup.FindGroup(nGroup) : nullptr;
    if (pGroup == nullptr)
        return 0;
    lua_createtable(L, 0, 0);
    pScript->SetStringField(L, DECODED("strGroupName"), GetWorldCupGroup(nGroup).szName, -1);
    // Each field is written once per team with the index as suffix, e.g. nTeamId0 to nTeamId3 for
    // four teams.
    for (int t = 0; t < kGroupTeams; ++t)
        pScript->SetNumberField(L, IndexedKey(DECODED("nTeamId"), t).c_str(), pGroup->aTeam[t].nTeamId, -1);
    for (int t = 0; t < kGroupTeams; ++t)
        pScript->SetStringField(L, IndexedKey(DECODED("strTeamName"), t).c_str(),
                                GetWorldCupTeam(pGroup->aTeam[t].nTeamId).szName, -1);
    for (int t = 0; t < kGroupTeams; ++t)
        pScript->SetNumberField(L, IndexedKey(DECODED("nPoints"), t).c_str(), pGroup->aTeam[t].nPoints, -1);
    return 1;
}

int CPBufActivities::PushFinalPlace(lua_State* L, IScript* pScript)
{
    const ResultID places = m_stWorldCup.GetFinalFour();
    const int nPick = m_stWorldCup.GetLatestPick();
    // The latest pick is compared with the final four in order, e.g. a pick equal to nThird gives
    // 3; no match gives 5.
    const int nPlace = nPick == places.nChampion ? 1
                       : nPick == places.nRunnerUp ? 2
                       : nPick == places.nThird    ? 3
                       : nPick == places.nFourth   ? 4
                                                   : 5;
    const char* const kPlaceTexts[] = {DECODED("冠军"), DECODED("亚军"), DECODED("季军")};
    lua_createtable(L, 0, 0);
    pScript->SetNumberField(L, DECODED("nPlace"), nPlace, -1);
    // Only places 1 to 3 have a text; places 4 and 5 get an empty string.
    pScript->SetStringField(L, DECODED("strFinalRet"), nPlace <= 3 ? kPlaceTexts[nPlace - 1] : "", -1);
    pScript->SetNumberField(L, DECODED("nCounter3"), m_stWorldCup.m_anCounter[3], -1);
    pScript->SetNumberField(L, DECODED("nCounter2"), m_stWorldCup.m_anCounter[2], -1);
    return 1;
}

std::string CPBufActivities::PickText(int nPick, const char* szPrefix, const char* szSuffix) const
{
    // -1 means nothing is picked yet; the prefix and suffix are then not used.
    if (nPick == -1)
        return DECODED("你还没有支持任何球队");
    return std::string(szPrefix) + GetWorldCupTeam(nPick).szName + szSuffix;
}

int CPBufActivities::PushSupportWay(lua_State* L, IScript* pScript)
{
    const char* szSeparator = DECODED("\n");
    std::ostringstream stream;
    // Covers stages 0 to 4 and skips stages without match texts. Each block holds the stage name
    // left-aligned in 10 columns (setw affects only that name), the team, the texts indented two
    // spaces, and a blank line.
    for (int nStage = 0; nStage <= 4; ++nStage) {
        const int nTeam = m_stWorldCup.GetPickForStage(nStage);
        const std::vector<std::string> texts = m_stWorldCup.GetMatchTexts(nTeam, nStage);
        if (texts.empty())
            continue;
        stream << DECODED("【") << std::left << std::setw(10) << GetWorldCupStage(nStage)->szName << DECODED("】")
               << DECODED("支持球队：") << GetWorldCupTeam(nTeam).szName << szSeparator;
        for (const std::string& strText : texts)
            stream << DECODED("  ") << strText << szSeparator;
        stream << szSeparator;
    }
    stream << DECODED("以上为你支持的球队在各阶段的比赛结果。");
    lua_createtable(L, 0, 0);
    pScript->SetStringField(L, DECODED("strSupportTeamInfo"),
                            PickText(m_stWorldCup.GetLatestPick(), DECODED("你支持的球队："), "").c_str(), -1);
    pScript->SetStringField(L, DECODED("strStreamRet"), stream.str().c_str(), -1);
    pScript->SetNumberField(L, DECODED("nCounter1"), m_stWorldCup.m_anCounter[1], -1);
    pScript->SetNumberField(L, DECODED("nCounter0"), m_stWorldCup.m_anCounter[0], -1);
    return 1;
}

int CPBufActivities::PushChosenTeam(lua_State* L, IScript* pScript)
{
    stWorldCupData& cup = m_stWorldCup;
    const int nPick = cup.GetLatestPick();
    int nTeam = cup.m_nChosenTeam;
    // An argument 2 other than -1 becomes the stored choice; -1 shows the stored choice unchanged.
    if (lua_gettop(L) >= 2) {
        nTeam = LuaArgInt(L, 2);
        if (nTeam != -1)
            cup.m_nChosenTeam = nTeam;
    }
    // A team below 1 falls back to the latest pick and then to 1, which is also stored: stored 0
    // with no pick (-1) ends at team 1.
    if (nTeam < 1)
        nTeam = nPick;
    if (nTeam < 1) {
        nTeam = 1;
        cup.m_nChosenTeam = 1;
    }
    lua_createtable(L, 0, 0);
    pScript->SetStringField(L, DECODED("strSupportTeamInfo"),
                            PickText(nPick, DECODED("你当前支持"), DECODED("队")).c_str(), -1);
    pScript->SetNumberField(L, DECODED("nPickTeamId"), nPick, -1);
    const stWorldCupTeam* pTeam = cup.FindTeam(nTeam, kAllGroups);
    // The same keys are set with -1 or empty strings, so Lua sees every field even for an unknown
    // team.
    if (pTeam == nullptr) {
        pScript->SetNumberField(L, DECODED("nTeamId"), -1, -1);
        pScript->SetStringField(L, DECODED("strTeamName"), "", -1);
        pScript->SetNumberField(L, DECODED("nSupport"), -1, -1);
        pScript->SetNumberField(L, DECODED("nSupportRank"), -1, -1);
        pScript->SetStringField(L, DECODED("strResult"), "", -1);
        pScript->SetStringField(L, DECODED("strCheckTeamDesc"), "", -1);
        return 1;
    }
    const char* szName = GetWorldCupTeam(nTeam).szName;
    std::string strResult;
    // Stages 0 to 3 only, one fewer than PushSupportWay shows.
    for (int nStage = 0; nStage <= 3; ++nStage) {
        const std::vector<std::string> texts = cup.GetMatchTexts(nTeam, nStage);
        if (texts.empty())
            continue;
        strResult += std::string(GetWorldCupStage(nStage)->szName) + DECODED("\n");
        for (const std::string& strText : texts)
            strResult += DECODED("  ") + strText + DECODED("\n");
    }
    std::string strDesc = szName;
    IDataTable* pTeams = GetCheckedTable(m_pResourceMgr, kTeamTable, kTeamDescOffset + 1);
    // Table 58 is keyed by the team id truncated to one byte.
    const uint8_t byKey = static_cast<uint8_t>(nTeam);
    const BodyReader record = ReadRecord(pTeams, pTeams ? pTeams->Find(&byKey, 1) : nullptr);
    // Without a record the description is just the team name.
    if (!record.Empty())
        strDesc += DECODED("：") + record.Text(kTeamDescOffset, kUpToRecordEnd);
    pScript->SetNumberField(L, DECODED("nTeamId"), nTeam, -1);
    pScript->SetStringField(L, DECODED("strTeamName"), szName, -1);
    pScript->SetNumberField(L, DECODED("nSupport"), pTeam->nSupport, -1);
    pScript->SetNumberField(L, DECODED("nSupportRank"), pTeam->nSupportRank, -1);
    pScript->SetStringField(L, DECODED("strResult"), strResult.c_str(), -1);
    pScript->SetStringField(L, DECODED("strCheckTeamDesc"), strDesc.c_str(), -1);
    return 1;
}

int CPBufActivities::PushSummary(lua_State* L, IScript* pScript)
{
    const int nPick = m_stWorldCup.GetLatestPick();
    lua_createtable(L, 0, 0);
    pScript->SetNumberField(L, DECODED("nLatestPick"), nPick, -1);
    pScript->SetStringField(L, DECODED("strLatestPickName"), GetWorldCupTeam(nPick).szName, -1);
    pScript->SetNumberField(L, DECODED("nPickCount"), m_stWorldCup.CountPicks(), -1);
    pScript->SetNumberField(L, DECODED("nChosenTeam"), m_stWorldCup.m_nChosenTeam, -1);
    pScript->SetStringField(L, DECODED("strChosenTeamName"), GetWorldCupTeam(m_stWorldCup.m_nChosenTeam).szName, -1);
    return 1;
}

int CPBufActivities::SetWorldCupData(lua_State* L)
{
    if (WorldCupScript(L) == nullptr)
        return 0;
    // Always returns 0 and pushes nothing; kinds other than 6 and 7 are ignored.
    switch (LuaArgInt(L, 1)) {
    case 6: {
        const int nGroup = LuaArgInt(L, 2);
        const int nTeam = LuaArgInt(L, 3);
        // Both indices are bounds-checked before m_aGroup is indexed; the stored choice becomes
        // that slot's team id, not the index.
        if (lua_gettop(L) >= 3 && nGroup >= 0 && nGroup < kGroups && nTeam >= 0 && nTeam < kGroupTeams)
            m_stWorldCup.m_nChosenTeam = m_stWorldCup.m_aGroup[nGroup].aTeam[nTeam].nTeamId;
        break;
    }
    // Without argument 2 the page resets to -1, which stops the refresh events in OnActivityMsg.
    case 7: m_nWorldCupPage = lua_gettop(L) >= 2 ? LuaArgInt(L, 2) : -1; break;
    }
    return 0;
}
