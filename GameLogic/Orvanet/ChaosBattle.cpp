#include "GameLogic/Orvanet/ChaosBattle.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "INetwork.h"
#include "ISync.h"

namespace {
constexpr int kMsgBattle = 62;
constexpr int kTeamAttr = 109;
constexpr int kEventShowTeam = 594;
constexpr int kEventResult = 595;
constexpr int kEventCountdown = 596;
constexpr int kEventScores = 597;
constexpr int kEventLeave = 598;
constexpr int kEventLeader = 599;
constexpr int kBattleSeconds = 5400;
constexpr int kSpiritSeconds = 1800;
constexpr int kInfoRefreshMs = 5000;
constexpr size_t kMaxPositions = 50;
constexpr size_t kMaxLiveRows = 20;
constexpr size_t kMaxResultRows = 50;

// Message 62 replies whose result (chaos_battle_msg, tested by the core) is 0. kType and kPayload
// count from body byte 0, the types' fields from the payload.
namespace battle_reply {
constexpr size_t kType = 2;          // u8: 1, 3 team dialog; 4, 5 countdown; 6 scores; 7 info; 9 result; 10 spirits
constexpr size_t kPayload = 3;
constexpr size_t kMapId = 0;         // type 3: u64, the battle's map id
constexpr size_t kStartTime = 0;     // type 4: i32, the battle's start, server seconds (ISync clock); 5400 s from it
// type 5: i32, server seconds the countdown counts from: 1800 s while a red name is known, else 5400 s
constexpr size_t kSpiritTime = 2;
constexpr size_t kOwnScore = 0;      // type 6: u16, the personal score
constexpr size_t kOwnTeamScore = 2;  // type 6: u16, the own team's score
}  // namespace battle_reply

// A position or spirit entry: a name and where it stands on the map. Offsets in an entry.
namespace map_entry {
constexpr size_t kName = 0;           // char[kNameChars]
constexpr size_t kX = 32;             // i32: map x
constexpr size_t kY = 36;             // i32: map y
// A spirit's i8. Type 7: 0 free (its name unused), 1 red leader, 2 red spirit, 3 blue leader, 4 blue spirit.
// Type 10: 0 a free spirit, 1 and 3 move the marker of that name and make it the red or blue leader; others skipped.
constexpr size_t kState = 40;
constexpr size_t kPositionSize = 40;  // a position ends before the state
constexpr size_t kSpiritSize = 41;
}  // namespace map_entry

// A score row of the battle information and the result, after its count byte. Offsets in a row.
namespace score_row {
constexpr size_t kName = 0;    // char[kNameChars]
constexpr size_t kScore = 32;  // u16: the score
constexpr size_t kSize = 34;
}  // namespace score_row

// Type 7: the battle information, from the payload. The blocks have fixed places whatever their counts.
namespace battle_info {
constexpr size_t kPositionCount = 0;     // u8: own-team positions (map_entry, kPositionSize), at most kMaxPositions
constexpr size_t kPositions = 1;
constexpr size_t kOwnTeamScore = 2001;   // u16: the own team's score
constexpr size_t kOwnRows = 2003;        // u8: own-team score rows that follow, at most kMaxLiveRows
constexpr size_t kEnemyTeamScore = 2684; // u16: the other team's score
constexpr size_t kEnemyRows = 2686;      // u8: other-team score rows that follow, at most kMaxLiveRows
constexpr size_t kSpirits = 3367;        // u8: spirit entries that follow (map_entry, kSpiritSize each)
}  // namespace battle_info

// Type 9: the battle result, a red and a blue block of 1704 bytes, from the payload.
namespace battle_result {
constexpr size_t kRed = 0;
constexpr size_t kBlue = 1704;
constexpr size_t kWon = 0;     // in a block: i8, 1 when the team won
constexpr size_t kRows = 3;    // in a block: u8, score rows that follow, at most kMaxResultRows
}  // namespace battle_result

// Type 10: the spirit update, from the payload.
namespace spirit_update {
constexpr size_t kSpirits = 0;  // u8: spirit entries that follow (map_entry, kSpiritSize bytes each)
}  // namespace spirit_update
constexpr int kPlayersInSight[3] = {8193, 8193, 1};
constexpr int kCharactersInSight[3] = {1, 0, 0};
constexpr const char* kFreeSpiritName = "无归属元神";

// The battle information refresh counts on across core objects, as the
// battlefield does not restart it on entering.
uint32_t s_uInfoElapsedMs = 0;

const char* const kImageFiles[] = {
    "soldier_blue.gsa", "soldier_red.gsa", "leader_red.gsa", "leader_blue.gsa", "yuanshen_none.gsa",
    "yuanshen_red.gsa", "yuanshen_blue.gsa", "fresh.gsa", "general.gsa",
};
// Where each file of the load order goes among the images.
constexpr int kImageSlotOf[] = {4, 3, 5, 6, 0, 1, 2, 7, 8};

int lua_AskForEnterPWorld_ChaosBattle(lua_State*)
{
    if (CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr())
        pBattle->SendRequest(CChaosBattle::kReqJoinQueue);
    return 0;
}

int lua_ExitXosQueque(lua_State*)
{
    if (CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr())
        pBattle->SendRequest(CChaosBattle::kReqLeaveQueue);
    return 0;
}

// The map id comes as decimal text, as it does not fit a script number.
int lua_EnterXosBattle(lua_State* L)
{
    CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr();
    if (pBattle == nullptr || lua_gettop(L) != 1)
        return 0;
    // strtoull holds a number past the range at its end, where sscanf may not
    pBattle->SendEnterBattle(std::strtoull(LuaArgText(L, 1), nullptr, 10));
    return 0;
}

int lua_UpdateXosBattleInfo(lua_State*)
{
    if (CChaosBattle* pBattle = CChaosBattle::GetSingletonPtr())
        pBattle->SendRequest(CChaosBattle::kReqBattleInfo);
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_ExitXosQueque", lua_ExitXosQueque},
    {"lua_EnterXosBattle", lua_EnterXosBattle},
    {"lua_UpdateXosBattleInfo", lua_UpdateXosBattleInfo},
    {"lua_AskForEnterPWorld_ChaosBattle", lua_AskForEnterPWorld_ChaosBattle},
};

int ServerNow(const COrvanet* pCore)
{
    ISync* pSync = pCore ? pCore->GetSync() : nullptr;
    int nSeconds = 0;
    int nMicroseconds = 0;
    if (pSync != nullptr)
        pSync->GetServerTime(&nSeconds, &nMicroseconds);
    return nSeconds;
}

// What is left of a span that began at a server time; the times come from
// the server, so the difference is taken in 64 bits.
int SecondsLeft(int nSpan, int nSince)
{
    return ClampToInt(int64_t(nSpan) - (int64_t(ServerNow(COrvanet::GetSingletonPtr())) - nSince));
}

// A little-endian int32 of a map entry.
void PutI32(uint8_t* pAt, int32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        pAt[i] = static_cast<uint8_t>(static_cast<uint32_t>(nValue) >> (8 * i));
}

// A name read from a body: at most the 32 bytes of its field.
void ReadName(const BodyReader& payload, size_t nOffset, char (&szName)[CChaosBattle::kNameChars + 1])
{
    payload.CopyText(nOffset, CChaosBattle::kNameChars, szName, sizeof(szName));
}
}  // namespace

