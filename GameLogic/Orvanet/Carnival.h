#pragma once
#include <cstddef>
#include <cstdint>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IDisplay;
class IGameUI;
class IImage;
class IInfoSystem;
class ILoginMgr;
class IRemindSystem;
class IUIWindow;
class Request;
struct lua_State;
struct stCustomBufferItem;

// The points-carnival dice duel (activity 123): two players throw six dice
// a round over three rounds for a stake; the server decides every throw and
// the component asks, animates and reports. A member of the core; the
// script functions the core registers reach it through the singleton.
class CCarnival : public CSingleton<CCarnival>
{
public:
    static constexpr int kActivityId = 123;
    // Custom controls of the two rows of dice.
    static constexpr int kControlOpponentDice = 111;
    static constexpr int kControlOwnDice = 112;

    CCarnival();
    ~CCarnival() = default;

    // Called by the core.
    // Takes the host modules and makes the dice images.
    void Init();
    // The reveal, dice-request and hold countdowns.
    void Update(int nElapsedMs);
    void Release();
    // Message 112 replies of activity 123.
    void OnActivityMsg(const BodyReader& body);
    // Draws the opponent's (111) or the player's (112) row of dice.
    void OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow);

    // Script functions; the core registers them among its own.
    static int lua_ChosePKType(lua_State* L);
    static int lua_CarnivalInviteReply(lua_State* L);
    static int lua_CarnivalCheat(lua_State* L);
    static int lua_RefreshPointsInfo(lua_State* L);
    static int lua_PKAgain(lua_State* L);
    static int lua_GetLingLi(lua_State* L);

    // Library-wide state (the pick gate, the player's GID) back to a fresh load.
    static void ResetLoadState();

private:
    // One die of a row: what it shows and where its animation stands.
    struct stCarnivalDie
    {
        int nState = 0;       // kDieHidden ... kDieLanded
        int nFace = 1;        // 1 to 6
        int nFrame = 0;       // frame of the die image, 0 to 12
        int nEffectLeft = 0;  // landing-effect frames still to show
        uint32_t uTick = 0;
        uint32_t uEffectTick = 0;
    };
    static constexpr size_t kDiceSize = 49;        // the server's record of one throw
    static constexpr size_t kThrowTailSize = 47;   // that record from its GID on

    // The replies, by operation.
    using OpHandler = void (CCarnival::*)(const BodyReader& payload);
    struct OpRoute
    {
        int nOp;
        OpHandler pfn;
    };
    static const OpRoute kOpRoutes[];
    void OnJoined(const BodyReader& payload);
    void OnDiceReply(const BodyReader& payload);
    void OnCheatReply(const BodyReader& payload);
    void OnPointsReply(const BodyReader& payload);
    void OnInvitation(const BodyReader& payload);
    void OnPKInfo(const BodyReader& payload);
    void OnFinalResult(const BodyReader& payload);
    void OnStateNotice(const BodyReader& payload);
    void OnSpiritPower(const BodyReader& payload);
    void OnIgnoredOp(const BodyReader& payload);

    void OnDiceData(const uint8_t (&dice)[kDiceSize], bool bHoldAllowed);
    void ProcessOwnThrow(const uint8_t (&dice)[kDiceSize]);
    void ShowOpponentThrow(const uint8_t (&dice)[kDiceSize]);
    void OnCheatData(const uint8_t (&tail)[kThrowTailSize]);
    void StorePoints(int nPoints, int nCoupons);
    void RevealOwnDice();

    // Requests; each writes only its own bytes of the send buffer.
    void SendJoin(int nType, int64_t nGid);
    void SendExchangeCoupons(int nCount);
    void SendInviteReply(bool bAccept);
    void SendRematch(int nType, int64_t nGid, bool bFlag);
    void SendPlainOp(int nOp, const char* szName);
    void WriteHead(Request& req, int nOp) const;
    void FinishRequest(Request& req, const char* szTrace) const;

    // The dice.
    void SetDie(stCarnivalDie& die, int nFace, int nState, bool bWithEffect);
    void SetDice(int nIndex, int nRow, int nFace, int nState, bool bWithEffect);
    void StepDie(stCarnivalDie& die, uint32_t uNow) const;
    void DrawDie(stCarnivalDie& die, int nCx, int nCy);
    int EffectFrameCount() const;

    static COrvanet* Core();
    static int64_t GetOwnGid();
    static int StakeOf(int nType);
    void Trace(const char* szFormat, ...) const;
    void ShowTextTip(const char* szText) const;
    int OpponentType() const { return static_cast<int8_t>(m_PKHead[40]); }
    // The opponent's name, read within its 32 bytes.
    void OpponentName(char (&szName)[33]) const;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IImage* m_DieImages[6] = {};
    IImage* m_pLandingEffect = nullptr;
    // Row 0 (0-5) the opponent's throw, row 1 (6-11) the player's own.
    stCarnivalDie m_Dice[12];

    // The current duel.
    uint8_t m_PKHead[41] = {};  // opponent GID, name[32], PK type, as the server sent them
    int m_nCurRound = -1;       // round of the last throw processed
    uint8_t m_Rounds[3][kDiceSize] = {};  // the player's own throw per round
    uint8_t m_LatestThrow[kThrowTailSize] = {};  // the player's latest processed throw from its GID on
    int m_nPoints = 0;
    int m_nCoupons = 0;
    int m_nHoldMs = 0;
    uint8_t m_Won[3] = {};
    int m_nRevealMs = 0;
    int m_nDiceRequestMs = 0;
};
