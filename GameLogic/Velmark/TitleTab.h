#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/QueueCap.h"
#include "GameLogic/Velmark/Profiler.h"
#include "GameLogic/Velmark/TitleAttributes.h"
#include "GameLogic/Velmark/TitleLists.h"
#include "GameLogic/Velmark/TitleTabDisplay.h"
#include "IGameUI.h"
#include "kernel.h"
#include "platform/Platform.h"

class IDataTable;
class IEffect;
class IEffectMgr;
class ISync;
class ITitlePicture;
struct lua_State;
struct stCellDrawCtx;

// Byte positions of a record of the host's title table.
namespace title_config {
constexpr size_t kListed = 2;
constexpr size_t kAvailable = 3;
constexpr size_t kWindowStart = 4;
constexpr size_t kWindowStartWidth = 48;
constexpr size_t kMode = 52;
constexpr size_t kDuration = 53;
constexpr size_t kWindowEnd = 57;
constexpr size_t kWindowEndWidth = 52;
constexpr size_t kCategory = 109;
constexpr size_t kPictureId = 110;
constexpr size_t kName = 114;
constexpr size_t kNameWidth = 32;
constexpr size_t kFirstText = 146;
constexpr size_t kSecondText = 658;
constexpr size_t kTextWidth = 512;
constexpr size_t kAttrEntries = 1170;
constexpr size_t kPoints = 1194;
constexpr size_t kDisplayText = 1197;
constexpr size_t kDisplayTextWidth = 32;
constexpr size_t kShowProgress = 1229;
constexpr size_t kDenominator = 1230;
constexpr size_t kRecordSize = 1234;
constexpr int kModeWindow = 1;
constexpr int kModeDuration = 2;
}  // namespace title_config

// Byte positions of a record of the host's title level table.
namespace title_level {
constexpr size_t kThreshold = 2;
constexpr size_t kAttrEntries = 6;
constexpr size_t kRecordSize = 30;
}  // namespace title_level

// Message 108 from the server: the head of every subtype. The subtype picks the
// layout of the rest (TitleMessages.cpp, offsets from body byte 0): 1 full_list; 2 the
// worn title set, 3 a title gained, 4 a title lost, each title_change; 5 no worn
// title, no field; 6 owner_records; 7 nothing; 8 progress. Others are ignored.
namespace title_message {
constexpr size_t kResult = 0;   // u16: 0, else the message is ignored
constexpr size_t kSubtype = 2;  // i32: 1 to 8 as above; 3 a new title, which may be held back
}  // namespace title_message

// Whether a title-table record is valid at the server clock's local time.
bool IsTitleValidNow(const void* pRecord, ISync* pSync);
// Whether the server clock's local time lies in [from, to); texts "YYYY-MM-DD HH:MM:SS".
bool IsInTimeWindow(const char* szFrom, const char* szTo, ISync* pSync);
// Server seconds as a calendar time in local standard time.
stDateTime TitleLocalTime(int32_t nSeconds);
// A window text as seconds since 1970, read in local standard time (low 32 bits).
int32_t ParseDateTime(const char* szText);

// The title tab: which titles exist, which the player owns, which one is
// worn, the bonuses they give, the list view, the popups and the effects.
// Messages: 108, handed over by CVelmark (subtype 3 once the script's popup allowance lets
//   it pass, and held here again while the host's popup hold says so): title_message (this
//   header), then by its subtype full_list (1), title_change (2 to 4), owner_records (6) and
//   progress (8), with entries id_entry (TitleMessages.cpp).
class CTitle : public CSingleton<CTitle>
{
public:
    // Item kinds of the list view, as the script knows them.
    enum ItemKind
    {
        kItemWorn = 1,
        kItemOwned = 2,
        kItemNotOwned = 3,
    };

    CTitle() = default;

    // Takes the host's tables and effect manager from the module and builds the catalogue.
    void Init();
    // One frame: a held new title, the level-up effect, the count-up and the progress request.
    void Update(int nElapsedMs)
    {
        if (!m_HeldMessages.empty() || m_hLevelUpEffect != 0 || m_bCountUp)
            StepPending(nElapsedMs);
        StepProgressRequest();
    }
    // A message-108 body, handed over by the module once its popup hold lets it pass; true
    // when it is a new title whose popup went out (UI event 245) or waits for the host's hold.
    bool OnTitleMessage(const BodyReader& body);

