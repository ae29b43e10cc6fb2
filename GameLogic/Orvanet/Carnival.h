#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "kernel.h"

class BodyReader;
class COrvanet;
class IDisplay;
class IFileStream;
class IFileSystem;
class IGameUI;
class IImage;
class IInfoSystem;
class IItemObject;
class ILoginMgr;
class IRemindSystem;
class IUIWindow;
class Request;
struct lua_State;
struct stCellDrawCtx;
struct stCustomBufferItem;
struct stMsgBoxAnswerCtx;
struct stNumberInputCtx;
struct stSlotTipCtx;
namespace platform {
class NamedMutex;
}

// The points carnival. Its dice duel (activity 123): two players throw six
// dice a round over three rounds for a stake; the server decides every throw
// and the component asks, animates and reports. Around it: a shop paid in
// carnival points, the recharge ranking, and a ticker of the recent wins
// that every client process on the machine shares through one file. A
// member of the core; the script functions the core registers reach it
// through the singleton.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 category 4, activity 123: activity_msg (MessageRoute.h), then pk_reply (Carnival.cpp)
//   and by its operation byte dice_record, points_payload, state_payload (CarnivalDuel.cpp) and
//   the head kPKGid..kPKType (here); 112 category 17: activity_msg, then rank_reply
//   (CarnivalShop.cpp); 32 kind 27, every tip: system_tip (OrvanetMessages.cpp) hands over the
//   record, system_tip_record (MessageRoute.h); the words of tip kTipWin's text are read by AddWin
//   (CarnivalWins.cpp).
class CCarnival : public CSingleton<CCarnival>
{
public:
    static constexpr int kActivityId = 123;
    // Custom controls of the two rows of dice.
    static constexpr int kControlOpponentDice = 111;
    static constexpr int kControlOwnDice = 112;
    // Message 112 category of the recharge ranking.
    static constexpr int kCategoryRanking = 17;
    // Owner-drawn widgets: the recent-wins ticker, the shop, the player's
    // picture and the ranking rows.
    static constexpr int kWidgetTicker = 1580;
    static constexpr int kWidgetShop = 1581;
    static constexpr int kWidgetPicture = 1582;
    static constexpr int kWidgetRanking = 1684;
    // The box that confirms a purchase.
    static constexpr int kBoxBuy = 56;
    // The system tip that announces a win.
    static constexpr int kTipWin = 31644;

    CCarnival();
    ~CCarnival();

