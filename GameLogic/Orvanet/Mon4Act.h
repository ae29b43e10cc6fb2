#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>
#include "EventMap.h"
#include "IMon4Act.h"
#include "ModuleHelper.h"
#include "kernel.h"
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Mon4ActAlarm.h"
#include "GameLogic/Orvanet/Mon4ActExam.h"
#include "GameLogic/Orvanet/Mon4ActVote.h"

class BodyReader;
class ScriptTable;
class IActorMgr;
class IDataTable;
class IExamNotifier;
class IFileSystem;
class IGameUI;
class IInfoSystem;
class IItemLogic;
class ILoginMgr;
class INetSender;
class IPositionQuery;
class IRemindSystem;
class IResourceMgr;
class IStatusList;
struct stDateTime;

// Message 112, activity_msg::kCategory 14 (vote and lottery) or 16 (exam):
// after the envelope's result, offsets from body byte 0.
namespace panel_reply {
constexpr size_t kOperation = 3;  // u8: category 14: 1 vote state, 2 history, 3 draw result; 16: 1 an exam value, 3 the ranking
constexpr size_t kData = 4;       // the operation's fields, each layout counting from here
}  // namespace panel_reply

// The activity panel ("AllGetSomethingDlg"): daily sign-in, NPC vote and
// lottery, timed exam, and its weekly activity alarms.
// Messages: 112 by activity_msg::kCategory (MessageRoute.h): category 4, activity 90 or 118:
//   activity_msg, then sign_state (Mon4ActSign.cpp); category 19: make_up_state (Mon4ActSign.cpp);
//   category 14, by panel_reply (above) operation: 1 vote_state with ticket_rows (Mon4ActVote.cpp),
//   2 lottery_history, 3 draw_result (Mon4ActLottery.cpp); category 16, by panel_reply operation:
//   1 exam_value (Mon4ActExam.cpp), 3 the ranking block kRank* (Mon4ActExam.h);
//   52 tagged 95 or 96: exam_reply (Mon4ActExam.cpp); 3 and 19: bodies not read.
class CMon4Act : public TModuleHelper<IMon4Act>, public CSingleton<CMon4Act>
{
    DECLARE_EVENT_MAP(CMon4Act)

public:
    // The state kept for the whole load of the library, as at load (for tests,
    // which load it once for many module objects).
    static void ResetLoadState();
    CMon4Act();
    ~CMon4Act() override;

    int Update(int nElapsedMs) override;
    int ShowPrizeText(int nRecordKey, int nOrdinal, unsigned nMask) override;

    // Panel.
    void RefreshButtons();
    void ShowWindow(const char* szPath, bool bShown);
    void SetWindowText(const char* szPath, const char* szText);
    void ShowPlainTip(const char* szText);
    void RunTestCommand(int nCode);
    int GetActorFlag();
    int GetLevelGate();
    int CanOperate();

    // Daily sign-in and make-up rewards.
    void SendSignEnter(bool bMakeUp);
    void SendSignQuery(bool bMakeUp);
    void SetSignMask(uint32_t uLow, uint32_t uHigh);
    void SetRewardMask(int nMask);
    bool IsTodaySigned();
    int BuildSignTable(lua_State* L);
    int BuildSignedDays(lua_State* L);
    int BuildRewardDays(lua_State* L);
    uint64_t SignMask() const { return m_nSignMask; }

    // NPC vote and period records.
    void SendVoteInfoReq();
    void SubmitVote(uint32_t uMask);
    int GetPeriodPhase(int nPeriodId);
    int GetVotePeriodId();
    int BuildVoteTable(lua_State* L);
    void ClearVoteChecks();
    void FillPeriodInfo(stLotteryInfo& info);
    void ParseTicketRows(stLotteryInfo& info, const BodyReader& rows);
    const stLotteryInfo& VoteInfo() const { return m_VoteInfo; }