    // Adds an owned title; the not-valid flag comes from the title table.
    void AddRecord(stTitleLists& family, int nCategory, int nId, int nGainTime, int nPoints, int nOwnerCount);
    void RemoveRecord(stTitleLists& family, int nCategory, int nId, int nPoints) { family.Remove(nCategory, nId, nPoints); }
    // Lists every listed title of the table by category, judged valid or not now.
    void BuildCatalogue(IDataTable* pTable, stTitleLists& family);

    bool HasCurTitle() const { return m_nCurTitleId != 0; }
    int GetCurTitleId() const { return m_bLoaded ? m_nCurTitleId : 0; }
    const char* GetCurTitleName();
    // The title-table record of an id above 0, or null.
    const void* GetTitleRecord(int nTitleId);
    // The record's texts, each ended within its field; valid until the next call for the same text.
    const char* GetTitleName(int nTitleId);
    const char* GetTitleDesc(int nTitleId);
    int GetOwnedPoints() const { return m_Owned.GetCount(0); }
    bool OwnsTitle(int nTitleId) const { return m_Owned.Contains(0, nTitleId); }
    bool HasOwnerCount(int nTitleId, int nValue) const;
    bool IsTitleListed(int nTitleId);

    // Posts the level list as (5100, 3), then the owned list as (5100, 2); the second result.
    int PostTitleAttributes();
    // The tip text of a title; the owner count chooses its last line. Valid until the next call.
    const char* GetTipText(int nTitleId, int nOwnerCount);

    // The list view of a category, rebuilt from scratch.
    void ShowCategory(int nCategory);
    // Selects, opens or closes an item of the list.
    void ExtendItem(int nIndex, int nTitleId);
    // Arms the count-up animation.
    void StartCountUp(int nStart, int nTarget);
    // Whether the achievement dialog shows its title tab.
    bool IsTitleTabOpen();
    // Offers the script a link text to an owned title (UI event 106).
    void SendTitleLink(int nTitleId);
    // UI event 244 with the owned and listed counts.
    void ShowAchievePoints() { m_Display.ShowAchievePoints(m_Owned, m_Catalogue); }

    // Wear an owned title (request 2) or none (request 5, category and id 0).
    void SetCurTitle(int nCategory, int nTitleId);
    // Request 6: how many players own each title.
    void RequestOwnerRecords();
    // Request 8: the progress counters.
    void RequestProgress();

    // Widget 1221 (title pictures) and 1225 (the new-title popup).
    void OnDrawItem(const stCellDrawCtx& cell);
    // The effects of a risen achievement level.
    void PlayLevelUpEffects();
    // The cached or new picture object of a picture id, or null.
    ITitlePicture* GetPicture(int nPictureId);
    // Destroys every picture; the module's release step.
    void ReleasePictures();

    stTitleLists& Owned() { return m_Owned; }
    stTitleLists& Catalogue() { return m_Catalogue; }
    const stTitleAttrBlock& OwnedAttr() const { return m_OwnedAttr; }
    const stTitleAttrBlock& LevelAttr() const { return m_LevelAttr; }
    CTitleTabDisplay& Display() { return m_Display; }
    int GetLevel() const { return m_nLevel; }
    int GetCurCategory() const { return m_nCurCategory; }
    // The new-title messages the tab holds while the host's popup hold says so.
    const std::vector<std::vector<uint8_t>>& GetHeldMessages() const { return m_HeldMessages; }

private:
    // Message 108 subtype 1: the full title list.
    void OnFullList(const BodyReader& body);
    // Subtypes 2 and 5: the worn title set or removed (id 0).
    void OnCurTitle(int nTitleId);
    // Subtype 3: a title gained; true when the popup went out.
    bool OnNewTitle(const BodyReader& body);
    // Subtype 4: a title lost.
    void OnTitleLost(const BodyReader& body);
    // Subtype 6: how many players own each title.
    void OnOwnerRecords(const BodyReader& body);
    // Subtype 8: progress counters.
    void OnProgress(const BodyReader& body);
    bool IsPopupHolding() const;
    template <size_t N>
    const char* CopyRecordText(int nTitleId, size_t nOffset, char (&szText)[N]);
    void ReleaseHeldMessage();