    // Called by the core.
    // Takes the host modules and makes the dice images.
    // Takes the host modules, loads the recent wins, makes the dice images, reads the shop.
    void Init();
    // The reveal, dice-request and hold countdowns.
    void Update(int nElapsedMs)
    {
        if (m_nRevealMs > 0 || m_nDiceRequestMs > 0 || m_nHoldMs >= 1)
            Step(nElapsedMs);
    }
    // Merges the recent wins into the shared file; gives the shop's items back.
    void Release();
    // Message 112 replies of activity 123 and of category 17 (the ranking).
    void OnActivityMsg(const BodyReader& body);
    // Draws the opponent's (111) or the player's (112) row of dice.
    void OnDrawCtrl(const stCustomBufferItem* pItem, IUIWindow* pWindow);
    // Draws the ticker, a shop item, the player's picture or a ranking row.
    void OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow* pWindow);
    // The tip of a shop item (widget 1581); 1 when it wrote one.
    int GetSlotTip(stSlotTipCtx* pTip);
    // A count entered for a shop item; 1 when it asked to confirm the purchase.
    int OnNumberInput(const stNumberInputCtx* pInput);
    // The confirmed purchase (box 56); 1 when it bought.
    int OnMsgBoxOk(const stMsgBoxAnswerCtx* pAnswer);
    // A system tip (int id, 2 bytes, text); a win announcement joins the recent wins.
    void OnSystemTip(const BodyReader& tip);

    // Script functions; the core registers them among its own.
    static int lua_BuyRechargeShopItem(lua_State* L);
    static int lua_ChosePKType(lua_State* L);
    static int lua_CarnivalInviteReply(lua_State* L);
    static int lua_CarnivalCheat(lua_State* L);
    static int lua_RefreshPointsInfo(lua_State* L);
    static int lua_PKAgain(lua_State* L);
    static int lua_GetLingLi(lua_State* L);

    // Library-wide state (the pick gate, the player's GID) back to a fresh load.
    static void ResetLoadState();

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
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
    // The opponent's head: the payload of replies 8 and 10 (from body byte
    // pk_reply::kPayload), kept in m_PKHead whole from 10, only its GID from 8.
    static constexpr size_t kPKGid = 0;    // i64: op 10 the opponent's GID, op 8 the inviter's
    static constexpr size_t kPKName = 8;   // char[kPKNameWidth]: op 10 the opponent's name, op 8 the inviter's
    static constexpr size_t kPKNameWidth = 32;
    static constexpr size_t kPKType = 40;  // i8: the PK type, 1 to 4; any other has stake 0
    static constexpr size_t kPKHeadSize = 41;
    static constexpr size_t kRankBlockSize = 19006;
    static constexpr size_t kMaxWins = 30;

    struct stRechargeShopItem
    {
        int nItemId;
        int nPrice;           // points a piece
        IItemObject* pItem;   // for the icon and the tip; null until needed
    };
    // A recent win: the 80 bytes of a record of the shared file.
    struct stRechargeWin
    {
        char szWinner[32] = {};
        char szLoser[32] = {};
        int32_t nCoupons = 0;
        uint8_t padding[4] = {};  // kept as read: the file is other processes' too
        int64_t nTime = 0;        // server seconds x 1000, modulo 2^32
    };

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
    void SendQuery();
    void WriteHead(Request& req, int nOp) const;
    void FinishRequest(Request& req, const char* szTrace) const;

    // The dice.
    void SetDie(stCarnivalDie& die, int nFace, int nState, bool bWithEffect);
    void SetDice(int nIndex, int nRow, int nFace, int nState, bool bWithEffect);
    void StepDie(stCarnivalDie& die, uint32_t uNow) const;
    void DrawDie(stCarnivalDie& die, int nCx, int nCy);
    int EffectFrameCount() const;

    // The shop.
    void LoadShopItems();
    void RefreshShopItems();
    void ReleaseShopItems();
    void BuyFromScript(int nIndex, bool bAsk);
    bool ShowBuyConfirm(int nIndex, int nCount);
    bool BuyShopItem(int nIndex, int nCount);

    // Owner-drawn widgets.
    using DrawHandler = void (CCarnival::*)(const stCellDrawCtx& cell);
    struct DrawRoute
    {
        int nWidgetId;
        DrawHandler pfn;
    };
    static const DrawRoute kDrawRoutes[];
    void DrawShopItem(const stCellDrawCtx& cell);
    void DrawRankRow(const stCellDrawCtx& cell);
    void DrawOwnPicture(const stCellDrawCtx& cell);
    void DrawTicker(const stCellDrawCtx& cell);
    void DrawWinLine(int nX, int nY, int nWidth, int nIndex, uint32_t uAlpha);
    static uint32_t TickerAlpha(int nLine, int nScroll);

    void OnRankingMsg(const BodyReader& body);

    // The recent wins.
    void StartWins();
    void AddWin(const std::string& strText);
    void TrimWins();
    bool ReadWins(IFileStream* pStream);
    bool LoadWins();
    bool SaveWins();
    static void ResetTickerClock();

    static int64_t GetOwnGid();
    static int StakeOf(int nType);
    void Trace(const char* szFormat, ...) const;
    void ShowTextTip(const char* szText) const;
    int OpponentType() const { return static_cast<int8_t>(m_PKHead[kPKType]); }
    // The opponent's name, read within its 32 bytes.
    void OpponentName(char (&szName)[33]) const;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IRemindSystem* m_pRemindSystem = nullptr;
    IInfoSystem* m_pInfoSystem = nullptr;
    IFileSystem* m_pFileSystem = nullptr;
    IImage* m_DieImages[6] = {};
    IImage* m_pLandingEffect = nullptr;
    // Row 0 (0-5) the opponent's throw, row 1 (6-11) the player's own.
    stCarnivalDie m_Dice[12];
    stRechargeShopItem m_Shop[2] = {};

    // The current duel.
    uint8_t m_PKHead[kPKHeadSize] = {};  // opponent GID, name, PK type, as the server sent them
    int m_nCurRound = -1;       // round of the last throw processed
    uint8_t m_Rounds[3][kDiceSize] = {};  // the player's own throw per round
    uint8_t m_LatestThrow[kThrowTailSize] = {};  // the player's latest processed throw from its GID on
    int m_nPoints = 0;
    int m_nCoupons = 0;
    int m_nHoldMs = 0;
    uint8_t m_Won[3] = {};
    int m_nRevealMs = 0;
    int m_nDiceRequestMs = 0;

    uint8_t m_RankBlock[kRankBlockSize] = {};  // the last ranking, as the server sent it
    std::vector<stRechargeWin> m_Wins;         // oldest first
    std::unique_ptr<platform::NamedMutex> m_pWinsMutex;
};
