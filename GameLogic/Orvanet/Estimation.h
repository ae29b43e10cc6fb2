#pragma once
#include <array>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "GameLogic/Orvanet/EstimationDialog.h"
#include "GameLogic/Orvanet/RewardChest.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "kernel.h"

class BodyReader;
class IActor;
class IActorMgr;
class IDataTable;
class IDisplay;
class IGameUI;
class IImage;
class IInfoSystem;
class IItemLogic;
class IItemObject;
class ILoginMgr;
class IRemindSystem;
class IUIWindow;
class IModule;
class INetSender;
class IResourceMgr;
class ITeamLogic;
struct lua_State;
struct stCellDrawCtx;
struct stSlotTipCtx;

// Message 43 type 1: the evaluation of a finished run, kRunEvaluationSize bytes
// from the body's type data on (record byte n is body byte n + 3). The core,
// the screen, the grades and the script functions read it.
namespace evaluation_record {
constexpr size_t kCompletionState = 0;   // i8: 1 completed; only a completed run is applied
constexpr size_t kBossPicId = 1;         // i32: boss picture id; 0 keeps the last one
constexpr size_t kClearTime = 5;         // i32: clear time in seconds (criterion 1)
constexpr size_t kLevel = 9;             // i8: level of the run, 1-based, shown as stars
constexpr size_t kOptionBits = 10;       // u8: option bits of the run, as HasOption reads them
constexpr size_t kGradeValue = 11;       // i32: value shown by grade text 9
constexpr size_t kCriterion4First = 15;  // i16: first number of criterion 4 and grade text 8
constexpr size_t kCriterion4Second = 17; // i16: second number of criterion 4 and grade text 8
constexpr size_t kCriterion2First = 19;  // i16: first number of criterion 2, also grade text 6
constexpr size_t kCriterion2Second = 21; // i16: second number of criterion 2
constexpr size_t kCriterion3First = 23;  // i32: first number of criterion 3, also grade text 7
constexpr size_t kCriterion3Second = 27; // i16: second number of criterion 3
constexpr size_t kCoreValue = 29;        // i32: kept by the core for its script function
constexpr size_t kEvalMode = 33;         // i8: evaluation mode; 1: no free-roll limit, the dialog's other layout
constexpr size_t kFirstCount = 34;       // i8: first count shown as a text
constexpr size_t kSecondCount = 35;      // i8: second count shown as a text
constexpr size_t kDate = 36;             // i32: a date, seconds since 1970, shown in local time
constexpr size_t kSecondTime = 40;       // i32: a second time, in seconds
constexpr size_t kFirstNames = 44;       // kNameCount names of kNameWidth bytes; an empty one is skipped
constexpr size_t kSecondNames = 204;     // the second list, alike
constexpr size_t kNameWidth = 32;        // char[32], GBK, terminated unless full
constexpr int kNameCount = 5;
}  // namespace evaluation_record

// The client side of an instance run: the difficulty setting before it (level
// and four options), the final evaluation after it (a 5-second countdown,
// then a screen driven by a fixed timeline), the instance records and the
// chat lines of rolls and the clearance chest; the dice lottery with its
// six cells and two chests, the clearance chest, the script functions and
// the drawing of the cost, the cells, the tips and the boss pictures. The core creates it at init,
// updates it first every frame and deletes it at release; script functions
// reach it through the singleton.
// Registrations: kLuaFunctions, kCallbacks (EstimationLua.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 43, all but the activity object's types, after the core's own work (OrvanetPWorld.cpp):
//   pworld_msg (MessageRoute.h); with a zero result by kType (OnPWorldMessage) 1 evaluation_record
//   (this header), 5 setting_chosen, 6 entry_reached, 7 all_instance_records with instance_record,
//   8 instance_record, 32 member_rolled, 33 chest_winner, 34 chest_result (EstimationMessages.cpp);
//   43 types 10, 11, 13 with a zero result, by the core's kReplyRoutes (OrvanetPWorld.cpp) to
//   OnChestMessage: chest_items and won_item (EstimationLottery.cpp), chest_items' records
//   chest_item_record (RewardChest.cpp), lottery_state (EstimationMessages.cpp); 43 type 1's level
//   and option bits, which the core reads (evaluation_record) and hands to SetPWorldSetting.
class CEstimation : public CSingleton<CEstimation>
{
public:
    static constexpr size_t kRunEvaluationSize = 364;
    static constexpr int kImageCount = 39;
    static constexpr int kScreenStepCount = 16;
    static constexpr uint32_t kForever = 0xFFFFFFFFu;

