#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>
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
class ILoginMgr;
class IModule;
class INetSender;
class IResourceMgr;
class ITeamLogic;

// The client side of an instance run: the difficulty setting before it (level
// and four options), the final evaluation after it (a 5-second countdown,
// then a screen driven by a fixed timeline), the instance records and the
// chat lines of rolls and the clearance chest. The core creates it at init,
// updates it first every frame and deletes it at release; script functions
// reach it through the singleton.
class CEstimation : public CSingleton<CEstimation>
{
public:
    static constexpr size_t kEvalRecordSize = 364;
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

    CEstimation(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IModule* pHelperModule, IActorMgr* pActorMgr,
                IResourceMgr* pResourceMgr, IDisplay* pDisplay, IItemLogic* pItemLogic, IInfoSystem* pInfoSystem,
                INetSender* pNetSender);
    virtual ~CEstimation();
    CEstimation(const CEstimation&) = delete;
    CEstimation& operator=(const CEstimation&) = delete;

    // Clears the file-level state every object shares (the chosen setting).
    static void ResetFileState();

    // Called by the core.
    // Countdown, evaluation-screen timeline and the daily request.
    void Update(uint32_t uElapsedMs);
    // Cancels a waiting evaluation and closes the screen; 0 for the core to return.
    int OnLeaveMap();
    // The host's state change (5400, 2) needs no work here.
    void OnHostStateEvent() {}
    // Message 43 (any result code): what the evaluation screen reads of it.
    void OnPWorldMessage(const BodyReader& body);
    // The level and option bits of a final evaluation, before the core's own work.
    void SetPWorldSetting(int nLevel, int nOptionBits);
    // Message 43 types 10, 11 and 13: the lottery's state.
    void OnChestMessage(const BodyReader& body);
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
    void ApplyEvaluation();
    void FindReachedEntries();
    void OpenScreen();
    void LoadImages();

    // Message 43 by type.
    void OnFinalEvaluation(const BodyReader& body);
    void OnSettingChosen(const BodyReader& body);
    void OnEntryReached(const BodyReader& body);
    void OnAllInstanceRecords(const BodyReader& body);
    void OnInstanceRecord(const BodyReader& body);
    void OnMemberRolled(const BodyReader& body);
    void OnChestWinner(const BodyReader& body);
    void OnChestResult(const BodyReader& body);
    void OnLotteryState(const BodyReader& body);
    void ShowSettingTip(int nLevel0);
    // The actor of a chat line; null without the modules the line needs.
    IActor* ChatActor(int64_t nGid) const;
    void FireChatLine(const char* szText);
    // The level of the applied evaluation, shown as stars.
    int AppliedStars() const { return static_cast<int8_t>(m_AppliedEval[9]); }
    ITeamLogic* FindTeamLogic() const;

    // Setting.
    IDataTable* LevelTable() const;
    const uint8_t* FindLastLevelRow(int nMapGroup, int nLevel1) const;
    static void SelectSetting(int nLevel0, int nOptionBits);
    static void ClearSelection();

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
    int m_nBossId = 0;
    // Images 1 to 39 at index number - 1; 6, 10, 22 and 27 stay null, 21 is 20.
    std::array<IImage*, kImageCount> m_pImages{};
    int m_nSelectedCost = 0;
    // Milliseconds since the screen opened; -1 while it is closed.
    int64_t m_nScreenClock = -1;
    std::map<uint16_t, stInstanceRecord> m_InstanceRecords;
    uint8_t m_AppliedEval[kEvalRecordSize] = {};
    std::vector<stEffect> m_ActiveSteps;
    bool m_bNoSetting = true;
    int m_nNewLevel = 0;
    std::vector<int> m_NewOptions;
    std::vector<int> m_ReachedEntries;
    std::map<char, int> m_GlyphIndex;
    int m_nCountdownMs = 0;
    uint8_t m_PendingEval[kEvalRecordSize] = {};
    std::array<bool, 4> m_bCriteriaMet{};
    int m_nLookupLevel = 0;
    int64_t m_nChestWinnerId = 0;
    bool m_bEvalMode1 = false;
};
