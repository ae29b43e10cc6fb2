#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IDataTable;
class IGameUI;
class IInfoSystem;
class IItemLogic;
class ILoginMgr;
class INetSender;
class IRemindSystem;
class IResourceMgr;
class IUIWindow;
struct stItemClickCtx;
struct stSlotTipCtx;
struct lua_State;

// The pulse training: up to 10 pages of up to 8 pulses, each training step
// gives one star of grade 0-2 on a pulse, and a page's hole opens after
// enough grade-0 stars and is filled with gems. The server owns the pages;
// this member asks for them, stores what comes back, animates each new star
// and tells the UI scripts. A member of the core; its script functions reach
// it through the singleton.
// Registrations: kLuaFunctions (PulseTrainLua.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 15 sub-command 58: misc_msg (GameLogic/Shared/MiscMessage.h), then misc_reply and by
//   its op byte query_payload, hole_payload, page_record (PulseTrain.cpp); 15 sub-command 56:
//   misc_msg, of which only the result is read.
class CPulseTrain : public CSingleton<CPulseTrain>
{
public:
    static constexpr int kMaxPulses = 8;
    static constexpr size_t kPageRecordSize = 38;
    static constexpr size_t kUnActSize = 34;
    static constexpr size_t kBatchCommitSize = 123;
    static constexpr int kMaxCommitEntries = 30;
    static constexpr int kMaxUnActSel = 7;
    static constexpr int kTipWidget = 1688;
    // Record sizes of the pulse table (121), the page table (122), the gem
    // table (123), the undo-cost table (124) and the cost table (92).
    static constexpr size_t kPulseRecordSize = 47;
    static constexpr size_t kPageRowSize = 8;
    static constexpr size_t kGemRowSize = 7;
    static constexpr size_t kUndoCostRowSize = 15;
    static constexpr size_t kCostRowSize = 42;
    // The grade-0 star's picture; grades 1 and 2 follow it.
    static constexpr int kStarPicture = 80;
    static constexpr int kEventSubmitPoints = 335;

    // One pulse entry of a page record: pulse id and its stars by grade.
    struct stPulseStars
    {
        int8_t nPulseId = -1;
        int8_t nCounts[3] = {};
    };

    struct stPulseStar
    {
        int nKey = 0;
        uint8_t uPageId = 0;
        uint8_t uPulseId = 0;
        uint8_t uGrade = 0;
        int nAttrKind = 0;
        int nAttrValue = 0;
    };

    // Stars equal but for their key, under nCount consecutive keys from nFirst.
    struct stStarRun
    {
        int nFirst = 0;
        int nCount = 0;
        stPulseStar star;
    };

    // A page's stars under int keys, in key order. Every reply stores its
    // pages anew, up to 3,048 stars each (8 pulses, 3 grades, 127 stars),
    // that come as a run a pulse and grade: what is kept are the stretches
    // of consecutive keys that hold equal stars, at most 47 a page.
    class StarMap
    {
    public:
        // The stars of the runs, put in their order: a key put twice keeps the later star.
        void Assign(std::span<const stStarRun> runs);
        size_t size() const { return m_nStars; }
        // The star at a position in key order, none past the last.
        std::optional<stPulseStar> At(size_t nPosition) const;
        // Each stretch's star holds the stretch's first key.
        std::span<const stStarRun> Stretches() const { return m_stretches; }

    private:
        std::vector<stStarRun> m_stretches;
        size_t m_nStars = 0;
    };

    struct stPulsePageInfo
    {
        uint8_t uPageId = 0;
        uint8_t uLeftPoints = 0;
        uint8_t uPulseCount = 0;
        std::map<int, stPulseStars> pulses;
        StarMap starsByGrade;
        StarMap starsByPulse;
        uint8_t uHoleFlag = 0;
        uint16_t uHoleValue = 0;
    };

    CPulseTrain();
    ~CPulseTrain() = default;

    // Called by the core.
    // Takes the host modules, registers the script functions, reads the
    // pulse table and asks for the pages.
    void Init();
    // Runs the star animations.
    void Update(int nElapsedMs)
    {
        if (!m_mapAnim.empty())
            Step(nElapsedMs);
    }
    // Nothing to give back: the core drops the script functions itself.
    void Release() {}
    // Message 15 replies with sub-command 58 or 56.
    void OnMiscMsg(const BodyReader& body);
    int GetStarBP() const { return m_nStarBP; }
    // Kind 15: a click on a submission slot or on a bag item; 1 when taken.
    int OnItemClick(const stItemClickCtx* pClick);
    // Kind 31 for widget 1688: the pulse cell's tip; 1 when answered.
    int GetSlotTip(stSlotTipCtx* pTip);

    // Requests.
    void SendQuery();
    void SendActive(int nValue);