    // One timeline row and one running step of the evaluation screen.
    struct stEffect
    {
        int nStepId;
        uint32_t uStart;     // ms on the screen clock
        uint32_t uElapsed;   // ms since the step started
        uint32_t uDuration;  // kForever: until the screen closes
        int nX, nY, nWidth, nHeight;
    };

    // Progress of one instance, as the server keeps it.
    struct stInstanceRecord
    {
        uint16_t uMapGroup = 0;
        uint8_t byOptionBits = 0;
        int8_t chLevel = 0;        // highest level reached
        int32_t nLastEntryId = 0;  // the last table-15 entry already reached
        int32_t nProgress = 0;
    };

    // The roll state of one lottery cell.
    struct stRollSlot
    {
        int nRow = 0;  // 1 or 2
        int nCol = 0;  // 1 to 3
        int nState = 1;
        bool bStopSent = false;
        bool bResultReported = false;
        uint32_t uLastTick = 0;  // tick count of the last clock step
        int nElapsedMs = 0;
    };

    CEstimation(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IModule* pHelperModule, IActorMgr* pActorMgr,
                IResourceMgr* pResourceMgr, IDisplay* pDisplay, IItemLogic* pItemLogic, IInfoSystem* pInfoSystem,
                INetSender* pNetSender);
    virtual ~CEstimation();
    CEstimation(const CEstimation&) = delete;
    CEstimation& operator=(const CEstimation&) = delete;

    // Clears the file-level state every object shares (the chosen setting).
    static void ResetFileState();

    // Called by the core.
    // Countdown, evaluation-screen timeline and the daily request; with none
    // due a frame only adds its time.
    void Update(uint32_t uElapsedMs)
    {
        if (m_pDialog != nullptr)
            m_pDialog->AddElapsed(uElapsedMs);
        if (m_nCountdownMs > 0)
            RunCountdown(uElapsedMs);
        if (m_nScreenClock >= 0)
            RunScreenTimeline(uElapsedMs);
        if (DayNow() >= m_tNextDailyCheck)
            RunDailyRequest();
        m_nDayElapsedMs += uElapsedMs;
    }
    // Cancels a waiting evaluation and closes the screen; 0 for the core to return.
    int OnLeaveMap();
    // The host's state change (5400, 2) needs no work here.
    void OnHostStateEvent() {}
    // Message 43 (any result code): what the evaluation screen reads of it.
    void OnPWorldMessage(const BodyReader& body);
    // The level and option bits of a final evaluation, before the core's own work.
    void SetPWorldSetting(int nLevel, int nOptionBits);
    // Message 43 types 10, 11 and 13: the chests and the lottery's state.
    void OnChestMessage(const BodyReader& body);
    // Makes the animation object; called once by the core's init after its members'.
    void CreateDialog();
    // Deletes the animation object; called by the core's release before the screen goes.
    void DestroyDialog();
    CEstimationDialog* GetDialog() const { return m_pDialog; }
    // Registers the script functions and the UI callbacks of the screen under the module id.
    void RegisterLuaFunctions(int nModuleId);
    // Host event (5400, 4): the cell of the last roll spins.
    void OnHideAppendReward();
    // Tells the script to open the setting dialog (UI event 145).
    void OpenPWorldSetting(int nValue);
    // True while the evaluation screen is closed.
    bool IsScreenClosed() const { return m_nScreenClock == -1; }

