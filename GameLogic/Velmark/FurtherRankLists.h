#pragma once
#include <cstdint>
#include <string>
#include "GameLogic/Shared/BodyReader.h"

class CRankingLogic;
class IGameUI;
class IInfoSystem;
class ILoginMgr;

// The ranking lists of the shared channels 49, 50 and 112 and the family
// requests. Replies are picked by their selector bytes; the other users of
// these channels get the rest untouched.
// Messages, each handed over by CVelmark: 49 once its result is 0 and its subtype 13
//   (zone_rank_head, Velmark.cpp): zone_ranks; 50: family_reply, then by group and type
//   family_time_lists (26, 7), family_battle_ranks (28, 8) or family_list (33, 29); 112:
//   activity_reply, then by its category byte activity_time_lists (8), activity_scores (11)
//   or dragon_hall (27); all in FurtherRankLists.cpp, every row beginning with rank_row's
//   GID and name (RankingLogic.h).
class CFurtherRankLists
{
public:
    static constexpr size_t kCheckTextMax = 40;

    explicit CFurtherRankLists(CRankingLogic& owner) : m_Owner(owner) {}

    void Bind(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IInfoSystem* pInfoSystem);
    // The requests that follow a refresh of the main lists: messages 49, 112 and 50.
    void RequestRefreshExtras();
    // Message 49 (zone ranks) from byte 3, once the module let it through.
    void OnZoneRanks(const BodyReader& payload);
    // Message 50: family time lists, battle ranks and the family list; always 0.
    int OnFamilyMessage(const stEvent* pEvent);
    // Message 112: activity time lists, score list, dragon hall; 1 without a UI module or a body.
    int OnActivityReply(const stEvent* pEvent);

    // Message 50, group 7 type 1: join a family; nothing for id 0.
    void JoinFamily(int64_t nFamilyId);
    // Message 50, group 7 type 2. The check text is cut to 40 bytes, never inside a two-byte character.
    void JoinFamilyWithCheck(int64_t nFamilyId, const char* szCheck);
    // Message 50, group 28 type 14: another family's battle record.
    void AskForOtherHistory(int64_t nFamilyId);

private:
    void OnFamilyTimeLists(const BodyReader& payload);
    void OnFamilyBattleRanks(const BodyReader& payload);
    void OnFamilyList(const BodyReader& payload);
    void OnActivityTimeLists(const BodyReader& payload);
    void OnActivityScoreList(const BodyReader& payload);
    void OnDragonHallList(const BodyReader& payload);
    std::string ZoneName(int nZoneId) const;
    // The leading row to the UI and its character to the appearance queue.
    void AnnounceLeader(int nType, int64_t nGid, int nValue, const char* szName);

    CRankingLogic& m_Owner;
    IGameUI* m_pGameUI = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
};