void CChaosBattle::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pDisplay = pCore->GetDisplay();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pActorMgr = pCore->GetActorMgr();
    m_pGameMap = pCore->GetGameMap();
    if (m_pGameUI != nullptr)
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CChaosBattle");
    LoadImages();
}

void CChaosBattle::LoadImages()
{
    for (size_t i = 0; i < std::size(kImageFiles); ++i) {
        char szPath[128];
        std::snprintf(szPath, sizeof(szPath), "res\\uires\\Activities\\ChaosBattle\\%s", kImageFiles[i]);
        m_Images[kImageSlotOf[i]] = CreateIImageByPath(m_pDisplay, szPath, 0, 0, 0);
    }
}

void CChaosBattle::OnEnterMap(int nMapId)
{
    if (nMapId / 10000 != kMapGroup)
        return;
    m_nOwnScore = 0;
    m_nOwnTeamScore = 0;
    m_nEnemyTeamScore = 0;
    m_bActive = true;
    if (IActor* pMain = MainActor())
        m_nTeam = pMain->GetAttr(kTeamAttr, 0);
    FireUIEvent(m_pGameUI, kEventShowTeam, "%d", 0);
}

void CChaosBattle::OnLeaveMap(int nMapId)
{
    if (nMapId / 10000 != kMapGroup)
        return;
    m_bActive = false;
    FireUIEvent(m_pGameUI, kEventLeave, "%s", "");  // the event takes no values
}

void CChaosBattle::Step(int nElapsedMs)
{
    s_uInfoElapsedMs += static_cast<uint32_t>(nElapsedMs);
    if (s_uInfoElapsedMs <= kInfoRefreshMs)
        return;
    s_uInfoElapsedMs = 0;
    SendRequest(kReqBattleInfo);
}