    // Setting, costs and grades.
    static bool HasOption(int nOptionBits, int nOption);
    // The current map id / 10000; 0 without an actor manager.
    int GetCurMapGroup() const;
    // The first table-16 row of (group, level0 + 1), or null; remembers the level.
    const uint8_t* FindLevelRow(int nMapGroup, int nLevel0);
    const uint8_t* GetSelectedRow();
    bool LevelHasOption(int nMapGroup, int nLevel0, int nOption);
    // The size of table 16's rows; 0 without the table.
    int GetLevelRowSize() const;
    void UpdateSelectedCost();
    bool CanEnterLevel(int nMapGroup, int nLevel0, int nOption);
    // Bytes 68 and 72 of the last table-16 row of the level looked up last; 0 without a row.
    int GetLevelValue() const;
    int GetLevelValue2() const;
    // Grades the waiting evaluation against the level looked up last.
    const std::array<bool, 4>& EvaluateCriteria();
    // Grade text 3 to 9 in one shared buffer (copy it before the next call);
    // null without the main actor or the selected row.
    const char* GetGradeText(int nKind, int* pOut);
    bool CanChooseSetting() const;

    // Lottery cells. A cell without record is idle (1).
    static int GetPhaseLength(int nState);
    void SetSlotState(int nRow, int nCol, int nState);
    void RestartSlotClock(int nRow, int nCol, uint32_t uTick);
    // Called every frame for a cell that shakes or spins.
    void AdvanceSlotClock(int nRow, int nCol, uint32_t uTick);
    int GetSlotElapsed(int nRow, int nCol) const;
    // The state as the script and the drawing see it; sends a row-1 stop and
    // ends a spin when their time has come.
    int GetSlotState(int nRow, int nCol);
    // The spinning wheel of a cell, once per frame: whether it shows, its
    // angle in degrees and the number of trailing copies.
    void GetWheelAngle(int nRow, int nCol, bool& bVisible, float& fAngle, int& nTrail);
    // Forgets every cell and both chests.
    void ResetSlots();
    // 0 when the roll started, -1 when refused.
    int StartRoll(int nRow, int nCol);
    void StopRoll(int nRow, int nCol);
    // The chest of key 0 (free row) or 1 (paid row); null when none came.
    stRewardChest* GetChest(int nKey) const;

    // Clearance chest.
    void ShowChestWinner();
    void AskOpenChest();
    static void OnOpenChestAnswer(void* pOwner, unsigned char cAnswer, int nStringId, int, int, int, int);
    IItemObject* GetChestItem() const { return m_pChestItem; }
    int GetChestCost() const { return m_nChestCost; }

    // Drawing and tips, through the core's callbacks.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    int GetSlotTip(stSlotTipCtx* pTip);
    int OnCustomControl(stCustomBufferItem* pItem, IUIWindow* pSurface);
    // Callbacks registered by the screen itself.
    static int OnDrawDialog(void* pContext, IUIWindow* pSurface, intptr_t v1, intptr_t v2);    // kind 17
    static int OnChestItemTip(void* pContext, IUIWindow* pSurface, intptr_t v1, intptr_t v2);  // kind 31
    // Digits of the 12-pixel or 14-pixel font, centred in a box when it has a size.
    void DrawDigits(int nX, int nY, const char* szText, int nLength, bool bBigFont, int nBoxWidth, int nBoxHeight,
                    bool bTinted, uint32_t uColor);
    // The boss picture of id / 100, loaded once; null for key 0 or a failed load.
    IImage* GetBossPic(int nId);
    IImage* GetGrayBossPic(int nId);

