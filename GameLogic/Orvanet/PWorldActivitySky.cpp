// The sky battlefield (category 11: rounds, team reports, ranking) and the
// PVP sofa rooms (category 25: rooms, jackpots, the sofa ranking), with
// their script functions.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "IVelmark.h"
#include "INetwork.h"

namespace {
// Some UI events carry no arguments: their text is empty.
const char* const kNoArguments = "";
constexpr int kMsgActivity = 112;
constexpr int kCategorySofa = 25;
constexpr int kNameWidth = 32;
constexpr int kSofaRewardTable = 92;
constexpr int kSofaRewardKey = 38;
constexpr int kRequiredLevel = 90;
constexpr int kLevelAttr = 103;
constexpr int kTipLevelTooLow = 24632;

// Message 112 category 11, the sky battlefield, and category 25, the sofa
// rooms: the sub-type at activity_msg::kCategoryData says what follows (sky
// sub-type 7, the second confirmation, carries nothing). Offsets in the body
// unless said otherwise.
constexpr size_t kSubType = activity_msg::kCategoryData;  // u8: sky 1 to 7, sofa 1 and 2

// Sky sub-type 1: entering the battle.
namespace sky_enter {
constexpr size_t kTimeStamp = 4;  // i32: the battlefield's time stamp
constexpr size_t kSecond = 8;     // i32: kept, not shown
constexpr size_t kCamp = 12;      // u8: the player's camp
}  // namespace sky_enter

// Sky sub-type 3: round information, the first two values of UI event 515.
namespace sky_round_first {
constexpr size_t kA = 5;  // i16: a
constexpr size_t kB = 7;  // i16: b
}  // namespace sky_round_first

// Sky sub-type 6: round information, the last two values of UI event 515.
namespace sky_round_last {
constexpr size_t kA = 4;  // i16: a
constexpr size_t kB = 6;  // i16: b
}  // namespace sky_round_last

// Sky sub-types 2 and 4: the team report, alike (UI event 517 tells them apart).
namespace sky_team_report {
constexpr size_t kRedCount = 4;      // u8: red members from kRedMembers; at most kMaxMembers read
constexpr size_t kRedMembers = 13;   // kMemberSize bytes each
constexpr size_t kRedScore = 757;    // u16: red score
constexpr size_t kRedWins = 761;     // u8: red wins
constexpr size_t kBlueCount = 767;   // u8: blue members from kBlueMembers; at most kMaxMembers read
constexpr size_t kBlueMembers = 776;  // kMemberSize bytes each
constexpr size_t kBlueScore = 1520;  // u16: blue score
constexpr size_t kBlueWins = 1524;   // u8: blue wins
constexpr int kMaxMembers = 14;      // what fits of a side before its score
constexpr size_t kMemberSize = 50;
constexpr size_t kMemberName = 0;    // char[kNameWidth], in a member: name (GBK)
constexpr size_t kMemberKills = 32;  // u16, in a member: kills
}  // namespace sky_team_report

// Sky sub-type 5: the ranking, kept whole from kBlock; offsets in the copy.
namespace sky_rank {
constexpr size_t kBlock = 4;        // in the body
constexpr size_t kCount = 0;        // u16: rows; at most kMaxRows are read
constexpr size_t kRows = 2;         // rows of kRowSize bytes
constexpr int kMaxRows = 100;
constexpr size_t kRowSize = 80;
constexpr size_t kGid = 0;          // i64, in a row: GID, shown unsigned
constexpr size_t kNickname = 8;     // char[kNameWidth], in a row: nickname (GBK)
constexpr size_t kFamily = 40;      // char[kNameWidth], in a row: family name (GBK)
constexpr size_t kLevel = 72;       // u16, in a row: level
constexpr size_t kOccupation = 74;  // i8, in a row: occupation
constexpr size_t kKingTimes = 75;   // u16, in a row: king times
constexpr size_t kTotalKills = 77;  // u16, in a row: total kills
}  // namespace sky_rank

// Sofa sub-type 1: the room list, kept whole from kBlock; offsets in the copy.
namespace sofa_rooms {
constexpr size_t kBlock = 4;            // in the body
constexpr int kRooms = 50;              // room records of kRoomSize bytes from 0
constexpr size_t kRoomSize = 40;
constexpr size_t kRoomsSize = kRooms * kRoomSize;
constexpr size_t kRoomNum = 4;          // i32, in a room: num
constexpr size_t kRoomText = 8;         // char[kNameWidth], in a room: its text (GBK)
constexpr size_t kJackpots = 2000;      // u8 each: three stages of kJackpotNumbers numbers; 0 no number
constexpr int kJackpotNumbers = 5;
constexpr size_t kRanking = 2020;       // kRankRows rows of kRankRowSize bytes
constexpr int kRankRows = 10;
constexpr size_t kRankRowSize = 59;
constexpr size_t kRankGid = 0;          // i64, in a row: GID; 0 an empty row
constexpr size_t kRankName = 8;         // char[kRankNameWidth], in a row: name (GBK)
constexpr size_t kRankNameWidth = 34;
constexpr size_t kRankValue = 42;       // i32, in a row: value
constexpr size_t kRankServer = 58;      // u8, in a row: server code
}  // namespace sofa_rooms

// Sofa sub-type 2: the current room, kept whole from kBlock; offsets in the copy.
namespace sofa_current_room {
constexpr size_t kBlock = 4;   // in the body
constexpr size_t kA = 0;       // i32: a
constexpr size_t kB = 4;       // i32: b
constexpr size_t kOwner = 8;   // char[kNameWidth]: the owner's name (GBK)
constexpr size_t kC = 40;      // i32: c
constexpr size_t kD = 44;      // i32: d
}  // namespace sofa_current_room

ILoginMgr* LoginMgr()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    return pCore ? pCore->GetLoginMgr() : nullptr;
}

