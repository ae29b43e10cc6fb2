#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BodyReader;
class COrvanet;
class IDataTable;
class IEffect;
class IFamilyData;
class IGameUI;
class IImage;
class IItemContainer;
class IItemObject;
struct stCellDrawCtx;

// The family battle: a timed contest between two families. The officer's
// member list and invitations, entering, the history, the rank list, the
// settlement with its victory effect, the point award and the battle notices.
// A member of the core, reached through it by the script functions.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 50 with a zero result on channel 28: family_battle_msg (OrvanetMessages.cpp), then by its
//   type byte (kFamilyBattleRoutes there; the core shows types 1 and 13 itself): 3 the list head
//   kRowCountOffset and kRowListOffset (here), then role_row (FamilyBattleRoles.cpp); 4 invitation
//   (FamilyBattle.cpp); 8 the list head, then rank_row; 11 history_info, 12 history_list and
//   14 other_history, each holding battle_record (FamilyBattleHistory.cpp); 9 settlement,
//   settlement_side, settlement_fighter; 15 battle_notice (FamilyBattleSettlement.cpp);
//   41 carrying query id 4004: point_award_msg (OrvanetMessages.cpp), then point_award
//   (FamilyBattleSettlement.cpp).
class CFamilyBattle
{
public:
    // The owner-drawn controls.
    static constexpr int kWidgetRanks = 1053;
    static constexpr int kWidgetFightersA = 1551;
    static constexpr int kWidgetFightersB = 1552;
    static constexpr int kWidgetVictoryEffect = 1651;

    static constexpr size_t kNameSize = 36;
    static constexpr size_t kFamilyNameSize = 32;

    // A listed member, read from its 142-byte row.
    struct stRole
    {
        int64_t nRoleId = 0;
        int nMapGroup = 0;
        char szName[kNameSize + 1] = {};
        int nValue = 0;    // signed 16-bit
        int nKind = 0;     // signed 8-bit
        int nNumber = 0;
    };
    // A fighter of a settlement side, read from its 44-byte row.
    struct stFighter
    {
        char szName[kFamilyNameSize + 1] = {};
        int nFirst = 0;
        int nSecond = 0;
        int nThird = 0;    // the sort key
        int nFourth = 0;
    };
    // A family of the rank list, read from its 48-byte row.
    struct stRank
    {
        int64_t nFamilyId = 0;
        char szName[kFamilyNameSize + 1] = {};
        int nScore = 0;
    };

    // The sort directions live for the whole load of the library, as at load
    // (for tests, which load it once for many core objects).
    static void ResetSortDirections();

    CFamilyBattle();
    ~CFamilyBattle();
    CFamilyBattle(const CFamilyBattle&) = delete;
    CFamilyBattle& operator=(const CFamilyBattle&) = delete;

    // Called by the core.
    // Takes the UI and the battle-date table, forgets the last history and award.
    void Init();
    // Ends the victory effect once it has played long enough.
    void Update(int nElapsedMs)
    {
        if (m_nEffectHandle != -1)
            Step(nElapsedMs);
    }
    // Empties the award container and ends the victory effect.
    void Release();
    // Host event (3500, 6): the activity's introduction while on the battle map.
    void OnShowIntro();
    // Host event (4900, 5): forgets the history list, its version included.
    void ClearHistoryBlock();
    // Message 41 answering the award query; 1 when taken, 0 when none was asked for.
    int OnPointAward(const BodyReader& body);
    // Message 50 replies by type; each gets the payload after the type byte.
    void OnRoleList(const BodyReader& payload);       // 3
    void OnInvitation(const BodyReader& payload);     // 4
    void OnRankList(const BodyReader& payload);       // 8
    void OnSettlement(const BodyReader& payload);     // 9
    void OnHistoryInfo(const BodyReader& payload);    // 11
    void OnHistoryList(const BodyReader& payload);    // 12
    void OnOtherHistory(const BodyReader& payload);   // 14
    void OnBattleNotice(const BodyReader& payload);   // 15
    // Draws a row of the rank list or of a settlement side, or keeps the
    // victory effect in the middle of the screen.
    void OnDrawDialog(const stCellDrawCtx* pCell);

