// The growth guide's activity pane: six groups built from the activity-list
// file for today and the player's level, their sorting, the row and
// information tables of the scripts and the reward items of a row.
#include <cstdio>
#include <lua.hpp>
#include <string>
#include "GameLogic/Orvanet/GrowthHelper.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "IActorMgr.h"
#include "IItemLogic.h"

namespace {
// The actor attribute that PlayerLevel reads from the main actor, asking for 0 as its fallback.
constexpr int kLevelAttr = 103;
// The group FindActivityPos reports, paired with index -1, when an activity id is in no list.
constexpr int kAbsentGroup = 2;
// Buffer size for the formatted time window, level range and value texts of a row.
constexpr size_t kRowTextSize = 260;

// The weekday names in the order they are listed, Monday first.
struct WeekdayName
{
    char cDigit;
    const char* szName;
};
// Each digit is matched against the characters of a row's Weekdays(); Sunday's digit is '0', as in
// tm_wday.
const WeekdayName kWeekdayNames[] = {
    {'1', "周一"}, {'2', "周二"}, {'3', "周三"}, {'4', "周四"}, {'5', "周五"}, {'6', "周六"}, {'0', "周日"},
};

// tm_wday counts 0 for Sunday up to 6 for Saturday, which is the numbering the weekday digits and
// the recommend weekday are compared with.
int TodaysWeekday()
{
    stDateTime today;
    today.SetToday();
    return today.ToTm().tm_wday;
}

// The server's time of day as hour * 100 + minute.
int TimeOfDay()
{
    // For example, 14:05 gives 1405, the same encoding as a row's start and end times.
    stDateTime now;
    now.SetNow();
    return now.nHour * 100 + now.nMin;
}

// The days of a row not open today, "、" between them.
std::string WeekdayList(const stActListDesc& desc)
{
    const std::string strDigits = desc.Weekdays();
    std::string strList;
    // The table's order fixes the output order whatever order the digits have, so "06" yields
    // Saturday then Sunday.
    for (const WeekdayName& day : kWeekdayNames) {
        if (strDigits.find(day.cDigit) == std::string::npos)
            continue;
        // A separator is added only between names, never before the first.
        if (!strList.empty())
            strList += "、";
        strList += day.szName;
    }
    return strList;
}

std::string TimeText(const stActListDesc& desc)
{
    // A 0 to 2400 window is shown as the whole-day text; otherwise 930 and 1200 become
    // "09:30-12:00".
    if (desc.StartTime() == 0 && desc.EndTime() == 2400)
        return "全天";
    char szText[kRowTextSize];
    std::snprintf(szText, sizeof(szText), "%02d:%02d-%02d:%02d", desc.StartTime() / 100, desc.StartTime() % 100,
                  desc.EndTime() / 100, desc.EndTime() % 100);
    return szText;
}

std::string NoteText(const stActListDesc& desc, int nWeekday)
{
    // The row's note is kept only on its recommend weekday; the double-reward text is appended
    // after it, with a separator only when a note precedes it.
    std::string strNote = desc.RecommendWeekday() == nWeekday ? desc.Note() : std::string();
    if (desc.DoubleFlag() != 0)
        strNote += strNote.empty() ? "可开双倍" : "、可开双倍";
    return strNote;
}

void SortActivities(std::vector<stActListDesc>& list, const stActivitySortKey& key)
{
    SortRecords(list, [&key](const stActListDesc& a, const stActListDesc& b) { return CompareActivity(a, b, key); });
}

// Binds a script action number to a member function run by LuaHelperCommAction.
struct CommAction
{
    int nAction;
    void (CGrowthHelper::*pfnRun)();
};
// Action 0 sends both growth-data requests (message 112), and action 1 rebuilds the activity
// lists.
const CommAction kCommActions[] = {
    {0, &CGrowthHelper::RequestGrowthData},
    {1, &CGrowthHelper::RebuildActivities},
};
}  // namespace

int CGrowthHelper::PlayerLevel() const
{
    // Falls back to level 0 without an actor manager or a main actor.
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pActor ? pActor->GetAttr(kLevelAttr, 0) : 0;
}

stActivitySortKey CGrowthHelper::SortKey(int nColumn, int nDir) const
{
    // Today's weekday and the player's level are captured at each call, so the comparison weighs
    // them as they are now.
    return {TodaysWeekday(), PlayerLevel(), nColumn, nDir};
}

void CGrowthHelper::RebuildActivities()
{
    const int nWeekday = TodaysWeekday();
    const int nNow = TimeOfDay();
    m_mapGroupActivities.clear();
    // Starting at -1 makes the first record open a new id.
    int nLastId = -1;
    stActListDesc first;
    ForEachRecord(m_apTable[kFileActListDesc], [&](const void* pRecord) {
        const stActListDesc row(pRecord);
        // Only consecutive records with the same id count as further windows; an id that reappears
        // after another id is added as a new entry.
        if (row.Id() != nLastId) {
            nLastId = row.Id();
            first = row;
            AddFirstActivityRow(row, nWeekday);
        } else {
            AddFurtherActivityRow(row, first, nWeekday, nNow);
        }
    });
    // After a rebuild every group is sorted by column 0 in direction 0; operator[] creates an
    // empty list for a group with no rows.
    const stActivitySortKey key = SortKey(0, 0);
    for (int nGroup = 0; nGroup < kGroupCount; ++nGroup)
        SortActivities(m_mapGroupActivities[nGroup], key);
}

