#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "EventMap.h"
#include "GameLogic/Orvanet/WorldCupData.h"
#include "IPBufActivities.h"
#include "ModuleHelper.h"
#include "kernel.h"

struct lua_State;
class BodyReader;
class IActorMgr;
class IGameUI;
class IItemIcon;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class IRemindSystem;
class IResourceMgr;
class IScript;
class IStatusList;

// A tree or seedling status the player can carry; the row is the tree kind.
struct stTreeStatus
{
    int nStatusId;
    int nLevel;
    char szName[32];
};

constexpr int kBufActivitiesEvent = 399;  // "OnUpdateBufActivities"
constexpr int kTreeKinds = 13;
extern const stTreeStatus g_aTreeStatus[kTreeKinds];

// Experience tally of map group 25.
struct stExpTally
{
    bool bActive = false;
    int nTarget = 0;
    int nTotal = 0;
    bool bTargetKnown = false;
};

// Experience sum of map group 37.
struct stExpSum
{
    bool bActive = false;
    int nTotal = 0;
    int nReserved = 0;
};

// A message-155 notice, its 31 bytes as received (zeros past the body).
struct stScriptNotice
{
    // Message 155, as received; offsets from body byte 0. Every type but 4 is
    // also kept whole for the script report.
    static constexpr size_t kType = 0;     // u8: 3 script report, 4 group-25 tally, other types only stored
    static constexpr size_t kCount1 = 1;   // u8: slots of list 1 that count, 0 to 5
    static constexpr size_t kList1 = 2;    // 5 x i32, by kType: 4 slot 0 the tally's target; 3 slots 0 to 3 report values
    static constexpr size_t kCount2 = 22;  // u8: slots of list 2 that count, 0 to 2
    static constexpr size_t kList2 = 23;   // 2 x i32, by kType: 4 slot 0 experience added to the tally; 3 slot 0 a report value
    static constexpr size_t kSize = 31;
    uint8_t aby[kSize] = {};

    // The notice of a message event; false without a body.
    bool Read(const stEvent* pEvent);
    int Type() const { return aby[kType]; }
    int Count1() const { return aby[kCount1]; }
    int Count2() const { return aby[kCount2]; }
    // Slot i of list 1 (five slots) or list 2 (two slots); 0 at or beyond the count.
    int Slot1(int i) const;
    int Slot2(int i) const;
};

constexpr int kRewardSlots = 6;

// The last harvest and change reports and the reward items of the harvest report.
struct stHarvestReports
{
    static constexpr size_t kHarvestSize = 119;
    static constexpr size_t kChangeSize = 90;
    uint8_t abyHarvest[kHarvestSize] = {};
    uint8_t abyChange[kChangeSize] = {};
    IItemObject* apItem[kRewardSlots] = {};  // ours: made by the item module, released here

    // Copies a harvest report and makes its reward items.
    void Fill(const BodyReader& report, IItemLogic* pItemLogic);
    // Releases every item object and clears both reports.
    void ReleaseItems();
};

// Entry index and tree kind of a matched status; -1, -1 when nothing matched.
using vctBufIndexPair = std::vector<std::pair<int, int>>;

// The small map activities of one panel ("OnUpdateBufActivities"): the
// experience tallies of groups 25 and 37, the group-38 countdown, the tree
// statuses, the harvest and script reports and the world-cup guessing panel.
// Messages: 29: role_statuses (PBufTrees.cpp); 43 by pworld_msg::kType (MessageRoute.h), types 22
//   and 23: report_rows, then harvest_report or change_report (PBufReports.cpp); 112 category 4,
//   activity 23: activity_msg (MessageRoute.h), then from its operation byte world_cup_reply
//   (WorldCupData.cpp); 155: stScriptNotice (above), by its type; 15 sub-command 45: misc_msg
//   (GameLogic/Shared/MiscMessage.h), then tree_reply (PBufTrees.cpp); 2708: body not read.
class CPBufActivities : public TModuleHelper<IPBufActivities>, public CSingleton<CPBufActivities>
{
    DECLARE_EVENT_MAP(CPBufActivities)

public:
    CPBufActivities();
    ~CPBufActivities() override;

    int Update(int nElapsedMs) override;

    // Message 43: asks to enter the activity 25, 37 or 28; 1 without the network module.
    int SendEnterReq(int nActivity);
    // The world-cup request gate; 1 when a request was sent or handed on.
    int RequestWorldCup(int nOp, int nValue);
    // Message 112 of activity 23; 1 without the network module.
    int SendWorldCupReq(int nOp, int nValue);
    // Message 31 to the NPC in dialogue.
    int SendNpcReq(int nOp, int nValue);
    // Message 15: asks about the carried tree status; 1 when sent.
    int SendTreeReq(int nStatusId);
    // Tips of the tree replies; kind 5 passes the actor as its value.
    void ShowTreeTip(int nKind, intptr_t nValue);
    bool HasTreeStatus(int nStatusId);
    vctBufIndexPair MatchTreeStatuses(const BodyReader& block) const;
    // The icon of reward slot 0..5, or null.
    IItemIcon* GetReportItemView(int nSlot);