void CChaosBattle::SendRequest(RequestType eType)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(static_cast<uint8_t>(eType))  // 0, u8: the request type, nothing follows
        .Send(kMsgBattle);
}

void CChaosBattle::SendEnterBattle(uint64_t uMapId)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kReqEnterBattle)  // 0, u8: request 4
        .U64(uMapId)         // 1, u64: the battle's map id
        .Send(kMsgBattle);
}

// ---- Replies ----

void CChaosBattle::OnBattleMessage(const BodyReader& body)
{
    using namespace battle_reply;
    const BodyReader payload = body.From(kPayload);
    switch (body.U8(kType)) {
    case 1:
        FireUIEvent(m_pGameUI, kEventShowTeam, "%d", 1);
        break;
    case 3: {
        char szMapId[100];
        std::snprintf(szMapId, sizeof(szMapId), "%" PRIu64, payload.U64(kMapId));
        FireUIEvent(m_pGameUI, kEventShowTeam, "%d, '%s'", 1, szMapId);
        break;
    }
    case 4:
        FireCountdown(1, SecondsLeft(kBattleSeconds, payload.I32(kStartTime)));
        break;
    case 5:
        FireCountdown(1, SecondsLeft(m_RedNames.empty() ? kBattleSeconds : kSpiritSeconds, payload.I32(kSpiritTime)));
        break;
    case 6:
        OnScoreReply(payload);
        break;
    case 7:
        ReadBattleInfo(payload);
        break;
    case 9:
        ReadBattleResult(payload);
        break;
    case 10:
        ReadSpiritUpdate(payload);
        break;
    default:
        break;
    }
}

void CChaosBattle::FireCountdown(int nShown, int nSeconds) const
{
    FireUIEvent(m_pGameUI, kEventCountdown, "%d, %d", nShown, nSeconds);
}

void CChaosBattle::OnScoreReply(const BodyReader& payload)
{
    m_nOwnScore = std::max<int>(m_nOwnScore, payload.U16(battle_reply::kOwnScore));
    m_nOwnTeamScore = std::max<int>(m_nOwnTeamScore, payload.U16(battle_reply::kOwnTeamScore));
    FireScores();
}

void CChaosBattle::ReadBattleInfo(const BodyReader& payload)
{
    m_Markers.clear();
    m_RedNames.clear();
    m_BlueNames.clear();
    m_OwnScores.clear();
    m_EnemyScores.clear();
    m_nOwnTeamScore = std::max<int>(m_nOwnTeamScore, payload.U16(battle_info::kOwnTeamScore));
    m_nEnemyTeamScore = std::max<int>(m_nEnemyTeamScore, payload.U16(battle_info::kEnemyTeamScore));
    ReadSpiritMarkers(payload, battle_info::kSpirits);
    AddOwnTeamPositions(payload);
    AddVisiblePlayers();
    InsertScoreRows(payload, battle_info::kOwnRows, kMaxLiveRows, m_OwnScores, OwnNames());
    TakeOwnScore();
    InsertScoreRows(payload, battle_info::kEnemyRows, kMaxLiveRows, m_EnemyScores, OtherNames());
    FireScores();
}

// The server's count may promise more entries than it sent.
size_t CChaosBattle::EntriesInside(const BodyReader& payload, size_t nFirst, size_t nEntrySize, size_t nCount)
{
    return std::min(nCount, payload.EntriesFrom(nFirst, nEntrySize));
}

void CChaosBattle::ReadSpiritMarkers(const BodyReader& payload, size_t nCountAt)
{
    using namespace map_entry;
    const size_t nCount = EntriesInside(payload, nCountAt + 1, kSpiritSize, payload.U8(nCountAt));
    for (size_t i = 0; i < nCount; ++i) {
        const size_t nAt = nCountAt + 1 + kSpiritSize * i;
        Name szName;
        ReadName(payload, nAt + kName, szName);
        const int nX = payload.I32(nAt + kX);
        const int nY = payload.I32(nAt + kY);
        switch (payload.I8(nAt + kState)) {
        case 0:
            AddMarker(kFreeSpiritName, nX, nY, kFreeSpirit);
            break;
        case 1:
            AddMarker(szName, nX, nY, kRedLeader);
            m_RedNames.insert(szName);
            break;
        case 2:
            AddMarker(szName, nX, nY, kRedSpirit);
            m_RedNames.insert(szName);
            break;
        case 3:
            AddMarker(szName, nX, nY, kBlueLeader);
            m_BlueNames.insert(szName);
            break;
        case 4:
            AddMarker(szName, nX, nY, kBlueSpirit);
            m_BlueNames.insert(szName);
            break;
        default:
            break;
        }
    }
}

