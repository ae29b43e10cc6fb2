#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>
#include "GameLogic/Shared/QueueCap.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "kernel.h"

class BodyReader;
class IActor;
class IActorMgr;
class IDisplay;
class IGameUI;
class IImage;
class IInfoSystem;
class IRemindSystem;
class IResourceMgr;
class ISync;
class IUIWindow;
class IVelmark;
struct lua_State;
struct stCellDrawCtx;
struct stCustomBufferItem;
struct stEvent;

// Message 43 type 21: the WuZi battle starts. Offsets in the body; bytes 303
// and 304 are not read.
namespace wuzi_start {
constexpr size_t kTiles = 3;          // the board's 36 tiles, kTileSize bytes each
constexpr size_t kTileSize = 8;
constexpr size_t kTileX = 0;          // i32, in a tile: x
constexpr size_t kTileY = 4;          // i32, in a tile: y
constexpr size_t kSecondCamp = 291;   // i32: the second side's camp
constexpr size_t kFirstCamp = 295;    // i32: the first side's camp
constexpr size_t kThirdCamp = 299;    // i32: the third side's camp
constexpr size_t kScore = 305;        // i32: score
constexpr size_t kSecondsLeft = 309;  // i32: seconds of the battle left when the server sent it
constexpr size_t kSentAt = 313;       // i32: server seconds (ISync clock) when it was sent
constexpr size_t kP = 317;            // i8: p, shown by UI event 228
constexpr size_t kQ = 318;            // i8: q, shown by UI event 228; 2 a fourth side exists
constexpr size_t kFourthCamp = 319;   // i32: the fourth side's camp, read only when kQ is 2
}  // namespace wuzi_start

// The personal-world activities that have no member component of their own:
// the WuZi board battle, the sky battlefield and the PVP sofa rooms, three
// ranking boards, the festival messages and the multi-dragon timer, the
// per-map experience counters and the tower and Diyan reports. The core
// creates it at init after the evaluation screen, deletes it at release and
// hands it every activity reply no member claims; script functions reach it
// through the singleton or through the core.
// Registrations: rows of kLuaFunctions (OrvanetLua.cpp) and of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 112 of every category no member owns (the core's router, OrvanetMessages.cpp):
//   activity_msg (MessageRoute.h), a failure shown as its tip (a category-20 failure also reads
//   role_text), else by the category through kReplyRoutes (PWorldActivity.cpp): 6 nothing more;
//   7 old_friends, 8 shenlong_board, 10 vega_board, 27 dragon_msg (PWorldActivityBoards.cpp);
//   11 by kSubType 1 sky_enter, 2 and 4 sky_team_report, 3 sky_round_first, 5 sky_rank,
//   6 sky_round_last, 7 nothing more; 25 by kSubType 1 sofa_rooms, 2 sofa_current_room
//   (PWorldActivitySky.cpp); 20 role_text (PWorldActivity.cpp).
//   43 types 14, 16, 21, 24, 25, 26 (the core's IsActivityObjectType, OrvanetPWorld.cpp): pworld_msg
//   (MessageRoute.h), a failure named at kFailedName, else by kType 14 nothing more, 21 wuzi_start
//   (this header), 16 wuzi_state (PWorldActivityWuZi.cpp), 24 diyan_base, 25 diyan_data,
//   26 shenlong_gain (PWorldActivityMessages.cpp).
//   Read by the core, which hands on values: 43 results 31309 and 31553 and type 17 (report_data,
//   OrvanetPWorld.cpp); 16 (kCellActorId, OrvanetEvents.cpp); 160 type 2 (customized_reply,
//   OrvanetMessages.cpp). 19 reaches it and nothing is read.
class CPWorldActivity : public CSingleton<CPWorldActivity>
{
public:
    static constexpr size_t kPWorldBodySize = 2060;
    static constexpr int kSerialIdle = -999999;
    static constexpr int kImageCount = 11;

