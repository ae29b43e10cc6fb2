#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Velmark/AppearanceCache.h"
#include "GameLogic/Velmark/FurtherRankLists.h"
#include "GameLogic/Velmark/RankingListView.h"
#include "kernel.h"

class CVelmark;
class IActorMgr;
class IFamily;
class IGameUI;
class IInfoSystem;
class ILoginMgr;
class IRemindSystem;
class IResourceMgr;
struct lua_State;

constexpr size_t kRankNameWidth = 32;

// A rank row of message 157, offsets from the row's start; the rows of messages
// 49, 50 and 112 begin alike with kGid and kName. Family lists are the list
// types of category 3 (GetListCategory): 6 and 11 among the main lists.
namespace rank_row {
constexpr size_t kGid = 0;      // i64: the character; in family lists the family
constexpr size_t kName = 8;     // char[kRankNameWidth]: its name
constexpr size_t kKind = 40;    // u8: a kind code, drawn as its kind name
constexpr size_t kFlag = 41;    // u8: 1 draws the first of two images
constexpr size_t kValue1 = 42;  // i32: the first ranked value
constexpr size_t kValue2 = 46;  // i32: the second value; list type 1 shows it as a duration in seconds
constexpr size_t kExtra = 50;   // i64: a key of the rank texts (rank_texts); in family lists the join state
constexpr size_t kSize = 58;
}  // namespace rank_row

// One ranked row in memory.
struct stRankEntry
{
    int64_t nGid = 0;
    // the row's 32 name bytes, which need not end in a terminator, and one of our own
    char szName[kRankNameWidth + 1] = {};
    uint8_t byKind = 0;
    uint8_t byFlag = 0;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
    int64_t nExtra = 0;       // a key of the rank texts, or a family's join state
    std::string strText;
    uint32_t nExtra2 = 0;
    int16_t nRank = -1;       // -1 until the list is numbered
};

struct stRankList
{
    int nOwnRank = -1;
    std::vector<stRankEntry> entries;
};

// The ranking view: the lists the server sends under their types, the
// player's own row first, the first-place holders and the rank texts.
// Messages: 157, handed over by CVelmark: rank_reply, then by its subtype rank_block (1)
//   or rank_texts (2) (RankingLogic.cpp), with rows rank_row (this header); 32 kind 27,
//   handed over by CVelmark: text_command (RankingLogic.cpp). Its parts read the rest:
//   163 CAppearanceCache, and 49, 50 and 112 CFurtherRankLists.
class CRankingLogic : public CSingleton<CRankingLogic>
{
public:
    static constexpr size_t kRankBlockSize = 14921;
    static constexpr int kMainLists = 11;

    CRankingLogic();

    // Binds the host modules, clears the lists and asks for the rank texts.
    void Init(CVelmark& module);
    // Message 157: the list block or the rank texts.
    int OnRankList(const stEvent* pEvent);
    // Message 32 with 27 at byte 0: first-place news (commands 24301, 24302).
    int OnTextCommand(const stEvent* pEvent);
    // Asks for every list at most once per second.
    void RequestRefresh();
    // The script's refresh: mode 1 always, -1 never, others while the lists look stale.
    void RequestRefresh(int nMode);
    // Numbers a list, finds the player's row and puts it first; tells the UI.
    void FinishRankList(uint8_t byType, int nOwnRank);
    // One piece per main list the character leads, in list order.
    std::string GetRankText(int64_t nGid) const;
    // The appearance records of ranked characters and the selected figure.
    void QueueAppearance(int64_t nGid) { m_AppearanceCache.Queue(nGid); }
    void SendAppearanceRequest() { m_AppearanceCache.SendRequest(); }
    int OnAppearanceReply(const stEvent* pEvent) { return m_AppearanceCache.OnReply(pEvent); }
    void PurgeAppearanceCache() { m_AppearanceCache.Purge(); }
    int DrawCustomBuffer(IUIWindow* pWindow, const stCustomBufferItem* pItem)
    {
        return m_AppearanceCache.DrawCustomBuffer(pWindow, pItem);
    }
    const CAppearanceCache& GetAppearanceCache() const { return m_AppearanceCache; }
    // The lists of messages 49, 50 and 112 and the family requests.
    CFurtherRankLists& GetFurtherLists() { return m_FurtherLists; }
    // The list of a type with its rows removed, made when absent.
    stRankList& EmptyList(int nType);
    // Kind 17 for widgets 1500 and 1501.
    int OnDrawItem(const stCellDrawCtx& cell, IUIWindow* pWindow) { return m_ListView.OnDrawItem(cell, pWindow); }
    CRankingListView& GetListView() { return m_ListView; }

    // The list type the UI shows; one for the whole library.
    static int GetCurListType();
    static void SetCurListType(int nType);
    // The list type and the refresh throttle as at load.
    static void ResetLoadState();

    // The list of a type; an unknown type reads as an empty list.
    const stRankList& GetList(int nType) { return m_RankLists[nType]; }
    // The list of a type, or null; nothing is made.
    const stRankList* FindList(int nType) const;
    const std::vector<stRankEntry>& GetNearList() const { return m_NearList; }
    const std::map<int64_t, std::string>& GetRankTexts() const { return m_RankTexts; }
    bool NeedsRefresh() const { return m_bNeedRefresh; }
    IGameUI* GetGameUI() const { return m_pGameUI; }

private:
    void ClearLists();
    void OnRankLists(const BodyReader& block);
    void OnRankTexts(const BodyReader& texts);
    void AnnounceZoneRows(const BodyReader& block);
    void RebuildNearList(const BodyReader& block);
    void AnnounceLeadersOfList2(const BodyReader& block);
    void ReadMainList(const BodyReader& block, int nRecord);
    void AnnounceRow(int nType, int nPos, const stRankEntry& row, const char* szThirdText);
    int64_t OwnKey(uint8_t byType) const;
    // Message 157 request: subtype 1 the list block, 2 the rank texts.
    void SendListRequest(int32_t nSubtype);
    void OnFirstPlaceNews(const std::string& strText);
    void OnFirstPlaceLost(const std::string& strText);
    template <class... Args>
    void Print(const char* szFormat, Args... args) const;

    IGameUI* m_pGameUI = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IResourceMgr* m_pResourceMgr = nullptr;
    IFamily* m_pFamily = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;

    std::array<uint8_t, kRankBlockSize> m_RankBlock{};
    std::map<int, stRankList> m_RankLists;
    std::vector<stRankEntry> m_NearList;
    std::map<int64_t, std::string> m_RankTexts;
    int64_t m_TopGids[kMainLists] = {};
    CAppearanceCache m_AppearanceCache;
    CFurtherRankLists m_FurtherLists{*this};
    CRankingListView m_ListView{*this};
    bool m_bNeedRefresh = false;
};

// The tab a list type is shown under; 3 marks the family lists.
int GetListCategory(int nType);

int lua_Ranking_SetCurListType(lua_State* L);
int lua_Ranking_GetListInfo(lua_State* L);
int lua_Ranking_GetSelfRankText(lua_State* L);
int lua_Ranking_RequestRefresh(lua_State* L);
int lua_GetRankSelNameAndGid(lua_State* L);
int lua_Ranking_GetNearTabInfo(lua_State* L);
int lua_JoinFamily(lua_State* L);
int lua_JoinFamilyWithCheck(lua_State* L);
int lua_AskForOtherHistoryByGid(lua_State* L);
int lua_GetFirstRankTab(lua_State* L);
