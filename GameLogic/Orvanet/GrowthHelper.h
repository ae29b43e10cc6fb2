#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Orvanet/GrowthRecords.h"
#include "IGameUI.h"
#include "IGrowthHelper.h"
#include "IRecordLoader.h"
#include "ModuleHelper.h"
#include "kernel.h"

class IActorMgr;
class IDisplay;
class IImage;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class IUIWindow;
class IVelmark;
struct stCellDrawCtx;
struct lua_State;

// The growth guide: the battle-power chart, the activity list, the
// fight-enhancement list, the ways to obtain an item and the assist texts of
// game systems, read from the server and the host's record files.
// Messages: 112 by activity_msg::kCategory (MessageRoute.h), only with result 0
//   (activity_msg::kResult): category 21 battle_power, 22 activity_progress (GrowthChart.cpp).
class CGrowthHelper : public TModuleHelper<IGrowthHelper>, public CSingleton<CGrowthHelper>
{
    DECLARE_EVENT_MAP(CGrowthHelper)

public:
    // Days of the battle-power chart, oldest first.
    static constexpr int kChartDays = 10;

    CGrowthHelper();
    ~CGrowthHelper() override = default;

    int Update(int nElapsedMs) override;

    // Event (2, 1): host look-ups, Lua functions, the record files.
    int OnInit(const stEvent* pEvent);
    // Event (2, 4): drops the registrations, the reward items and the record files.
    int OnRelease(const stEvent* pEvent);
    // Event (2700, 112): the battle-power and activity-progress replies.
    int OnActivityMsg(const stEvent* pEvent);

    // UI callbacks: the chart (1940) and the reward cells (1941), their tips.
    static int OnDrawDialog(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int HasSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
    static int GetSlotTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

    // Lua: action 0 asks the server for the chart and the progress, 1 rebuilds the activity list.
    int LuaHelperCommAction(lua_State* L);
    int LuaGetActivityCount(lua_State* L);
    int LuaGetActivityDesc(lua_State* L);
    int LuaOnShowActivityDesc(lua_State* L);
    int LuaGetActivityPos(lua_State* L);
    int LuaSortActivityTab(lua_State* L);

    // The script module, or null.
    IScript* GetScript() const { return m_pScript; }
    // The loaded table of a data-file row; null when not loaded.
    IDataTable* GetDataTable(int nRow) const;

    int GetFightRecordCount() const { return static_cast<int>(m_vecFightEnhance.size()); }
    // The record at a list position, or null.
    const stBpGrowDesc* GetFightEnhance(int nIndex) const;
    // Steps the sort state for the column, sorts the list; the new direction.
    int SortFightEnhance(int nColumn);

    // The ways to obtain an item; null when it has none.
    const std::vector<stObtainMethod>* GetObtainMethods(int nItemId) const;

    // The number of non-empty texts of a system-brief record; 0 without the record.
    int GetAssistCount(int nRecord) const;
    // Text n of a system-brief record; "" without the record or the text.
    std::string GetAssistDesc(int nRecord, int nText) const;

    // Asks the server for the battle-power history and the activity progress.
    void RequestGrowthData();
    // Builds the six activity groups for today and the player's level.
    void RebuildActivities();
    // Steps a group's sort state and sorts it; the new direction, 0 for a group outside 0..5.
    int SortActivityGroup(int nGroup, int nColumn);
    // The activity at a position of a group, or null.
    const stActListDesc* GetActivity(int nGroup, int nIndex) const;
    // Makes the reward items of an activity for widget 1941.
    void ShowActivityItems(int nGroup, int nIndex);
    // Where the activity sits: its group and index, or 2 and -1.
    std::pair<int, int> FindActivityPos(int nActivityId) const;

private:
    static constexpr int kGroupCount = 6;

    // Message 112 replies 21 (battle power) and 22 (activity progress).
    void ReadBattlePower(const BodyReader& body);
    void ReadActivityProgress(const BodyReader& body);
    void DrawChart(const stCellDrawCtx& cell);
    void DrawChartDay(int nX, int nStep, int nY, const stCellDrawCtx& cell, const stDateTime& date, int nValue);
    int ChartY(const stCellDrawCtx& cell, int nValue) const;
    void DrawItemCell(const stCellDrawCtx& cell);
    IItemObject* ItemInCell(int nCell) const;
    void ReleaseItems();
    void AddFirstActivityRow(const stActListDesc& row, int nWeekday);
    void AddFurtherActivityRow(const stActListDesc& row, const stActListDesc& first, int nWeekday, int nNow);
    stActivitySortKey SortKey(int nColumn, int nDir) const;
    int PlayerLevel() const;
    stActivityProgress ProgressOf(int nActivityId) const;
    void FillActivityInfo(lua_State* L, const stActListDesc& desc, int nWeekday);
    void FillActivityRow(lua_State* L, const stActListDesc& desc, int nWeekday);

    void LookUpHostModules(IModuleManager* pManager);
    IRecordLoader* FindRecordLoader() const;
    void LoadTables();
    void BuildObtainMethods(IDataTable* pTable);
    void BuildFightEnhance(IDataTable* pTable);
    // A bounded view of a system-brief record; empty when it does not exist.
    BodyReader BriefRecord(int nRecord) const;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IScript* m_pScript = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IVelmark* m_pVelmark = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IImage* m_pMarkImage = nullptr;  // chart point marker, ours to release
    int m_nChartMax = 7000;
    int m_aBattlePower[kChartDays] = {};
    IDataTable* m_apTable[kGrowthDataFileCount] = {};
    std::unordered_map<int, std::vector<stObtainMethod>> m_mapObtainMethod;
    stSortState m_aGroupSort[kGroupCount];
    stSortState m_stEnhanceSort;
    std::unordered_map<int, std::vector<stActListDesc>> m_mapGroupActivities;
    std::vector<stBpGrowDesc> m_vecFightEnhance;
    std::unordered_map<int, int> m_mapActivityGroup;
    std::unordered_map<int, stActivityProgress> m_mapActivityProgress;
    IItemObject* m_apItem[kActivityItemCount] = {};  // reward items shown in widget 1941, ours to release
};

// The exported factory.
MODULE_FACTORY IGrowthHelper* CreateGrowthHelper(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