    CPWorldActivity(IGameUI* pGameUI, IActorMgr* pActorMgr, ISync* pSync, IResourceMgr* pResourceMgr,
                    IDisplay* pDisplay, IRemindSystem* pRemindSystem, IInfoSystem* pInfoSystem, IVelmark* pVelmark);
    virtual ~CPWorldActivity();
    CPWorldActivity(const CPWorldActivity&) = delete;
    CPWorldActivity& operator=(const CPWorldActivity&) = delete;

    // Clears the state every object shares (accumulators, score, last shown counts).
    static void ResetFileState();

    // Called by the core.
    // Message 112 replies of every category no member component owns.
    void OnActivityMsg(const BodyReader& body);
    // Message 43 of types 14, 16, 21, 24, 25 and 26: handled now, or queued
    // until the UI is in the state that shows them.
    void OnPWorldMsg(const stEvent* pEvent);
    // Message 43 type 17: the tower report's experience (0: this map group's) and value.
    void SetReportData(int64_t nValue, int nData);
    // Result 31553 of message 43: opens the Diyan report (UI event 467).
    void OpenDiYanReport();
    // Result 31309 of message 43: the WuZi battle ended (UI event 231).
    void OnActivity1End();
    void OnEnterMap(const stEvent* pEvent);
    void OnLeaveMap(const stEvent* pEvent);
    // The player gained experience (host event (2600, 1144)).
    void OnRoleXP(int64_t nAmount);
    // Host event (2600, 1142) on an actor: its board cell gets the state mark.
    void OnActorEvent1142(int nActorId);
    // Message 16: an actor came into view; it may occupy a board cell.
    void OnActorEnterCell(int nActorId);
    // Message 19 carries nothing for the activities here.
    void OnServerMsg19(const stEvent*) {}
    // Host event (3900, 3) with 31593: the progress bar (UI event 602).
    void OnProgressEvent(const stEvent* pEvent);
    // Host event (4300, 5): the key's table-30 id goes to the server with the value.
    void OnPWorldKeyEvent(int nKey, int nValue);
    // Message 160 type 2: a festival message from another player.
    void OnFestivalMessage(int nId, int nValue, const char* szSender);
    // The drawings' frame counters first, then the WuZi battle (gauges,
    // waiting messages, board, timer line, serials), the Diyan serial, the
    // tower report.
    void Update(int nElapsedMs)
    {
        if (++m_nFrameCounter1 > kFrameCounterWrap)
            m_nFrameCounter1 = 0;
        if (++m_nFrameCounter2 > kFrameCounterWrap)
            m_nFrameCounter2 = 0;
        UpdateGauges(nElapsedMs);
        if (!m_PWorldQueue.empty())
            DrainQueue(nElapsedMs);
        if (m_bWuZiActive)
            UpdateWuZiBattle(nElapsedMs);
        if (m_bDiyanActive)
            TickSerial(m_SerialA, 375, nElapsedMs);
        if (m_bReportPending)
            UpdateTowerReport();
    }
    // Owner-drawn cells of the ranking boards and the festival lists.
    void OnDrawItem(stCellDrawCtx* pCell, IUIWindow* pWindow);
    // Custom controls 71 (sketch map), 78 and 91 (serials), 92 and 93 (gauges).
    void OnCustomControl(stCustomBufferItem* pItem, IUIWindow* pWindow);

    // The values behind the core's script functions.
    // Run experience, score and the points (score / 10 + value E / 10).
    void GetGainA(int64_t& nExperience, int (&values)[2]) const;
    // Report experience, report value (0 when negative) and the run time as hours, minutes, seconds.
    void GetGainB(int64_t& nExperience, int (&values)[4]) const;
    // This map group's experience and the two Diyan values.
    void GetDiyanReport(int64_t& nExperience, int (&values)[2]) const;
    // Number of rose message texts; 0 without the data tables.
    int GetMessageNum() const;
    // Shows the newest waiting festival message, or ends the showing.
    void EndReceiveMessage();
    // Each pushes its results; the number of results.
    int GetSkyRankText(lua_State* L);
    int GetCurCamp(lua_State* L);
    int GetCurMapTimeStamp(lua_State* L);