    // NPC lottery, draw results and prizes.
    void SendLotteryResultReq();
    void SendLotteryHistoryReq();
    void BuyLotteryTickets(int nCount);
    void ClaimAward(int nPeriodId, int nOption);
    int SecondsSinceAwardEnd();
    int SecondsSinceLotteryStart();
    int BuildLotteryResult(lua_State* L);
    int BuildLotteryHistory(lua_State* L);
    const stLotteryInfo& LotteryResult() const { return m_LotteryResult; }
    const stLotteryInfo& LotteryHistory(int i) const { return m_LotteryHistory[i]; }
    int HistoryCount() const { return m_nHistoryCount; }

    // Timed exam.
    void SendExamStart();
    void SendExamAnswer(int nAnswer);
    void SendExamValueReq(int nValue);
    void SendRankListReq();
    void SendExamReq4();
    void SubmitExamItem();
    void SetExamMode(int nMode) { m_nExamMode = nMode; }
    int GetExamPhase();
    int GetExamValue(int nType);
    int BuildQuestionTable(lua_State* L);
    int BuildRankList(lua_State* L);
    int HasStatus53();
    int RemoveStatus53();
    int StopMoving();

    // Alarm list and file.
    int LoadAlarmFile();
    int SaveAlarmFile();
    bool AlarmFileExists();
    int AddAlarm(const stAlarmUnit& source);
    int RemoveAlarm(int nSlot);
    int CountAlarms() const;
    void FreeAllAlarms();
    stAlarmUnit* TakeFreeUnit();
    bool IsAlarmActive(const stAlarmUnit& unit);
    void MergeAlarmSchedule(int nMinId);
    void ComputeAlarmTimes(stAlarmUnit& unit);
    void LoadAlarmsAtRoleReady();
    void ResetAlarms();
    void ScanAlarms();

    // Reminders.
    void QueueReminder(stAlarmUnit* pUnit);
    void ShowReminder(const stAlarmUnit& unit);
    void NextReminder();

    // Script commands of the alarm list; each returns what it pushed.
    int RunAlarmCommand(lua_State* L);
    int PushNowTable(lua_State* L);
    int ListAlarms(lua_State* L, int nWeekday);
    void DeleteAlarm(int nSlot);
    void ShiftAlarm(int nSlot, bool bLater);
    void AddAlarmsFromUI(lua_State* L);
    void AckAlarm(int nSlot, int nSerial);
    void SetAlarmSwitch(int nSwitch);

    const stAlarmUnit* AlarmAt(int nSlot) const;
    int AlarmSwitch() const { return m_nAlarmSwitch; }
    int MaxScheduleId() const { return m_nMaxIndex; }
    size_t QueuedReminders() const { return m_ReminderQueue.size(); }

private:
    // The parts of ResetLoadState kept beside their state.
    static void ResetExamLoadState();
    static void ResetSignLoadState();
    void RegisterScriptFunctions();
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnRoleDataReady(const stEvent* pEvent);
    // Message 112: the panel's replies, by activity_msg::kCategory.
    int OnActivityMsg(const stEvent* pEvent);
    // Message 52: the exam's replies, tagged 95 or 96.
    int OnQuizMsg(const stEvent* pEvent);
    // Message 19, body not read: hides two panel widgets.
    int OnStageMsg(const stEvent* pEvent);

    // Replies of message 112, by category: 4, 19, 14 and 16.
    void OnActivityReply(const BodyReader& body);
    void OnMakeUpStateReply(const BodyReader& body);
    void OnLotteryReply(const BodyReader& body);
    void OnExamReply(const BodyReader& body);
    // Category 4, activity 90: the sign-in state.
    void OnSignState(const BodyReader& body);
    // Category 4, activity 118: the make-up state.
    void OnMakeUpState(const BodyReader& body);
    // Category 14, operations 1, 3 and 2: vote state, draw result, history.
    void OnVoteInfo(const BodyReader& body);
    void OnDrawResult(const BodyReader& body);
    void OnHistory(const BodyReader& body);
    void LogAssertAt(int nLine);
    void ShowTip(int nStringId);
    // Message 112: a request of bytes only, byte 0 the category.
    void SendPanelRequest(std::initializer_list<uint8_t> bytes);