// " rmname%d = %s " and its kin: each piece is cut to 63 characters.
void AppendPiece(std::string& strText, const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void AppendPiece(std::string& strText, const char* szFormat, ...)
{
    char szPiece[64];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szPiece, sizeof(szPiece), szFormat, args);
    va_end(args);
    strText += szPiece;
}

void AppendMembers(std::string& strText, const BodyReader& body, size_t nFirst, int nCount, char chSide)
{
    using namespace sky_team_report;
    for (int k = 1; k <= nCount; ++k) {
        const BodyReader member = body.From(nFirst + static_cast<size_t>(k - 1) * kMemberSize);
        char szName[kNameWidth + 1];
        member.CopyText(kMemberName, kNameWidth, szName, sizeof(szName));
        AppendPiece(strText, " %cmname%d = %s ", chSide, k, szName);
        AppendPiece(strText, " %cmkill%d = %d ", chSide, k, member.U16(kMemberKills));
    }
}
}  // namespace

void CPWorldActivity::OnSkyBattleMsg(const BodyReader& body)
{
    switch (body.U8(kSubType)) {
    case 1:
        m_nSkyTimeStamp = body.I32(sky_enter::kTimeStamp);
        m_nSkySecond = body.I32(sky_enter::kSecond);
        m_uCamp = body.U8(sky_enter::kCamp);
        FireUIEvent(m_pGameUI, 523, "%s", kNoArguments);
        break;
    case 2:
        OnSkyTeamReport(body, 0);
        break;
    case 4:
        OnSkyTeamReport(body, 1);
        break;
    case 3:
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", body.I16(sky_round_first::kA), body.I16(sky_round_first::kB),
                    -1, -1);
        break;
    case 5: {
        using namespace sky_rank;
        body.Copy(kBlock, m_SkyRank, sizeof(m_SkyRank));
        const int nCount = BodyReader(m_SkyRank, sizeof(m_SkyRank)).U16(kCount);
        FireUIEvent(m_pGameUI, 518, "%d", nCount < kMaxRows ? nCount : kMaxRows);
        break;
    }
    case 6:
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", -1, -1, body.I16(sky_round_last::kA),
                    body.I16(sky_round_last::kB));
        break;
    case 7:
        if (m_pInfoSystem != nullptr)
            m_pInfoSystem->Print("%s", "/C16记二次确认状态");
        m_bSecondConfirm = true;
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", -2, -1, -1, -1);
        break;
    default:
        break;
    }
}

// The counts are bytes, but only 14 members fit before each side's score.
void CPWorldActivity::OnSkyTeamReport(const BodyReader& body, int nKind)
{
    using namespace sky_team_report;
    const int nRed = body.U8(kRedCount) < kMaxMembers ? body.U8(kRedCount) : kMaxMembers;
    const int nBlue = body.U8(kBlueCount) < kMaxMembers ? body.U8(kBlueCount) : kMaxMembers;
    std::string strText;
    AppendPiece(strText, " rr = %d ", body.U16(kRedScore));
    AppendPiece(strText, " rrwin = %d ", body.U8(kRedWins));
    AppendPiece(strText, " br = %d ", body.U16(kBlueScore));
    AppendPiece(strText, " brwin = %d ", body.U8(kBlueWins));
    AppendMembers(strText, body, kRedMembers, nRed, 'r');
    AppendMembers(strText, body, kBlueMembers, nBlue, 'b');
    FireUIEvent(m_pGameUI, 517, " '%s', %d ", strText.c_str(), nKind);
}