    // Lua functions reached through the singleton.
    int SelectRoomOwner(lua_State* L);
    int UpdateStageInfo(lua_State* L);
    int GetSofaRoomInfo(lua_State* L);
    int RequestEnterRoom(lua_State* L);
    int RequestSofaRooms(lua_State* L);
    int GetMultiDragonInfo(lua_State* L);

    // For tests: the state the drawing reads.
    bool IsWuZiActive() const { return m_bWuZiActive; }
    float GetScaleX() const { return m_ScaleX.AsFloat(); }
    float GetScaleY() const { return m_ScaleY.AsFloat(); }
    // The cell of a map tile; null when the tile is not on the board.
    int GetCellFlags(int nTileX, int nTileY) const;
    int GetCellActor(int nTileX, int nTileY) const;

private:
    static constexpr int kFrameCounterWrap = 1000;
    static constexpr int kGaugeStepMs = 50;
    enum ImageSlot
    {
        kImgMarker,   // four frames: state mark, first, second, third side
        kImgBlack,
        kImgWhite,
        kImgAttack,
        kImgFourth,
        kImgStatus,   // two frames
        kImgRing,
        kImgGaugeA,
        kImgGaugeB,
        kImgDigitsA,
        kImgDigitsB,
    };

    // Shared by every object, as the host's one client has one of each.
    static int s_nQueueDrainMs;
    static int s_nScore;
    static int s_nLastShownA;
    static int s_nLastShownB;
    static int s_nAttackScanMs;

    // One cell of the WuZi board.
    struct stBoardCell
    {
        int nTileX = 0;
        int nTileY = 0;
        int nActorId = 0;  // 0: empty
        int nFlags = 0;
        uint32_t dwTick = 0;  // tick count of the last attack mark
    };
    // Tile units per pixel along one side of the sketch map, kept as the two
    // whole numbers it comes from, so that a tile is placed exactly.
    struct stSketchScale
    {
        int64_t nTiles = 1;
        int nPixels = 1;
        float AsFloat() const { return static_cast<float>(nTiles) / static_cast<float>(nPixels); }
        // The pixel offset of a tile offset, truncated; nTiles is not 0.
        int ToPixels(int64_t nTileOffset) const { return ScaleExactly(0, nTileOffset, nPixels, nTiles); }
    };
    // A serial count popping up in large digits.
    struct stSerial
    {
        int nCount = 0;
        int nCountdown = kSerialIdle;
    };
    // A festival message waiting to be shown.
    struct stFestivalMsg
    {
        int nId;
        int nValue;
        char szName[40];
    };
    using PWorldBody = std::array<uint8_t, kPWorldBodySize>;
    using ReplyHandler = void (CPWorldActivity::*)(const BodyReader& body);
    struct ReplyRoute
    {
        int nCategory;
        ReplyHandler pfnHandle;
    };
    static const ReplyRoute kReplyRoutes[];
    using ControlDraw = void (CPWorldActivity::*)(IUIWindow* pWindow);
    struct ControlRoute
    {
        int nCtrlId;
        ControlDraw pfnDraw;
    };
    static const ControlRoute kControlRoutes[];
    using CellDraw = void (CPWorldActivity::*)(const stCellDrawCtx& cell);
    struct CellRoute
    {
        int nFirstId;
        int nLastId;
        CellDraw pfnDraw;
    };
    static const CellRoute kCellRoutes[];

    // Reply dispatch and the small replies.
    void ShowReplyResult(int nResult, const BodyReader& body);
    // Message 112 category 6.
    void OnDefeatTip(const BodyReader& body);
    // Message 112 category 20: a role's text.
    void OnRoleTextReply(const BodyReader& body);