    void ParseVoteInfo(const BodyReader& info);
    void ParseDrawResult(const BodyReader& result);
    void ParseHistory(const BodyReader& history);
    const void* FindPeriod(int nPeriodId);
    bool FindFirstItem(int nCode, int& nPosition, int& nCount);
    void AddPeriodTimes(ScriptTable& table, const stLotteryInfo& info);
    void SetWinners(stLotteryInfo& info, uint32_t uMask, int nCount);
    int FormatHeadPicture(const void* pNpc, char* szBuffer, size_t nSize);
    void AddLotteryRows(ScriptTable& table, const stLotteryInfo& info, const char* szPrefix);

    // Test commands.
    void FeedSampleDraw();
    void FeedSampleHistory();
    void BuySampleTickets() { BuyLotteryTickets(5); }
    void ShowSampleCountdown();
    void LookUpSampleQuestion();

    void SendExamFollowUps();
    void FireExamEvent(int nType, int a, int b, int c, int d);
    void WatchExamPhase();
    void OnExamValue(int nValueNo, int nValue);
    IStatusList* MainStatusList();
    bool IsInExamSession(const stDateTime& now);

    stAlarmUnit* UnitAt(int nSlot);
    void GiveGiftItemOnce();
    void LookUpHostModules();
    void FetchTables();
    bool IsActorBusy();
    bool IsActorFree();
    void HideWhenActorUnavailable(const char* szPath);
    void ForgetQueuedReminders(const stAlarmUnit* pUnit);
    bool FindWeekDate(int nWeekday, stDateTime& date);
    void AddScheduleRecord(const BodyReader& record, int nId);
    int CountActiveOnWeekday(int nWeekday);

    IGameUI* m_pGameUI = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IRemindSystem* m_pRemind = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IPositionQuery* m_pPositionQuery = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    INetSender* m_pNetSender = nullptr;
    IExamNotifier* m_pExamNotifier = nullptr;
    ISync* m_pSync = nullptr;  // the date records' clock, handed back at release

    uint64_t m_nSignMask = 0;
    int m_nRewardMask = 0;
    stLotteryInfo m_VoteInfo{};
    stLotteryInfo m_LotteryResult{};
    int m_nHistoryCount = 0;
    stLotteryInfo m_LotteryHistory[kHistoryEntries]{};
    bool m_bLotteryOpen = true;
    int m_nQuestionId = 1632;
    int m_nExamStartTime = 0;
    int m_nExamProgress = 0;
    int m_nItemSubmitCount = 0;
    int m_nExamValue4 = 0;
    stDateTime m_stExamFinish;
    uint8_t m_RankBlock[kRankBlockSize] = {};
    int m_nExamMode = 0;
    bool m_bSessionQueried = false;

    std::vector<std::unique_ptr<stAlarmUnit>> m_AlarmPool;  // the units made so far; the two lists point into it
    std::vector<stAlarmUnit*> m_ActiveAlarms;
    std::vector<stAlarmUnit*> m_FreeAlarms;
    size_t m_nSlotsInUse = 0;  // one past the highest active slot ever used
    std::deque<stAlarmUnit*> m_ReminderQueue;
    int m_nAlarmSwitch = 1;
    int m_nMaxIndex = 0;
    IDataTable* m_pNpcTable = nullptr;
    IDataTable* m_pPeriodTable = nullptr;
    IDataTable* m_pQuestionTable = nullptr;
    IDataTable* m_pAlarmTable = nullptr;
};

// The vote and lottery entry of the panel, shown by the vote state reply.
extern const char* const kVoteLotteryEntry;

MODULE_FACTORY IMon4Act* CreateMon4Act(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