    // What the script functions read and change.
    stPulsePageInfo& Page(int nPageId) { return m_mapPage[nPageId]; }
    const stPulsePageInfo* FindPage(int nPageId) const;
    int GetActPageNum() const { return m_nActPageNum; }
    int GetCurPage() const { return m_nCurPage; }
    void SetCurPage(int nPage) { m_nCurPage = nPage; }
    const std::map<int, int>& AccAttr() const { return m_mapAccAttr; }
    const char* PulseName(int nPulseId) const;
    // The star at a position of the page's stars in by-pulse order, if any.
    std::optional<stPulseStar> StarAt(int nPageId, int nPosition);
    int SelectionFlag(int nPosition) { return m_mapUnActSel[nPosition]; }
    // Changes the undo selection and shows the undo cost.
    void SelectForUndo(int nPosition, int nFlag);
    void ClearUndoSelection() { m_mapUnActSel.clear(); }
    // The number of selected positions 0..9.
    int CountUnActSel() const;
    // Sends the undo of the selected stars of the current page.
    void UndoSelected();
    // Commits the gems of container 36 (mode 0) or 35.
    void SubmitGems(int nMode);
    // Empties a submission container as the window closes.
    void CloseSubmission(int nMode);
    // The hole value (container 35) or points (36) of the gems placed.
    int SumSubmitValue(bool bPointsTab) const;
    void ShowSubmitPoints() const;
    // Places a bag item into submission container 35 or 36; true when the click was taken.
    bool PutIntoSubmit(int nSourceContainer, int nSourceSlot, int nTarget, int nTargetSlot, bool bShowTips);
    // The name of an attribute kind, or the fallback without the item logic.
    const char* AttrName(int nKind, const char* szFallback) const;
    void ShowTipText(const char* szText) const;

    IDataTable* PulseTable() const { return m_pPulseTable; }
    IDataTable* PageTable() const { return m_pPageTable; }
    IDataTable* CostTable() const { return m_pCostTable; }
    IInfoSystem* InfoSystem() const { return m_pInfoSystem; }
    IItemLogic* ItemLogic() const { return m_pItemLogic; }

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    struct stPulseAnim
    {
        bool bActive = false;
        int nPageId = 0;
        int nPulseId = -1;
        int nGrade = -1;
        int nCount = -1;
        int nTimers[3] = {};
        uint8_t record[kPageRecordSize] = {};
        std::map<int, stPulseStars> pulses;
    };
    struct stNewStar
    {
        int nPulseId = -1;
        int nGrade = -1;
        int nCount = -1;
    };

    void TakeHostModules(COrvanet& core);
    void ReadPulseTable();

    // Requests.
    bool SendAndNote(class Request& req, const char* szName);
    void SendUnActive(const uint8_t (&unAct)[kUnActSize]);
    void SendOpenHole(int nPageId);
    void SendBatchCommit(const uint8_t (&commit)[kBatchCommitSize]);

    // Replies.
    void OnPulseReply(const BodyReader& body);
    void OnBatchCommitReply();
    void ReadQuery(const BodyReader& body);
    void ReadTraining(const BodyReader& body);
    void ReadHoleNotice(const BodyReader& body);
    void Note(const char* szPrefix, const char* szName) const;

    // Pages and stars.
    void StorePage(const BodyReader& record);
    void CheckOpenHole(const BodyReader& record);
    stNewStar FindNewStar(const BodyReader& record);
    void StartAnimation(const BodyReader& record, const stNewStar& star);
    // Steps an animation's phases; false once it landed.
    void AdvanceAnimation(stPulseAnim& anim, int nBudget);
    void RecalcAccAttr();
    void CalcStarBP();
    void Fire(int nEventId) const;

    // Gems.
    void FillBatchCommit(int nContainer, uint8_t (&commit)[kBatchCommitSize]) const;
    IUIWindow* ShownWindow(const char* szPath, uint32_t uFlag) const;
    int SubmissionTarget() const;

    IGameUI* m_pGameUI = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    INetSender* m_pNetSender = nullptr;

    int m_nActPageNum = 0;
    int m_nStarBP = 0;
    std::map<int, stPulsePageInfo> m_mapPage;
    std::map<int, int> m_mapAccAttr;
    std::map<unsigned, stPulseAnim> m_mapAnim;
    std::map<int, int> m_mapUnActSel;
    std::map<int, std::string> m_mapPulseName;
    IDataTable* m_pPulseTable = nullptr;
    IDataTable* m_pPageTable = nullptr;
    IDataTable* m_pGemTable = nullptr;
    IDataTable* m_pUnActCostTable = nullptr;
    IDataTable* m_pCostTable = nullptr;
    // The page the UI shows and the key of the next animation; kept with the
    // member so a new core starts at page 1.
    int m_nCurPage = 1;
    unsigned m_uAnimSeq = 0;
};

// The script functions in their registration order.
void RegisterPulseTrainLuaFunctions(IGameUI* pGameUI, int nModuleId);