    // Personal-world messages.
    bool IsShowingState() const;
    void DrainQueue(int nElapsedMs);
    void HandlePWorldMsg(const BodyReader& body);
    void ShowPWorldResult(int nResult, const BodyReader& body);
    // Message 43 type 24.
    void OnDiyanBaseData(const BodyReader& body);
    // Message 43 type 25.
    void OnDiyanData(const BodyReader& body);
    // Message 43 type 26.
    void OnShenlongGain(const BodyReader& body);
    void FireTowerReport(int nGroup, int nOpen);
    void UpdateTowerReport();
    void SendPWorldRequest(int nId, int nValue);
    int RunSeconds() const;

    // WuZi board (PWorldActivityWuZi.cpp).
    // Message 43 type 14.
    void OnWuZiEnter();
    // Message 43 type 21, with the battle's seconds left as of now.
    void OnWuZiStart(const BodyReader& body, int nRemainingSeconds);
    // Message 43 type 16.
    void OnWuZiState(const BodyReader& body);
    void EndWuZi();
    void CreateBoardImages();
    void LoadDigitSets();
    void ReleaseDigitSets();
    void InitBoard(const BodyReader& body);
    void LayoutBoard();
    int GetSideFlags(int nActorId, bool bFull) const;
    stBoardCell* FindCellOf(IActor* pActor);
    stBoardCell* CellOnBoard(int nActorId);
    void MarkAttacked(int nActorId);
    void StartSerial(stSerial& serial, int nCount, int nEventId);
    void TickSerial(stSerial& serial, int nEventId, int nElapsedMs);
    void ResetSerials();
    // The gauges fill one unit per 50 ms towards their target, or towards
    // what is left of their 30-second run.
    void UpdateGauges(int nElapsedMs)
    {
        m_nGaugeCountdownA = std::max(m_nGaugeCountdownA - nElapsedMs, 0);
        m_nGaugeCountdownB = std::max(m_nGaugeCountdownB - nElapsedMs, 0);
        m_nGaugeStepMs += nElapsedMs;
        if (m_nGaugeStepMs > kGaugeStepMs)
            StepGauges();
    }
    void StepGauges();
    void KeepBoardWindowVisible();
    void UpdateWuZiBattle(int nElapsedMs);
    void RefreshCells();
    void ScanAttacks();

    // WuZi drawing (PWorldActivityWuZiDraw.cpp).
    void DrawSketchMap(IUIWindow* pWindow);
    void DrawSerialA(IUIWindow* pWindow);
    void DrawSerialB(IUIWindow* pWindow);
    void DrawGaugeA(IUIWindow* pWindow);
    void DrawGaugeB(IUIWindow* pWindow);
    void DrawGauge(IUIWindow* pWindow, int nCountdown, int nShown, IImage* pGauge);
    void DrawSerialNumber(IImage* pDigits, IUIWindow* pWindow, int n, int nCountdown);
    void DrawCellMarks(const stBoardCell& cell, int nX, int nY);

    // Sky battlefield and sofa rooms (PWorldActivitySky.cpp).
    // Message 112 category 11, by its sub-type.
    void OnSkyBattleMsg(const BodyReader& body);
    // Sub-types 2 and 4 (nKind 0 and 1).
    void OnSkyTeamReport(const BodyReader& body, int nKind);
    // Message 112 category 25, by its sub-type.
    void OnSofaMsg(const BodyReader& body);
    // Sub-type 1.
    void OnSofaRoomList(const BodyReader& body);
    void AnnounceSofaRank(int nRow);
    void AnnounceSofaRewards();
    bool CheckEnterLevel() const;