    // Read by the screen's drawing and animation.
    int GetSelectedCost() const { return m_nSelectedCost; }
    bool HasNoSetting() const { return m_bNoSetting; }
    int GetNewLevel() const { return m_nNewLevel; }
    const std::vector<int>& GetNewOptions() const { return m_NewOptions; }
    const std::vector<int>& GetReachedEntries() const { return m_ReachedEntries; }
    const std::vector<stEffect>& GetActiveSteps() const { return m_ActiveSteps; }
    const std::map<uint16_t, stInstanceRecord>& GetInstanceRecords() const { return m_InstanceRecords; }
    const uint8_t* GetAppliedEval() const { return m_AppliedEval; }
    const std::array<bool, 4>& GetCriteriaMet() const { return m_bCriteriaMet; }
    int GetBossId() const { return m_nBossId; }
    bool IsEvalMode1() const { return m_bEvalMode1; }
    int64_t GetChestWinnerId() const { return m_nChestWinnerId; }
    int GetFreeRollLimit() const { return m_byFreeRollLimit; }
    int GetFreeRollUsed() const { return m_byFreeRollUsed; }
    int GetPaidRollPrice() const { return m_nPaidRollPrice; }
    int GetLookupLevel() const { return m_nLookupLevel; }
    IGameUI* GetGameUI() const { return m_pGameUI; }
    IDisplay* GetDisplay() const { return m_pDisplay; }
    const stIntPair& GetAnchorA() const { return m_ptAnchorA; }
    const stIntPair& GetAnchorB() const { return m_ptAnchorB; }
    // Image 1 to 39; null for the numbers without one.
    IImage* GetImage(int nNumber) const;
    // The digit font's frame of a character; -1 for other characters.
    int GetGlyphFrame(char c) const;
    // The chosen level (0-based) and options 1 to 4.
    static int GetSelectedLevel();
    static bool IsOptionSelected(int nOption);

private:
    // Update steps.
    void RunCountdown(uint32_t uElapsedMs);
    void RunScreenTimeline(uint32_t uElapsedMs);
    void RunDailyRequest();
    // The local day's clock: the base plus the whole elapsed seconds.
    int64_t DayNow() const { return m_tDayBase + m_nDayElapsedMs / 1000; }
    void ApplyEvaluation();
    void FindReachedEntries();
    void OpenScreen();
    void LoadImages();

    // Message 43 by type.
    void OnFinalEvaluation(const BodyReader& body);     // type 1
    void OnSettingChosen(const BodyReader& body);       // type 5
    void OnEntryReached(const BodyReader& body);        // type 6
    void OnAllInstanceRecords(const BodyReader& body);  // type 7
    void OnInstanceRecord(const BodyReader& body);      // type 8
    void OnMemberRolled(const BodyReader& body);        // type 32
    void OnChestWinner(const BodyReader& body);         // type 33
    void OnChestResult(const BodyReader& body);         // type 34
    void OnLotteryState(const BodyReader& body);        // type 13
    void ShowSettingTip(int nLevel0);
    // The actor of a chat line; null without the modules the line needs.
    IActor* ChatActor(int64_t nGid) const;
    void FireChatLine(const char* szText);
    // The level of the applied evaluation, shown as stars.
    int AppliedStars() const { return static_cast<int8_t>(m_AppliedEval[evaluation_record::kLevel]); }
    ITeamLogic* FindTeamLogic() const;

    // Setting.
    IDataTable* LevelTable() const;
    const uint8_t* FindLastLevelRow(int nMapGroup, int nLevel1) const;
    static void SelectSetting(int nLevel0, int nOptionBits);
    static void ClearSelection();
    static void SetOptionSelected(int nOption, bool bOn);
    // Base cost of (current group, level0) plus the extra of option 1 to 4; 0 without the row.
    int64_t GetLevelCost(int nLevel0, int nOption);
    static int SelectedOptionBits();

    // Lottery.
    static void ResetLotteryState();
    stRollSlot* FindSlot(int nRow, int nCol);
    const stRollSlot* FindSlot(int nRow, int nCol) const;
    void SendRollRequest(int nStep);
    void OnChestItems(const BodyReader& body);  // message 43 type 10
    void OnWonItem(const BodyReader& body);     // message 43 type 11

    // Request 17: open the clearance chest (non-zero) or give it up (0).
    void SendChestAnswer(uint8_t uAnswer);

    // Drawing.
    void CopyChestItemTip(stSlotTipCtx& tip) const;
    void GetLotteryCellTip(stSlotTipCtx& tip);
    void DrawChestItemIcon(const stCellDrawCtx& cell) const;
    void DrawCost();
    void DrawLotteryCell(int nRow, int nCol, IImage* pStrip, IUIWindow& surface);
    static IImage* LoadBossPic(std::unordered_map<int, IImage*>& cache, int nKey, IDisplay* pDisplay, bool bGray);