    // Lua tables; each returns the number of results.
    int PushHarvestReport(lua_State* L, bool bChangeReport);
    int PushScriptReport(lua_State* L);
    int PushWorldCupData(lua_State* L);
    int SetWorldCupData(lua_State* L);

    // A table key made of a name and an index ("nTeamId0").
    static std::string IndexedKey(const char* szName, int nIndex) { return szName + std::to_string(nIndex); }
    // Sums and differences stop at the ends of the int range instead of wrapping.
    static int ClampToInt(int64_t nValue)
    {
        return nValue > INT32_MAX ? INT32_MAX : nValue < INT32_MIN ? INT32_MIN : static_cast<int>(nValue);
    }
    static void AddClamped(int& nTotal, int64_t nValue) { nTotal = ClampToInt(nTotal + nValue); }

    int GetTreeKind() const { return m_nTreeKind; }
    int GetTreeCount() const { return m_nTreeCount; }

private:
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    // Message 29: the player's tree statuses.
    int OnRoleMsg(const stEvent* pEvent);
    int OnExpGain(const stEvent* pEvent);
    int OnEnterMap(const stEvent* pEvent);
    int OnLeaveMap(const stEvent* pEvent);
    // Message 43, types 22 and 23: the harvest and change reports from byte 3.
    int OnProgressMsg(const stEvent* pEvent);
    // Message 112, activity 23: the world-cup replies.
    int OnActivityMsg(const stEvent* pEvent);
    // Message 155: a notice; type 4 feeds the group-25 tally, the others are kept.
    int OnNoticeMsg(const stEvent* pEvent);
    // Message 155, type 3: the script report.
    int OnReportMsg(const stEvent* pEvent);
    int OnItemEvent(const stEvent* pEvent);
    int OnCommandEvent(const stEvent* pEvent);
    // Message 15, sub-command 45: the tree replies.
    int OnMiscMsg(const stEvent* pEvent);
    int OnLeaveActivityMsg(const stEvent* pEvent);

    // Map groups left.
    void LeaveGroup25();
    void LeaveGroup37();
    void LeaveGroup13();
    void LeaveGroup47();
    void LeaveGroup28();

    // Item events.
    void QueryCarriedTree(int nUnused);
    void EnterActivity(int nActivity);
    void OpenWorldCup(int nUnused);
    void RequestNpcPage(int nOp);

    // Panel commands.
    void ShowCommandPage(int nPage);
    void RequestSupportPage(int nPage);
    void RequestDailyPage(int nPage);

    // Trees.
    IStatusList* PlayerStatuses();
    void GainTree(int nKind);
    void LoseTree(int nStatusId);
    void OnTreeReward(const BodyReader& body);

    // The world-cup panel's Lua kinds; each returns the number of results.
    int PushGroupData(lua_State* L, IScript* pScript);
    int PushFinalPlace(lua_State* L, IScript* pScript);
    int PushSupportWay(lua_State* L, IScript* pScript);
    int PushChosenTeam(lua_State* L, IScript* pScript);
    int PushSummary(lua_State* L, IScript* pScript);
    // The support text of the latest pick, between the texts given.
    std::string PickText(int nPick, const char* szPrefix, const char* szSuffix) const;
    // The script interface when the panel's Lua functions may run.
    IScript* WorldCupScript(lua_State* L);

    // UI event 399 in its three stored formats and the two plain ones.
    void Fire4(int a, int b, int c, int d);
    void Fire5(int a, int b, int c, int d, int e);
    void Fire6(int a, int b, int c, int d, int e, int f);
    // The UI is in the state that shows the tallies.
    bool InPanelState();
    void ShowGroup25Tally();

    int m_nTreeKind = -1;
    int m_nTreeCount = 0;
    int m_nTreeValue = 0;
    IGameUI* m_pGameUI = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    int m_nCountdown = 0;                 // milliseconds left in map group 38
    stHarvestReports m_stReports;
    stWorldCupData m_stWorldCup;
    std::map<int, int> m_mapRequestTime;  // world-cup operation -> tick of its last reply (5: day of the year)
    int m_nWorldCupPage = -1;             // page shown after each world-cup reply; -1 none
    stExpTally m_stGroup25Exp;
    stExpSum m_stGroup37Exp;
    stScriptNotice m_stScriptNotice;
};

// The exported factory.
MODULE_FACTORY IPBufActivities* CreatePBufActivities(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
