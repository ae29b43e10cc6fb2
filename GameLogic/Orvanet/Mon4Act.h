#pragma once
#include <deque>
#include <memory>
#include <vector>
#include "EventMap.h"
#include "IMon4Act.h"
#include "ModuleHelper.h"
#include "kernel.h"
#include "GameLogic/Orvanet/Mon4ActAlarm.h"

class BodyReader;
class IActorMgr;
class IDataTable;
class IFileSystem;
class IGameUI;
class IInfoSystem;
class IItemLogic;
class IPositionQuery;
class IRemindSystem;
class IResourceMgr;

// The activity panel ("AllGetSomethingDlg") and its weekly activity alarms.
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

    // Panel.
    void RefreshButtons();
    void ShowWindow(const char* szPath, bool bShown);
    void ShowPlainTip(const char* szText);
    void RunTestCommand(int nCode);
    int GetActorFlag();
    int GetLevelGate();
    int CanOperate();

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
    int OnInit(const stEvent* pEvent);
    int OnRelease(const stEvent* pEvent);
    int OnRoleDataReady(const stEvent* pEvent);
    int OnStageMsg(const stEvent* pEvent);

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
    IItemLogic* m_pItemLogic = nullptr;
    IRemindSystem* m_pRemind = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IPositionQuery* m_pPositionQuery = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    ISync* m_pSync = nullptr;  // the date records' clock, handed back at release

    std::vector<std::unique_ptr<stAlarmUnit>> m_AlarmPool;  // the units made so far; the two lists point into it
    std::vector<stAlarmUnit*> m_ActiveAlarms;
    std::vector<stAlarmUnit*> m_FreeAlarms;
    size_t m_nSlotsInUse = 0;  // one past the highest active slot ever used
    std::deque<stAlarmUnit*> m_ReminderQueue;
    int m_nAlarmSwitch = 1;
    int m_nMaxIndex = 0;
    IDataTable* m_pQuestionTable = nullptr;
    IDataTable* m_pAlarmTable = nullptr;
};

MODULE_FACTORY IMon4Act* CreateMon4Act(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