    // Script functions, in the order the host sees them.
    int LuaGetCurMapLevel(lua_State* L);
    int LuaSetSelectedLevel(lua_State* L);
    int LuaCanEnterLevel(lua_State* L);
    int LuaSetOption(lua_State* L);
    int LuaGetLevelCost(lua_State* L);
    int LuaSendEnterRequest(lua_State* L);
    int LuaSetAnchorB(lua_State* L);
    int LuaSetAnchorA(lua_State* L);
    int LuaRequestReachedEntries(lua_State* L);
    int LuaNotifyHost(lua_State* L);
    int LuaSendCmd16(lua_State* L);
    int LuaShowChestWinner(lua_State* L);
    int LuaAskOpenChest(lua_State* L);
    int LuaGiveUpChest(lua_State* L);
    int LuaStartRoll(lua_State* L);
    int LuaStopRoll(lua_State* L);
    int LuaResetSlots(lua_State* L);
    int LuaSendCmd2(lua_State* L);
    int LuaGetCurMapGroup(lua_State* L);
    int LuaFreeRollsUsedUp(lua_State* L);
    int LuaCheckTeamState(lua_State* L);
    int LuaGetTimeTexts(lua_State* L);
    int LuaFormatDateTime(lua_State* L);
    int LuaFormatMinSec(lua_State* L);
    int LuaSendTextCommand(lua_State* L);
    // Pushes the non-empty names of one of the evaluation's two name lists.
    int PushNames(lua_State* L, size_t nListOffset) const;
    IRemindSystem* RemindSystem() const;

    // Owned: the chests of the two rows by key.
    std::map<int, std::unique_ptr<stRewardChest>> m_Chests;
    std::vector<stRollSlot> m_RollSlots;
    // The cell of the latest roll request.
    int m_nRollRow = -1;
    int m_nRollCol = -1;

    // Borrowed from the host through the core; any may be null.
    IGameUI* m_pGameUI;
    ILoginMgr* m_pLoginMgr;
    IModule* m_pHelperModule;
    IActorMgr* m_pActorMgr;
    IResourceMgr* m_pResourceMgr;
    IDisplay* m_pDisplay;
    IItemLogic* m_pItemLogic;
    IInfoSystem* m_pInfoSystem;
    INetSender* m_pNetSender;

    uint8_t m_byFreeRollLimit = 2;
    uint8_t m_byFreeRollUsed = 0;
    int m_nPaidRollPrice = 15000;
    bool m_bDailyRequestSent = false;
    int64_t m_tDayBase = 0;
    // 64 bits: an int would overflow after 24.8 days in the instance.
    int64_t m_nDayElapsedMs = 0;
    // The first second the daily request's decision can change again.
    int64_t m_tNextDailyCheck = INT64_MIN;
    int m_nBossId = 0;
    // Images 1 to 39 at index number - 1; 6, 10, 22 and 27 stay null, 21 is 20.
    std::array<IImage*, kImageCount> m_pImages{};
    int m_nSelectedCost = 0;
    // Milliseconds since the screen opened; -1 while it is closed.
    int64_t m_nScreenClock = -1;
    // Set by the script: A places the cost digits, B is only kept.
    stIntPair m_ptAnchorA;
    stIntPair m_ptAnchorB;
    std::map<uint16_t, stInstanceRecord> m_InstanceRecords;
    uint8_t m_AppliedEval[kRunEvaluationSize] = {};
    std::vector<stEffect> m_ActiveSteps;
    bool m_bNoSetting = true;
    int m_nNewLevel = 0;
    std::vector<int> m_NewOptions;
    std::vector<int> m_ReachedEntries;
    std::map<char, int> m_GlyphIndex;
    // Boss pictures by id / 100; owned.
    std::unordered_map<int, IImage*> m_BossPics;
    std::unordered_map<int, IImage*> m_GrayBossPics;
    int m_nCountdownMs = 0;
    uint8_t m_PendingEval[kRunEvaluationSize] = {};
    // The animation; owned.
    CEstimationDialog* m_pDialog = nullptr;
    std::array<bool, 4> m_bCriteriaMet{};
    int m_nLookupLevel = 0;
    int64_t m_nChestWinnerId = 0;
    // The clearance chest's item and the gold its opening costs; owned.
    IItemObject* m_pChestItem = nullptr;
    int m_nChestCost = 0;
    bool m_bEvalMode1 = false;
};