    // Ranking boards, festival messages and the dragon (PWorldActivityBoards.cpp).
    // Message 112 categories 7, 8 and 10, and 27.
    void OnOldFriendsBoard(const BodyReader& body);
    void OnShenlongBoard(const BodyReader& body);
    void OnVegaBoard(const BodyReader& body);
    void OnDragonMsg(const BodyReader& body);
    uint32_t DragonSecondsLeft() const;
    bool ShowFestivalMessage(int nId, int nValue, const char* szSender);
    // The text of rose message nKey of table 41 into the buffer; false without it.
    bool RoseText(int nKey, char* szText, size_t nSize) const;
    void DrawRoseCell(const stCellDrawCtx& cell);
    void DrawQixiCell(const stCellDrawCtx& cell);
    void DrawMoonCell(const stCellDrawCtx& cell);
    void DrawOldFriendsCell(const stCellDrawCtx& cell);
    void DrawVegaCell(const stCellDrawCtx& cell);
    void DrawShenlongCell(const stCellDrawCtx& cell);
    void DrawRankAndName(const stCellDrawCtx& cell, const BodyReader& row, size_t nNameAt, int nNameX);
    void DrawCellNumber(const stCellDrawCtx& cell, int nOffsetX, int nWidth, int nValue);
    void DrawCellText(const stCellDrawCtx& cell, int nOffsetX, int nWidth, const char* szText, int nAlign);

    // Borrowed from the core, never released.
    IGameUI* m_pGameUI;
    IActorMgr* m_pActorMgr;
    ISync* m_pSync;
    IResourceMgr* m_pResourceMgr;
    IDisplay* m_pDisplay;
    IRemindSystem* m_pRemindSystem;
    IInfoSystem* m_pInfoSystem;
    IVelmark* m_pVelmark;

    // Message-43 bodies waiting for the UI state that shows them, in arrival order.
    std::deque<PWorldBody> m_PWorldQueue;
    QueueCap m_PWorldQueueCap;

    // Per-map counters.
    int m_nMapGroup = 0;
    int64_t m_nGroupExperience = 0;
    int64_t m_nRunExperience = 0;
    int m_nRunStart = 0;  // server seconds
    int m_nDiyanA = 0;
    int m_nDiyanB = 0;
    bool m_bDiyanActive = false;

    // Tower report.
    int64_t m_nReportExperience = 0;
    int m_nReportValue = 0;
    bool m_bReportPending = false;

    // WuZi board.
    bool m_bWuZiActive = false;
    int m_nBattleMs = 0;
    int m_nValueC = 0;
    int m_nValueD = 0;
    int m_nValueE = 0;
    int m_nCamps[4] = {};  // first, second, third, fourth side
    std::map<int64_t, stBoardCell> m_Board;
    int m_nAreaLeft = 0;
    int m_nAreaTop = 0;
    int m_nAreaWidth = 0;   // reduced by 14
    int m_nAreaHeight = 0;  // reduced by 14
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    stSketchScale m_ScaleX;
    stSketchScale m_ScaleY;
    stSerial m_SerialA;
    stSerial m_SerialB;
    int m_nGaugeKind = 0;
    int m_nGaugeTargetA = 0;
    int m_nGaugeTargetB = 0;
    int m_nGaugeCountdownA = 0;
    int m_nGaugeCountdownB = 0;
    int m_nGaugeShownA = 0;
    int m_nGaugeShownB = 0;
    int m_nGaugeStepMs = 0;
    int m_nFrameCounter1 = 0;
    int m_nFrameCounter2 = 0;
    // Images: cell marker, black and white stones, attack marker, fourth-side
    // marker, status marker, gauge ring, gauges A and B, digit sets A and B.
    IImage* m_Images[kImageCount] = {};

    // Sky battlefield.
    int m_nSkyTimeStamp = 0;
    int m_nSkySecond = 0;
    uint8_t m_uCamp = 0;
    bool m_bSecondConfirm = false;
    uint8_t m_SkyRank[8002] = {};

    // Sofa rooms.
    uint8_t m_SofaRooms[2610] = {};
    uint8_t m_SofaCurrentRoom[52] = {};

    // Ranking boards, festival messages, dragon.
    uint8_t m_OldFriends[1724] = {};
    uint8_t m_Shenlong[2890] = {};
    uint8_t m_Vega[456] = {};
    int m_nDragonA = 0;
    int m_nDragonB = 0;
    int m_nDragonStart = 0;
    std::vector<stFestivalMsg> m_FestivalQueue;
    QueueCap m_FestivalQueueCap;
    bool m_bFestivalShowing = false;
};