// A recommendation holds only on the row's own weekdays; the loaded row keeps it.
void CGrowthHelper::AddFirstActivityRow(const stActListDesc& row, int nWeekday)
{
    // The copy is changed, so the table record keeps its recommend level.
    stActListDesc entry = row;
    if (entry.IsRecommended(nWeekday) && !entry.IsOnWeekday(nWeekday))
        entry.ClearRecommendLevel();
    m_mapGroupActivities[entry.Group()].push_back(entry);
    // This map lets FindActivityPos find the group without scanning every list.
    m_mapActivityGroup[entry.Id()] = entry.Group();
}

// A further time window open today takes the list's place when it is the
// one still to come; every window is weighed against the first row.
void CGrowthHelper::AddFurtherActivityRow(const stActListDesc& row, const stActListDesc& first, int nWeekday, int nNow)
{
    // Windows not open today never replace the listed entry.
    if (!row.IsOnWeekday(nWeekday))
        return;
    std::vector<stActListDesc>& list = m_mapGroupActivities[row.Group()];
    if (list.empty())
        return;
    // Example: the first row runs 1900-2100 and this row 1200-1400; at 1300 the first test holds
    // (1900 > 1200 and 1300 < 1400), so this row replaces the list's last entry.
    if ((first.StartTime() > row.StartTime() && nNow < row.EndTime()) ||
        (row.StartTime() > first.StartTime() && nNow < first.EndTime()))
        list.back() = row;
}

int CGrowthHelper::SortActivityGroup(int nGroup, int nColumn)
{
    // A group outside 0 to kGroupCount-1 is not sorted and reports direction 0.
    if (nGroup < 0 || nGroup >= kGroupCount)
        return 0;
    // StepSortState advances the group's stored sort state for the clicked column and gives the
    // direction; the sort then uses the stored column.
    const int nDir = StepSortState(m_aGroupSort[nGroup], nColumn);
    auto it = m_mapGroupActivities.find(nGroup);
    if (it != m_mapGroupActivities.end())
        SortActivities(it->second, SortKey(m_aGroupSort[nGroup].nColumn, nDir));
    return nDir;
}

const stActListDesc* CGrowthHelper::GetActivity(int nGroup, int nIndex) const
{
    auto it = m_mapGroupActivities.find(nGroup);
    if (it == m_mapGroupActivities.end() || nIndex < 0 || nIndex >= static_cast<int>(it->second.size()))
        return nullptr;
    // The pointer stays valid only until that group's list is rebuilt or changed.
    return &it->second[static_cast<size_t>(nIndex)];
}

void CGrowthHelper::ShowActivityItems(int nGroup, int nIndex)
{
    const stActListDesc* pDesc = GetActivity(nGroup, nIndex);
    if (pDesc == nullptr)
        return;
    // The previous reward objects are released before new ones are made; an item id of 0 leaves
    // its cell empty. An unknown group or index returns earlier and keeps the old items.
    for (int n = 0; n < kActivityItemCount; ++n) {
        if (m_apItem[n] != nullptr)
            m_apItem[n]->Release();
        m_apItem[n] = nullptr;
        if (pDesc->ItemId(n) != 0 && m_pItemLogic != nullptr)
            m_apItem[n] = m_pItemLogic->CreateItemObject(pDesc->ItemId(n));
    }
}

std::pair<int, int> CGrowthHelper::FindActivityPos(int nActivityId) const
{
    auto itGroup = m_mapActivityGroup.find(nActivityId);
    if (itGroup != m_mapActivityGroup.end()) {
        auto itList = m_mapGroupActivities.find(itGroup->second);
        if (itList != m_mapGroupActivities.end())
            for (size_t i = 0; i < itList->second.size(); ++i)
                if (itList->second[i].Id() == nActivityId)
                    return {itGroup->second, static_cast<int>(i)};
    }
    return {kAbsentGroup, -1};
}

stActivityProgress CGrowthHelper::ProgressOf(int nActivityId) const
{
    auto it = m_mapActivityProgress.find(nActivityId);
    // An activity absent from the last progress reply gets a default-constructed progress.
    return it != m_mapActivityProgress.end() ? it->second : stActivityProgress();
}