// The server's count is 16-bit but only 100 rows are kept.
int CPWorldActivity::GetSkyRankText(lua_State* L)
{
    using namespace sky_rank;
    const BodyReader rank(m_SkyRank, sizeof(m_SkyRank));
    const int nCount = rank.U16(kCount) < kMaxRows ? rank.U16(kCount) : kMaxRows;
    const int nIndex = LuaArgInt(L, 1);
    if (lua_gettop(L) < 1 || nIndex < 0 || nIndex >= nCount) {
        lua_pushnil(L);
        return 1;
    }
    const BodyReader row = rank.From(kRows + static_cast<size_t>(nIndex) * kRowSize);
    char szNick[kNameWidth + 1];
    char szFamily[kNameWidth + 1];
    row.CopyText(kNickname, kNameWidth, szNick, sizeof(szNick));
    row.CopyText(kFamily, kNameWidth, szFamily, sizeof(szFamily));
    char szText[512];
    std::snprintf(szText, sizeof(szText),
                  " gid = %llu nickname = %s level = %d family = %s occupation = %d kingtimes = %d totalkill = %d ",
                  static_cast<unsigned long long>(row.U64(kGid)), szNick, row.U16(kLevel), szFamily, row.I8(kOccupation),
                  row.U16(kKingTimes), row.U16(kTotalKills));
    lua_pushstring(L, szText);
    return 1;
}

int CPWorldActivity::GetCurCamp(lua_State* L)
{
    lua_pushinteger(L, m_uCamp);
    return 1;
}

int CPWorldActivity::GetCurMapTimeStamp(lua_State* L)
{
    lua_pushinteger(L, m_nSkyTimeStamp);
    return 1;
}

void CPWorldActivity::OnSofaMsg(const BodyReader& body)
{
    switch (body.U8(kSubType)) {
    case 1:
        OnSofaRoomList(body);
        break;
    case 2: {
        using namespace sofa_current_room;
        body.Copy(kBlock, m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom));
        const BodyReader room(m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom));
        char szOwner[kNameWidth + 1];
        room.CopyText(kOwner, kNameWidth, szOwner, sizeof(szOwner));
        FireUIEvent(m_pGameUI, 553, "%d, %d, '%s', %d, %d", room.I32(kA), room.I32(kB), szOwner, room.I32(kC),
                    room.I32(kD));
        break;
    }
    default:
        break;
    }
}

void CPWorldActivity::OnSofaRoomList(const BodyReader& body)
{
    body.Copy(sofa_rooms::kBlock, m_SofaRooms, sizeof(m_SofaRooms));
    FireUIEvent(m_pGameUI, 551, "%s", kNoArguments);
    for (int i = 0; i < sofa_rooms::kRankRows; ++i)
        AnnounceSofaRank(i);
    AnnounceSofaRewards();
}

// Every filled row asks for its player's looks; the batch goes out with the
// last filled row.
void CPWorldActivity::AnnounceSofaRank(int nRow)
{
    using namespace sofa_rooms;
    const BodyReader rooms(m_SofaRooms, sizeof(m_SofaRooms));
    const BodyReader row = rooms.From(kRanking + static_cast<size_t>(nRow) * kRankRowSize);
    const int64_t nGid = row.I64(kRankGid);
    if (nGid == 0) {
        FireUIEvent(m_pGameUI, 415, "%d,%d,%d,'%s','%s','%s'", 74, nRow, 0, "", "", "");
        return;
    }
    ILoginMgr* pLoginMgr = LoginMgr();
    const char* szServer = pLoginMgr ? pLoginMgr->GetServerName(row.U8(kRankServer)) : nullptr;
    char szName[kRankNameWidth + 1];
    row.CopyText(kRankName, kRankNameWidth, szName, sizeof(szName));
    FireUIEvent(m_pGameUI, 415, "%d,%d,%d,'%s','%s','%s'", 74, nRow, row.I32(kRankValue), Int64ToString(nGid).c_str(),
                szName, szServer ? szServer : "");
    const bool bLast = nRow == kRankRows - 1 || rooms.I64(kRanking + (nRow + 1) * kRankRowSize + kRankGid) == 0;
    if (m_pVelmark != nullptr)
        m_pVelmark->RequestAppearance(static_cast<int>(nGid), static_cast<int>(nGid >> 32), bLast);
}

void CPWorldActivity::AnnounceSofaRewards()
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kSofaRewardTable, kTenIntsRecordSize);
    const uint16_t uKey = kSofaRewardKey;
    const BodyReader record(pTable ? pTable->Find(&uKey, 2) : nullptr, kTenIntsRecordSize);
    if (record.Empty())
        return;
    for (int p = 0; p < 10; ++p) {
        const int nItemId = record.I32(2 + 4 * static_cast<size_t>(p));
        if (nItemId != 0)
            FireUIEvent(m_pGameUI, 554, " %d, %d", nItemId, p);
    }
}