void CChaosBattle::AddOwnTeamPositions(const BodyReader& payload)
{
    using namespace map_entry;
    const size_t nCount = EntriesInside(payload, battle_info::kPositions, kPositionSize,
                                        std::min<size_t>(payload.U8(battle_info::kPositionCount), kMaxPositions));
    for (size_t i = 0; i < nCount; ++i) {
        const size_t nAt = battle_info::kPositions + kPositionSize * i;
        Name szName;
        ReadName(payload, nAt + kName, szName);
        if (OwnNames().count(szName) == 0)
            AddMarker(szName, payload.I32(nAt + kX), payload.I32(nAt + kY), IsRed() ? kRedSoldier : kBlueSoldier);
    }
}

// The players the host shows count as the other side's soldiers.
void CChaosBattle::AddVisiblePlayers()
{
    if (m_pActorMgr == nullptr)
        return;
    const auto [nKinds, nExclude, nFlags] = kPlayersInSight;
    const int nCount = m_pActorMgr->GetActorCount(nKinds, nExclude, nFlags);
    for (int i = 0; i < nCount; ++i) {
        IActor* pActor = m_pActorMgr->GetActorAt(i);
        if (pActor == nullptr || OtherNames().count(KeptName(pActor->GetName())) != 0)
            continue;
        int nX = 0;
        int nY = 0;
        pActor->GetTilePos(nX, nY);
        AddMarker(pActor->GetName(), nX, nY, IsRed() ? kBlueSoldier : kRedSoldier);
    }
}

// A block of score rows after its count byte; a row's flag tells whether
// its name is in the team's name set.
void CChaosBattle::InsertScoreRows(const BodyReader& payload, size_t nCountAt, size_t nMaxRows,
                                   std::vector<stChaosScore>& list, const std::set<std::string>& names)
{
    const size_t nRows =
        EntriesInside(payload, nCountAt + 1, score_row::kSize, std::min<size_t>(payload.U8(nCountAt), nMaxRows));
    for (size_t i = 0; i < nRows; ++i) {
        const size_t nAt = nCountAt + 1 + score_row::kSize * i;
        Name szName;
        ReadName(payload, nAt + score_row::kName, szName);
        InsertByScore(list, szName, payload.U16(nAt + score_row::kScore), names.count(szName) ? 1 : 0);
    }
}

// The player's own row in the own team's list raises the personal score.
void CChaosBattle::TakeOwnScore()
{
    IActor* pMain = MainActor();
    if (pMain == nullptr)
        return;
    const std::string strOwnName = KeptName(pMain->GetName());
    for (const stChaosScore& row : m_OwnScores)
        if (strOwnName == row.szName && row.nScore > m_nOwnScore)
            m_nOwnScore = row.nScore;
}

void CChaosBattle::ReadBattleResult(const BodyReader& payload)
{
    m_RedResult.clear();
    m_BlueResult.clear();
    using namespace battle_result;
    InsertScoreRows(payload, kRed + kRows, kMaxResultRows, m_RedResult, m_RedNames);
    InsertScoreRows(payload, kBlue + kRows, kMaxResultRows, m_BlueResult, m_BlueNames);
    FireUIEvent(m_pGameUI, kEventResult, "%d, %d, %d, %d", payload.I8(kRed + kWon) == 1 ? 1 : 0,
                payload.I8(kBlue + kWon) == 1 ? 1 : 0, static_cast<int>(m_RedResult.size()),
                static_cast<int>(m_BlueResult.size()));
    FireCountdown(0, 0);
}

void CChaosBattle::ReadSpiritUpdate(const BodyReader& payload)
{
    struct stClaimed
    {
        std::string strName;
        int nX;
        int nY;
        int nState;
    };
    std::vector<stClaimed> claimed;
    using namespace map_entry;
    const size_t nFirst = spirit_update::kSpirits + 1;
    const size_t nCount = EntriesInside(payload, nFirst, kSpiritSize, payload.U8(spirit_update::kSpirits));
    for (size_t i = 0; i < nCount; ++i) {
        const size_t nAt = nFirst + kSpiritSize * i;
        Name szName;
        ReadName(payload, nAt + kName, szName);
        const int nX = payload.I32(nAt + kX);
        const int nY = payload.I32(nAt + kY);
        const int nState = payload.I8(nAt + kState);
        const auto itSame = std::find_if(claimed.begin(), claimed.end(),
                                         [&szName](const stClaimed& c) { return c.strName == szName; });
        if (nState == 0)
            AddMarker(kFreeSpiritName, nX, nY, kFreeSpirit);
        else if ((nState == 1 || nState == 3) && itSame == claimed.end())
            claimed.push_back({szName, nX, nY, nState});
    }
    for (stChaosMarker& marker : m_Markers) {
        const auto it = std::find_if(claimed.begin(), claimed.end(),
                                     [&marker](const stClaimed& c) { return c.strName == marker.szName; });
        if (it == claimed.end())
            continue;
        marker.nX = it->nX;
        marker.nY = it->nY;
        marker.nKind = it->nState == 1 ? kRedLeader : kBlueLeader;
        (it->nState == 1 ? m_RedNames : m_BlueNames).insert(it->strName);
    }
    IActor* pMain = MainActor();
    if (pMain != nullptr && OwnNames().count(KeptName(pMain->GetName())) != 0)
        FireUIEvent(m_pGameUI, kEventLeader, "%d", IsRed() ? 1 : 0);
    FireCountdown(1, kSpiritSeconds);
    MarkLeaders();
}