void CGrowthHelper::FillActivityInfo(lua_State* L, const stActListDesc& desc, int nWeekday)
{
    m_pScript->SetNumberField(L, "actid", desc.Id(), -1);
    m_pScript->SetStringField(L, "info", desc.Info().c_str(), -1);
    m_pScript->SetStringField(L, "awardinfo", desc.AwardText().c_str(), -1);
    m_pScript->SetNumberField(L, "limit", desc.Limit(), -1);
    m_pScript->SetNumberField(L, "get", ProgressOf(desc.Id()).nGet, -1);
    m_pScript->SetNumberField(L, "needcount", desc.NeedCount(), -1);
    // Reports 1 when the first reward id is positive.
    m_pScript->SetNumberField(L, "haveitem", desc.ItemId(0) > 0 ? 1 : 0, -1);
    // Leader-timed rows count as today whatever their weekdays are.
    m_pScript->SetNumberField(L, "today", desc.IsLeaderTimed() || desc.IsOnWeekday(nWeekday) ? 1 : 0, -1);
}

void CGrowthHelper::FillActivityRow(lua_State* L, const stActListDesc& desc, int nWeekday)
{
    m_pScript->SetNumberField(L, "actid", desc.Id(), -1);
    m_pScript->SetStringField(L, "name", desc.Name().c_str(), -1);
    m_pScript->SetNumberField(L, "icon", desc.Icon(), -1);
    char szLevel[kRowTextSize];
    // For example, levels 10 and 40 give "10-40".
    std::snprintf(szLevel, sizeof(szLevel), "%d-%d", desc.MinLevel(), desc.MaxLevel());
    m_pScript->SetStringField(L, "level", szLevel, -1);
    // Rows whose level range does not fit the player are marked gray.
    m_pScript->SetNumberField(L, "gray", desc.FitsLevel(PlayerLevel()) ? 0 : 1, -1);
    if (desc.IsLeaderTimed()) {
        m_pScript->SetNumberField(L, "today", 1, -1);
        m_pScript->SetStringField(L, "time", "族长自定", -1);
    } else {
        const bool bToday = desc.IsOnWeekday(nWeekday);
        m_pScript->SetNumberField(L, "today", bToday ? 1 : 0, -1);
        // Open today shows the time window; otherwise the list of the row's weekdays.
        m_pScript->SetStringField(L, "time", (bToday ? TimeText(desc) : WeekdayList(desc)).c_str(), -1);
    }
    m_pScript->SetNumberField(L, "recommend", desc.IsRecommended(nWeekday) ? 1 : 0, -1);
    m_pScript->SetStringField(L, "note", NoteText(desc, nWeekday).c_str(), -1);
    if (desc.ValueFlag() != 0) {
        // The value is in hundredths; it is divided as a floating value for "%.2f".
        char szValue[kRowTextSize];
        // For example, a value of 1250 is shown as "12.50".
        std::snprintf(szValue, sizeof(szValue), "%.2f", ProgressOf(desc.Id()).nValue / 100.0);
        m_pScript->SetStringField(L, "bible", szValue, -1);
    }
}

int CGrowthHelper::LuaHelperCommAction(lua_State* L)
{
    const int nAction = LuaArgInt(L, 1);
    // An action number with no row runs nothing; the call returns no values either way.
    for (const CommAction& action : kCommActions)
        if (action.nAction == nAction)
            (this->*action.pfnRun)();
    return 0;
}

int CGrowthHelper::LuaGetActivityCount(lua_State* L)
{
    auto it = m_mapGroupActivities.find(LuaArgInt(L, 1));
    // An unknown group counts 0.
    lua_pushnumber(L, it != m_mapGroupActivities.end() ? static_cast<double>(it->second.size()) : 0);
    return 1;
}

int CGrowthHelper::LuaGetActivityDesc(lua_State* L)
{
    const stActListDesc* pDesc = GetActivity(LuaArgInt(L, 1), LuaArgInt(L, 2));
    // Argument 3 picks the table's layout: 1 for the information fields, any other value for the
    // row fields.
    const int nMode = LuaArgInt(L, 3);
    lua_createtable(L, 0, 0);
    // One table is always pushed, left empty for an unknown group or index or without the script
    // module.
    if (pDesc == nullptr || m_pScript == nullptr)
        return 1;
    const int nWeekday = TodaysWeekday();
    if (nMode == 1)
        FillActivityInfo(L, *pDesc, nWeekday);
    else
        FillActivityRow(L, *pDesc, nWeekday);
    return 1;
}

int CGrowthHelper::LuaOnShowActivityDesc(lua_State* L)
{
    ShowActivityItems(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int CGrowthHelper::LuaGetActivityPos(lua_State* L)
{
    const std::pair<int, int> pos = FindActivityPos(LuaArgInt(L, 1));
    // Pushes the group, then the index; an unknown id gives 2 and -1.
    lua_pushnumber(L, pos.first);
    lua_pushnumber(L, pos.second);
    return 2;
}

int CGrowthHelper::LuaSortActivityTab(lua_State* L)
{
    // Returns the new sort direction so the script can show it.
    lua_pushnumber(L, SortActivityGroup(LuaArgInt(L, 1), LuaArgInt(L, 2)));
    return 1;
}