    // A title's record in the catalogue and both owned lists, where it stands.
    template <class Change>
    void ChangeAllRecords(int nTitleId, Change change);
    // The first non-zero points of the title in catalogue lists 1 to 5.
    int FirstPoints(int nTitleId) const { return m_Catalogue.PointsIn(nTitleId, 0); }
    const void* GetLevelRecord(int nLevel) const;
    void SetNextLevelThreshold(int nLevel);
    void AccumulateLevel(int nLevel, bool bSubtract);
    void AccumulateTitle(int nTitleId, bool bSubtract);
    // UI events 244 and 242, then the three posts of a gain or a loss.
    void AnnounceChange(int nLastEventId, const stTitleAttrBlock::List* pCopies);
    int PostList(int nEventId, const stTitleAttrBlock::List& list, const void* pCopy);
    // Message 108 request nCode, with the title id for request 2.
    void SendRequest(int32_t nCode, int32_t nTitleId = 0, bool bWithId = false);

    int CountRows(int nCategory) const;
    void SetListRows(int nRows);
    void SetItems(int nCategory, int nRows);
    void SetItemImage(int nIndex, const char* szImage);
    // Toggles an item's image between the opened one and the closed one; true when opened.
    bool ToggleItemImage(int nIndex, const char* szOpened, bool (*pIsClosed)(const std::string&), const char* szClosed);
    // The held message, the level-up effect and the count-up, in that order.
    void StepPending(int nElapsedMs);
    void StepCountUp(int nElapsedMs);
    // While the tab is closed the tick is not renewed: the first frame it is open sends at once.
    void StepProgressRequest()
    {
        const uint32_t uNow = platform::GetTickCount();
        if (uNow - m_uLastProgressTick >= kProgressIntervalMs)
            RequestProgressIfTabOpen(uNow);
    }
    void RequestProgressIfTabOpen(uint32_t uNow);
    // Whether the window's property is above 0, read into one record kept for it.
    bool IsVarPositive(IUIWindow& window, int nVarId);
    void EndFinishedLevelUpEffect();
    void DrawTitlePicture(const stCellDrawCtx& cell);

    static constexpr uint32_t kProgressIntervalMs = 30000;

    int m_nCurCategory = 0;
    int m_nExtendTitleId = -1;
    int m_nExtendIndex = -1;
    bool m_bCountUp = false;
    int m_nCountValue = 0;
    int m_nCountTarget = 0;
    int m_nNewestTitleId = -1;
    bool m_bLoaded = false;   // the full title list has arrived
    int m_nLevel = 0;
    int m_nCurTitleId = 0;
    int m_hLevelUpEffect = 0;
    IDataTable* m_pTitleTable = nullptr;
    IDataTable* m_pLevelTable = nullptr;
    IEffectMgr* m_pEffectMgr = nullptr;
    IEffect* m_pLevelUpEffect = nullptr;
    stTitleAttrBlock m_OwnedAttr;
    stTitleAttrBlock m_LevelAttr;
    stTitleLists m_Owned;
    stTitleLists m_Catalogue;
    CTitleTabDisplay m_Display;
    std::map<int, ITitlePicture*> m_Pictures;
    std::vector<std::vector<uint8_t>> m_HeldMessages;
    QueueCap m_HeldMessagesCap;
    // Kept per tab rather than per library, so a new module starts afresh.
    int m_nCountUpMs = 0;
    uint32_t m_uLastProgressTick = 0;
    // The record the tab-open test reads the windows' properties into.
    stUIVar m_ShownVar;
    char m_szTipText[1280] = {};
    // The name and display text handed out last, each ended within its field.
    char m_szTitleName[title_config::kNameWidth + 1] = {};
    char m_szTitleDesc[title_config::kDisplayTextWidth + 1] = {};
    // Each drawing object looks for the profiler itself, once per module.
    stProfilerState m_Profiler;
};

// The title tab's script functions, registered by the module.
int lua_Title_SelectCategory(lua_State* L);
int lua_Title_SetCurTitle(lua_State* L);
int lua_Title_ExtendItem(lua_State* L);
int lua_Achieve_ShowAchievePoints(lua_State* L);
int lua_Title_SetTitleTabParams(lua_State* L);
int lua_Title_GetCurTitleId(lua_State* L);
int lua_Title_RequestOwnerRecords(lua_State* L);
int SC_IsContorlKeyDown(lua_State* L);
int SC_SendTitleRefLink(lua_State* L);