    // What the script functions do.
    void SetListChose(int nIndex);
    void SetFilter(int nFlag);
    void InitFilter();
    void SendInvite();
    void ClearInvite();
    void SortInviteList(int nOrder);
    void RefreshRoleList();
    void EnterFamilyBattle();
    void AskForRankList();
    void AskForHistoryList();
    void ShowHistoryList();
    void AskForHistoryInfo();
    void ShowPointAward();
    void ShowDifficult(int nValue);
    void AskForOtherHistory(int nIndex);
    void ResetVer();

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    static constexpr int kMaxInvited = 30;
    static constexpr size_t kHistorySize = 4652;
    static constexpr size_t kAwardSize = 51864;
    // A battle-date record of table 69: two keys, month and day.
    static constexpr size_t kConfigRecordSize = 6;

    // The invitation being built: the role ids in the order chosen.
    struct stInvite
    {
        int nCount = 0;
        int64_t ids[kMaxInvited] = {};
    };

    // Host objects, through the core.
    static COrvanet& Core();
    IFamilyData* GetFamilyData();
    int64_t GetOwnFamilyId();
    int GetFamilyValue();
    // The battle map: by map id (group 4003), or by map group (28; 0 is the player's own).
    static bool IsBattleMap(int nValue, bool bMapId);
    static IItemContainer* AwardContainer();
    // A list payload (replies 3 and 8), from its byte 0: an i16 row count (none when not above 0),
    // then its rows; the rows wholly received.
    static constexpr size_t kRowCountOffset = 0;
    static constexpr size_t kRowListOffset = 2;
    static size_t ReceivedRows(const BodyReader& payload, size_t nRowSize);

    // Message 50, sub-channel 28: a request of a type that carries nothing more.
    void SendTyped(int nType);

    // The member list.
    void BuildRoleLists(const BodyReader& payload);
    void RefreshView();
    const std::vector<stRole>& ShownRoles() const { return m_bOutsideOnly ? m_OutsideRoles : m_AllRoles; }
    void SortByPresenceThenKind(bool bAscending);

    // History and ranks.
    struct stRecordTail;
    stRecordTail ReadRecordTail(const BodyReader& record) const;
    bool FindBattleDate(int& nMonth, int& nDay, int nKeyA, int nKeyB) const;
    void FireRecordWithFlag(int nEventId, const BodyReader& record) const;
    void FireHistoryItem(int nIndex, const BodyReader& record) const;
    void ClearHistoryPanels() const;

    // Settlement, award and drawing.
    bool SplitFighters(const BodyReader& side, std::vector<stFighter>& list, stFighter& own) const;
    void StartVictoryEffect();
    void RemoveVictoryEffect();
    void PlaceAwardItems();
    void DrawFighterRow(const stCellDrawCtx& cell, const std::vector<stFighter>& fighters, int nKingRow);
    void DrawRankRow(const stCellDrawCtx& cell) const;
    void CenterVictoryEffect() const;

    IGameUI* m_pGameUI = nullptr;
    IFamilyData* m_pFamilyData = nullptr;
    IImage* m_pKingIcon = nullptr;
    bool m_bOutsideOnly = false;
    int m_nInBattleCount = 0;
    std::vector<stRole> m_AllRoles;
    std::vector<stRole> m_OutsideRoles;
    std::unique_ptr<stInvite> m_pInvite;  // from InitFilter to ClearInvite
    std::vector<stFighter> m_FightersA;
    std::vector<stFighter> m_FightersB;
    int m_nKingRowA = 0;
    int m_nKingRowB = 0;
    std::vector<stRank> m_RankList;
    // The invitation received last; used once by EnterFamilyBattle.
    int m_nInviteValue = 0;
    int64_t m_llInviteId = 0;
    uint8_t m_byInviteFlag = 0;
    IDataTable* m_pConfigTable = nullptr;
    // The last history list as received; byte 0 is its version (0: none).
    uint8_t m_History[kHistorySize] = {};
    bool m_bAwardRequested = false;
    // The last award block as received.
    uint8_t m_Award[kAwardSize] = {};
    std::vector<IItemObject*> m_AwardItems;
    IEffect* m_pSettleEffect = nullptr;
    int m_nEffectHandle = -1;
    int m_nEffectTime = 0;
};
