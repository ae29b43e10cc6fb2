#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include "UITypes.h"
#include "kernel.h"

class BodyReader;
class COrvanet;
class IActor;
class IActorMgr;
class IDisplay;
class IGameMap;
class IGameUI;
class IImage;
class ILoginMgr;
struct stCellDrawCtx;
struct stSlotTipCtx;

// The chaos battlefield (map group 4010): a red and a blue team fight over
// spirits and leaders. Keeps the markers of the battlefield map and the
// score lists, asks for the battle information every 5 seconds while the
// player is on the battlefield, and draws the map and the lists. A member of
// the core; its script functions reach it through the singleton.
// Registrations: kLuaFunctions (ChaosBattle.cpp); rows of kUICallbacks (OrvanetCallbacks.cpp).
// Messages: 62 with a zero result: chaos_battle_msg (OrvanetMessages.cpp), then battle_reply by its
//   type byte; types 7, 9 and 10 battle_info, battle_result, spirit_update, with their entries
//   map_entry and score_row (ChaosBattle.cpp); 16, while the core has its activity object: the core
//   reads the actor id (kCellActorId, OrvanetEvents.cpp) and hands over only that.
class CChaosBattle : public CSingleton<CChaosBattle>
{
public:
    static constexpr int kMapGroup = 4010;
    static constexpr int kRedTeam = 4;
    static constexpr int kNameChars = 32;
    // The dialogs' owner-drawn controls.
    static constexpr int kWidgetRedResult = 1920;
    static constexpr int kWidgetBlueResult = 1921;
    static constexpr int kWidgetMap = 1922;
    static constexpr int kWidgetLiveScores = 1923;
    // Bytes of one map entry handed to other modules.
    static constexpr size_t kMapEntrySize = 292;

    // Requests on message 62 (byte 0).
    enum RequestType
    {
        kReqJoinQueue = 1,
        kReqLeaveQueue = 2,
        kReqEnterBattle = 4,
        kReqBattleInfo = 7,
    };

    CChaosBattle() = default;
    ~CChaosBattle() = default;

    // Called by the core.
    // Takes the host modules, registers the script functions, loads the images.
    void Init();
    void OnEnterMap(int nMapId);
    void OnLeaveMap(int nMapId);
    // Asks for the battle information every 5 seconds on the battlefield.
    void Update(int nElapsedMs)
    {
        if (m_bActive)
            Step(nElapsedMs);
    }
    // Message 62 with a zero result: byte 2 the reply type (1, 3 to 7, 9, 10).
    void OnBattleMessage(const BodyReader& body);
    // Message 16: an actor came into sight; a known leader gets its mark.
    void OnActorMessage(int nActorId);
    // The map markers other than free spirits as 292-byte entries; with a
    // null array the number of all markers.
    int GetScoreEntries(void* pEntries, int nCount) const;

    // What the script functions do.
    // Message 62 request 1, 2 or 7: nothing but the type.
    void SendRequest(RequestType eType);
    // Message 62 request 4 with the battle's map id.
    void SendEnterBattle(uint64_t uMapId);

    // The host's callbacks for the dialogs' controls, handed on by the core.
    // Draws a row of 1920, 1921 or 1923, or the map 1922.
    void OnDrawDialog(const stCellDrawCtx* pCell);
    // 1 (and the context's has-tip flag set) for the map.
    int HasSlotTip(stSlotTipCtx* pTip) const;
    // The name of the marker under the cursor or the map position; 1 when answered.
    int GetSlotTip(stSlotTipCtx* pTip) const;

private:
    // The frame's work while something runs.
    void Step(int nElapsedMs);
    // A name as kept: at most 32 characters, always terminated.
    using Name = char[kNameChars + 1];
    struct stChaosMarker
    {
        Name szName;
        int32_t nX;
        int32_t nY;
        int32_t nKind;  // the image index
    };
    struct stChaosScore
    {
        Name szName;
        int32_t nScore;
        int32_t nFlag;  // 1 when the name is in the team's name set
    };
    enum MarkerKind
    {
        kFreeSpirit,
        kRedSpirit,
        kBlueSpirit,
        kRedSoldier,
        kBlueSoldier,
        kRedLeader,
        kBlueLeader,
    };
    static constexpr int kImageFresh = 7;
    static constexpr int kImageCount = 9;

    void LoadImages();

    // Replies.
    void FireCountdown(int nShown, int nSeconds) const;
    // Reply 6: the personal and own-team scores.
    void OnScoreReply(const BodyReader& payload);
    // Reply 7: the battle information.
    void ReadBattleInfo(const BodyReader& payload);
    // A count byte at nCountAt, then that many spirit entries.
    void ReadSpiritMarkers(const BodyReader& payload, size_t nCountAt);
    void AddOwnTeamPositions(const BodyReader& payload);
    void AddVisiblePlayers();
    // A count byte at nCountAt, then that many score rows.
    void InsertScoreRows(const BodyReader& payload, size_t nCountAt, size_t nMaxRows, std::vector<stChaosScore>& list,
                         const std::set<std::string>& names);
    void TakeOwnScore();
    // Reply 9: the battle result.
    void ReadBattleResult(const BodyReader& payload);
    // Reply 10: the spirit update.
    void ReadSpiritUpdate(const BodyReader& payload);
    void MarkLeaders();
    void FireScores() const;

    bool IsRed() const { return m_nTeam == kRedTeam; }
    std::set<std::string>& OwnNames() { return IsRed() ? m_RedNames : m_BlueNames; }
    std::set<std::string>& OtherNames() { return IsRed() ? m_BlueNames : m_RedNames; }
    bool IsNamed(const char* szName) const;
    // The main actor, or null.
    IActor* MainActor() const;
    void AddMarker(const char* szName, int nX, int nY, int nKind);
    // Entries that lie wholly inside the received payload, at most the count.
    static size_t EntriesInside(const BodyReader& payload, size_t nFirst, size_t nEntrySize, size_t nCount);
    static void InsertByScore(std::vector<stChaosScore>& list, const char* szName, int nScore, int nFlag);
    static std::string KeptName(const char* szName);

    // Drawing.
    void DrawResultRow(const stCellDrawCtx& cell, const std::vector<stChaosScore>& list) const;
    void DrawLiveRow(const stCellDrawCtx& cell) const;
    void DrawScoreRow(const stCellDrawCtx& cell, const stChaosScore& row, int nOffset, int nIconBox, int nNameWidth,
                      int nScoreWidth) const;
    void DrawMap(const stCellDrawCtx& cell);
    void DrawCentredIcon(int nImage, int nX, int nY, int nBoxWidth, int nBoxHeight) const;
    void DrawCellText(int nX, int nY, int nWidth, const char* szText) const;

    IGameUI* m_pGameUI = nullptr;
    IDisplay* m_pDisplay = nullptr;
    ILoginMgr* m_pLoginMgr = nullptr;
    IActorMgr* m_pActorMgr = nullptr;
    IGameMap* m_pGameMap = nullptr;
    IImage* m_Images[kImageCount] = {};
    std::set<std::string> m_RedNames;
    std::set<std::string> m_BlueNames;
    std::vector<stChaosMarker> m_Markers;
    std::vector<stChaosScore> m_OwnScores;
    std::vector<stChaosScore> m_EnemyScores;
    std::vector<stChaosScore> m_RedResult;
    std::vector<stChaosScore> m_BlueResult;
    int m_nTeam = -1;
    stUIRect m_MapRect;
    bool m_bActive = false;
    int m_nOwnTeamScore = 0;
    int m_nEnemyTeamScore = 0;
    int m_nOwnScore = 0;
};