void CChaosBattle::MarkLeaders()
{
    if (m_pActorMgr == nullptr)
        return;
    const auto [nKinds, nExclude, nFlags] = kCharactersInSight;
    const int nCount = m_pActorMgr->GetActorCount(nKinds, nExclude, nFlags);
    for (int i = 0; i < nCount; ++i) {
        IActor* pActor = m_pActorMgr->GetActorAt(i);
        if (pActor != nullptr && IsNamed(pActor->GetName()))
            pActor->ShowLeaderMark(0);
    }
}

void CChaosBattle::OnActorMessage(int nActorId)
{
    if (!m_bActive || m_pActorMgr == nullptr)
        return;
    IActor* pActor = m_pActorMgr->GetActor(nActorId);
    if (pActor != nullptr && IsNamed(pActor->GetName()))
        pActor->ShowLeaderMark(0);
}

void CChaosBattle::FireScores() const
{
    const int nRedScore = IsRed() ? m_nOwnTeamScore : m_nEnemyTeamScore;
    const int nBlueScore = IsRed() ? m_nEnemyTeamScore : m_nOwnTeamScore;
    const size_t nRows = std::max(m_OwnScores.size(), m_EnemyScores.size());
    FireUIEvent(m_pGameUI, kEventScores, "%d, %d, %d, %d", nRedScore, nBlueScore, static_cast<int>(nRows), m_nOwnScore);
}

// ---- Lists ----

std::string CChaosBattle::KeptName(const char* szName)
{
    return szName ? std::string(szName, strnlen(szName, kNameChars)) : std::string();
}

bool CChaosBattle::IsNamed(const char* szName) const
{
    const std::string strName = KeptName(szName);
    return m_RedNames.count(strName) != 0 || m_BlueNames.count(strName) != 0;
}

IActor* CChaosBattle::MainActor() const
{
    return m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
}

void CChaosBattle::AddMarker(const char* szName, int nX, int nY, int nKind)
{
    stChaosMarker& marker = m_Markers.emplace_back();
    const std::string strName = KeptName(szName);
    std::memcpy(marker.szName, strName.c_str(), strName.size() + 1);
    marker.nX = nX;
    marker.nY = nY;
    marker.nKind = nKind;
}

// Highest first; a row goes after the rows of its own score.
void CChaosBattle::InsertByScore(std::vector<stChaosScore>& list, const char* szName, int nScore, int nFlag)
{
    const auto it = std::find_if(list.begin(), list.end(), [nScore](const stChaosScore& row) { return row.nScore < nScore; });
    stChaosScore& row = *list.insert(it, stChaosScore());
    const std::string strName = KeptName(szName);
    std::memcpy(row.szName, strName.c_str(), strName.size() + 1);
    row.nScore = nScore;
    row.nFlag = nFlag;
}

int CChaosBattle::GetScoreEntries(void* pEntries, int nCount) const
{
    if (pEntries == nullptr)
        return static_cast<int>(m_Markers.size());
    auto* pOut = static_cast<uint8_t*>(pEntries);
    int nWritten = 0;
    for (const stChaosMarker& marker : m_Markers) {
        if (nWritten >= nCount)
            break;
        if (marker.nKind == kFreeSpirit)
            continue;
        uint8_t* pEntry = pOut + kMapEntrySize * static_cast<size_t>(nWritten);
        const int32_t fields[8] = {4, 2, marker.nX, marker.nY, 0, 0, 1, 0};
        std::memset(pEntry, 0, kMapEntrySize);
        for (size_t i = 0; i < 8; ++i)
            PutI32(pEntry + 4 * i, fields[i]);
        std::memcpy(pEntry + 32, marker.szName, strnlen(marker.szName, kNameChars));
        ++nWritten;
    }
    return nWritten;
}
