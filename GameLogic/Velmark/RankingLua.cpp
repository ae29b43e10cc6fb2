// The script functions of the ranking screens.
#include <cinttypes>
#include <lua.hpp>
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Velmark/RankingLogic.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IActorMgr.h"
#include "StringDecoder.h"

namespace {
// GetListCategory gives 3 for the family lists, whose rows carry a join state in nExtra instead of
// a rank-text key.
constexpr int kFamilyCategory = 3;

// A family id the script passes as decimal text; 0 when the text does not start with a number.
int64_t IdArg(lua_State* L, int nIndex)
{
    return TextToInt64(LuaArgText(L, nIndex));
}

// Reaches the ranking logic through its own singleton pointer; ModuleRanking below reaches the one
// the CVelmark module holds, and gives null when there is no module.
CRankingLogic* Ranking()
{
    return CRankingLogic::GetSingletonPtr();
}

CRankingLogic* ModuleRanking()
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    return pModule ? &pModule->GetRankingLogic() : nullptr;
}

// Returns 1 so a script function can end with `return PushNil(L)` and hand the script one nil
// result.
int PushNil(lua_State* L)
{
    lua_pushnil(L);
    return 1;
}
}  // namespace

// Sets the static list type shared by the whole library; the script gets no result.
int lua_Ranking_SetCurListType(lua_State* L)
{
    CRankingLogic::SetCurListType(LuaArgInt(L, 1));
    return 0;
}

// Gives nil without a module or for a type outside 1 to 99, otherwise a table of nCount and
// nOwnRank; GetList makes an empty list for a type not yet received, so such a type reads nCount 0
// and nOwnRank -1.
int lua_Ranking_GetListInfo(lua_State* L)
{
    const int nType = LuaArgInt(L, 1);
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    if (pModule == nullptr || nType < 1 || nType > 99)
        return PushNil(L);
    ScriptTable table(pModule->GetScript(), L);
    if (table.IsOpen()) {
        const stRankList& list = pModule->GetRankingLogic().GetList(nType);
        table.Number(static_cast<int>(list.entries.size()), "%s", DECODED("nCount"));
        table.Number(list.nOwnRank, "%s", DECODED("nOwnRank"));
    }
    return table.Result();
}

// Always pushes one string: with no actor manager or main actor the gid 0 is looked up, and with
// no module the string is empty.
int lua_Ranking_GetSelfRankText(lua_State* L)
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    IActorMgr* pActorMgr = pModule ? pModule->GetActorMgr() : nullptr;
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    const int64_t nGid = pActor ? pActor->GetGid() : 0;
    const std::string strText = pModule ? pModule->GetRankingLogic().GetRankText(nGid) : std::string();
    lua_pushstring(L, strText.c_str());
    return 1;
}

int lua_Ranking_RequestRefresh(lua_State* L)
{
    if (CRankingLogic* pRanking = ModuleRanking())
        pRanking->RequestRefresh(LuaArgInt(L, 1));
    return 0;
}

// Any argument count but two gives the script no result at all, not nil; FindList is used so no
// list is made for an absent type.
int lua_GetRankSelNameAndGid(lua_State* L)
{
    if (lua_gettop(L) != 2)
        return 0;
    const int nType = LuaArgInt(L, 1);
    const int nIndex = LuaArgInt(L, 2);
    CRankingLogic* pRanking = Ranking();
    const stRankList* pList = pRanking && nType >= 1 && nType <= 100 ? pRanking->FindList(nType) : nullptr;
    if (pList == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= pList->entries.size())
        return PushNil(L);
    const stRankEntry& entry = pList->entries[static_cast<size_t>(nIndex)];
    ScriptTable table(pRanking->GetGameUI(), L);
    // The gid goes out as decimal text, since a Lua number that is a double cannot hold every
    // 64-bit value.
    table.Text(Int64ToString(entry.nGid).c_str(), "strGID");
    table.Text(entry.szName, "strName");
    if (GetListCategory(nType) == kFamilyCategory)
        table.Number(static_cast<int32_t>(entry.nExtra), "joinState");
    return table.Result();
}

int lua_Ranking_GetNearTabInfo(lua_State* L)
{
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    // Only argument 1 is answered, with the size of the near list.
    if (pModule == nullptr || pModule->GetScript() == nullptr || LuaArgInt(L, 1) != 1)
        return PushNil(L);
    lua_pushnumber(L, static_cast<lua_Number>(pModule->GetRankingLogic().GetNearList().size()));
    return 1;
}

int lua_JoinFamily(lua_State* L)
{
    if (CRankingLogic* pRanking = Ranking())
        pRanking->GetFurtherLists().JoinFamily(IdArg(L, 1));
    return 0;
}

int lua_JoinFamilyWithCheck(lua_State* L)
{
    if (CRankingLogic* pRanking = Ranking())
        pRanking->GetFurtherLists().JoinFamilyWithCheck(IdArg(L, 1), LuaArgText(L, 2));
    return 0;
}

int lua_AskForOtherHistoryByGid(lua_State* L)
{
    CRankingLogic* pRanking = Ranking();
    // Asks only when exactly one argument is given.
    if (pRanking != nullptr && lua_gettop(L) == 1)
        pRanking->GetFurtherLists().AskForOtherHistory(IdArg(L, 1));
    return 0;
}

int lua_GetFirstRankTab(lua_State* L)
{
    // Pushes the tab of the given list type; family lists give 3.
    lua_pushnumber(L, GetListCategory(LuaArgInt(L, 1)));
    return 1;
}