int CPWorldActivity::GetSofaRoomInfo(lua_State* L)
{
    using namespace sofa_rooms;
    const int nIndex = LuaArgInt(L, 1);
    if (lua_gettop(L) != 1 || m_pGameUI == nullptr || m_pGameUI->GetScript() == nullptr || nIndex < 0 ||
        nIndex >= kRooms)
        return 0;
    const BodyReader room(m_SofaRooms + static_cast<size_t>(nIndex) * kRoomSize, kRoomSize);
    char szText[kNameWidth + 1];
    room.CopyText(kRoomText, kNameWidth, szText, sizeof(szText));
    ScriptTable table(m_pGameUI, L);
    table.Text(szText, "text");
    table.Number(room.I32(kRoomNum), "num");
    return table.Result();
}

// Message 112 category 25: the room list. With one argument the list is
// asked for anew and the old rooms forgotten.
int CPWorldActivity::RequestSofaRooms(lua_State* L)
{
    const bool bFresh = lua_gettop(L) == 1;
    Request req(LoginMgr(), Request::kClearAll);
    req.U8(kCategorySofa)    // 0 u8: category
        .U8(bFresh ? 1 : 2); // 1 u8: 1 the list anew, 2 the list again
    req.Send(kMsgActivity);
    if (bFresh)
        std::memset(m_SofaRooms, 0, sofa_rooms::kRoomsSize);
    return 0;
}

// Message 112 category 25: enter a room; a negative room sends 5 alone.
int CPWorldActivity::RequestEnterRoom(lua_State* L)
{
    ILoginMgr* pLoginMgr = LoginMgr();
    if (pLoginMgr == nullptr || !CheckEnterLevel())
        return 0;
    const int nRoom = LuaArgInt(L, 1);
    Request req(pLoginMgr, Request::kClearAll);
    if (nRoom < 0)
        req.U8(kCategorySofa)  // 0 u8: category
            .U8(5);            // 1 u8: 5, nothing follows
    else
        req.U8(kCategorySofa)                          // 0 u8: category
            .U8(4)                                     // 1 u8: 4
            .U32(static_cast<uint32_t>(nRoom) + 1);    // 2 u32: the room's number, 1-based
    req.Send(kMsgActivity);
    return 0;
}

// Rooms are for level 90 and above; without a character nobody enters.
bool CPWorldActivity::CheckEnterLevel() const
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pMain != nullptr && pMain->GetAttr(kLevelAttr, 0) >= kRequiredLevel)
        return true;
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipLevelTooLow, 0);
    return false;
}

int CPWorldActivity::UpdateStageInfo(lua_State* L)
{
    if (lua_gettop(L) != 1 || m_pGameUI == nullptr)
        return 0;
    const int nStage = LuaArgInt(L, 1);
    if (nStage < 0) {
        FireUIEvent(m_pGameUI, 552, "'当前时间不在活动时间段内'");
        return 0;
    }
    char szText[256] = "";
    if (nStage <= 2) {
        static const char kSeparator[] = "、";
        std::string strText = "大奖号码是";
        bool bAny = false;
        for (int i = 0; i < sofa_rooms::kJackpotNumbers; ++i) {
            const size_t nAt = sofa_rooms::kJackpots + static_cast<size_t>(nStage) * sofa_rooms::kJackpotNumbers + i;
            const int nNumber = m_SofaRooms[nAt];
            if (nNumber == 0)
                continue;
            AppendPiece(strText, "%d%s", nNumber, kSeparator);
            bAny = true;
        }
        if (bAny) {
            strText.resize(strText.size() - (sizeof(kSeparator) - 1));
            strText += "，快去抢吧！";
            std::snprintf(szText, sizeof(szText), "%s", strText.c_str());
        }
    } else if (nStage == 3) {
        std::snprintf(szText, sizeof(szText), "%s", "最后一轮，房间号越小奖励越大，快去抢吧！");
    }
    FireUIEvent(m_pGameUI, 552, "'%s'", szText);
    return 0;
}

int CPWorldActivity::SelectRoomOwner(lua_State* L)
{
    if (m_pActorMgr == nullptr)
        return 0;
    char szOwner[kNameWidth + 1];
    const BodyReader room(m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom));
    room.CopyText(sofa_current_room::kOwner, kNameWidth, szOwner, sizeof(szOwner));
    const char* szName = lua_gettop(L) >= 1 ? LuaArgText(L, 1) : szOwner;
    if (szName[0] == '\0')
        return 0;
    IActor* pActor = m_pActorMgr->FindActorByName(szName);
    if (pActor != nullptr) {
        m_pActorMgr->SelectTarget(pActor->GetId());
        m_pActorMgr->FocusActor(pActor, 1, 0);
    }
    return 0;
}
