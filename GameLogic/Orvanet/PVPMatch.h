#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class BodyReader;
class IActor;
class IActorMgr;
class IDevice;
class IDisplay;
class IEffectMgr;
class IGameUI;
class IImage;
class IItemLogic;
class IKernel;
class ILoginMgr;
class INPCSystem;
class IRemindSystem;
class ITeamLogic;
struct stCellDrawCtx;
struct stEvent;

// The rank list as message 49 reply 13 sends it (from body byte 3) and m_RankBlock keeps it; offsets
// from the list's byte 0, those of an entry in the entry.
namespace pvp_rank {
constexpr size_t kListValue = 0;   // i8: handed to the script with the rank event
constexpr size_t kOwnRank = 1;     // u8: the player's rank
constexpr size_t kCount = 2;       // u8: entries, kEntrySize bytes each, at most kMaxRankEntries read
constexpr size_t kOwnWins = 3;     // i16: the player's wins
constexpr size_t kOwnLosses = 5;   // i16: the player's losses
constexpr size_t kOwnMorale = 7;   // i32: the player's morale
constexpr size_t kOwnPoints = 11;  // i32: the player's points
constexpr size_t kOwnScore = 15;   // i32: the player's score
constexpr size_t kEntries = 19;
constexpr size_t kEntrySize = 51;
constexpr size_t kNickname = 8;    // in an entry: char[kNicknameWidth], GBK
constexpr size_t kNicknameWidth = 32;
constexpr size_t kScore = 40;      // in an entry: i32, the score
constexpr size_t kZone = 44;       // in an entry: i8, the zone code
}  // namespace pvp_rank

// The five-against-five PVP battlefield: start and cancel matching, the
// invitation, the team's score settings, the rank list and the two PVP items,
// all over message 49. A member of the core that finds its own host modules;
// its script functions reach it through the pointer its constructor leaves
// and stay registered (under module id 0) after the core is gone.
// Registrations: kLuaFunctions (PVPMatch.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 49, whose event the core hands over whole: pvp_reply (PVPMatchReplies.cpp), by its result
//   and subtype; subtype 12 then fight_result (PVPMatchReplies.cpp), subtype 13 pvp_rank (here).
class CPVPMatch
{
public:
    static constexpr int kWidgetCountdown = 1685;
    static constexpr size_t kRankBlockSize = 10219;
    static constexpr int kMaxRankEntries = 200;
    static constexpr int kScoreEntries = 5;

    CPVPMatch();
    ~CPVPMatch();
    CPVPMatch(const CPVPMatch&) = delete;
    CPVPMatch& operator=(const CPVPMatch&) = delete;

    // The living component, or null once the core is gone.
    static CPVPMatch* Current();

    // Called by the core.
    // Looks up the host modules (stops at the first missing one), makes the
    // countdown image and registers the script functions; true when complete.
    bool Init(IKernel* pKernel);
    // Ends the fight-result mark after five seconds.
    void Update()
    {
        if (m_bResultShown)
            Step();
    }
    // Message 49 replies (result, subtype, data from byte 3); always 0.
    int OnPVPMessage(const stEvent* pEvent);
    // Commands 119 (start matching) and 120 (rank list); 1 for those two.
    int OnCommandEvent(const stEvent* pEvent);
    // Draws the countdown digit of widget 1685 by its cell index.
    void OnDrawCtrl(const stCellDrawCtx* pCell);
    // Gives the countdown image back.
    void Release();

    // What the script functions do; each false when nothing was sent.
    // Message 49 requests: 9 enter the map, 10 the team's scores, 7 cancel, 15 leave.
    bool SendEnterMap(int64_t nGid);
    bool SendTeamScore(const int64_t (&gids)[kScoreEntries], const int (&values)[kScoreEntries]);
    bool SendCancelMatch();
    void SendLeavePWorld();
    // The own standing of the last rank list.
    std::string SelfInfoText() const;
    // An entry of the last rank list; false outside the list.
    bool RankEntryText(int nIndex, std::string& strText) const;
    // Asks to confirm the use of a PVP item (1: lucky pill, 2: double pill).
    void UseSpecialItem(int nKind);

    // A fight result arrived less than five seconds ago.
    bool IsResultShown() const { return m_bResultShown; }

    // Whether the talking NPC serves the player's team; tells the player why not.
    bool CanStartMatch();

private:
    // The frame's work while something runs.
    void Step();
    // Reply handlers by subtype; each reads the whole body.
    struct ReplyRoute
    {
        int nSubtype;
        void (CPVPMatch::*pfnHandle)(const BodyReader& body);
    };
    static const ReplyRoute kReplyRoutes[];

    void OnErrorReply(int nSubtype, int nResult);
    void OnMatchStarted(const BodyReader& body);
    void OnMatchLeft(const BodyReader& body);
    void OnInvited(const BodyReader& body);
    void OnEnterCountdown(const BodyReader& body);
    void OnScoreSet(const BodyReader& body);
    void OnScoreUpdate(const BodyReader& body);
    void OnFightResult(const BodyReader& body);
    void OnRankList(const BodyReader& body);
    void OnResultReset(const BodyReader& body);
    void OnRoundTip(const BodyReader& body);
    void OnTimerReset(const BodyReader& body);
    void PlayScreenEffect(const char* szFile);
    void ShowText(const char* szText) const;

    bool LookUpHostModules(IKernel* pKernel);
    IActor* TalkingNpc() const;
    bool TeamLevelsWithin(int nLowest, int nHighest) const;
    uint32_t DeviceMs() const;

    bool m_bResultShown = false;
    bool m_bRankRequested = false;
    uint32_t m_nResultTick = 0;
    uint8_t m_FightResult[13] = {};
    IGameUI* m_pGameUI = nullptr;
    IKernel* m_pKernel = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    ITeamLogic* m_pTeamLogic = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    INPCSystem* m_pNPCSystem = nullptr;
    uint8_t m_RankBlock[kRankBlockSize] = {};
    IActorMgr* m_pActorMgr = nullptr;
    IItemLogic* m_pItemLogic = nullptr;
    IDevice* m_pDevice = nullptr;
    IImage* m_pCountdownImage = nullptr;  // owned
    IEffectMgr* m_pEffectMgr = nullptr;
    IDisplay* m_pDisplay = nullptr;
};
