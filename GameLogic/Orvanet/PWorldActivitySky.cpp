// The sky battlefield (category 11: rounds, team reports, ranking) and the
// PVP sofa rooms (category 25: rooms, jackpots, the sofa ranking), with
// their script functions.
#include "GameLogic/Orvanet/PWorldActivity.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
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
constexpr int kTeamMembers = 14;  // what fits of a side before its score
constexpr int kTeamMemberSize = 50;
constexpr int kNameWidth = 32;
constexpr int kSkyRankRows = 100;
constexpr int kSkyRankRowSize = 80;
constexpr int kRooms = 50;
constexpr int kRoomSize = 40;
constexpr size_t kRoomRecordsSize = kRooms * kRoomSize;
constexpr size_t kJackpots = 2000;
constexpr size_t kSofaRankRows = 2020;
constexpr int kSofaRankCount = 10;
constexpr int kSofaRankRowSize = 59;
constexpr int kSofaNameWidth = 34;
constexpr int kSofaRewardTable = 92;
constexpr int kSofaRewardKey = 38;
constexpr int kRequiredLevel = 90;
constexpr int kLevelAttr = 103;
constexpr int kTipLevelTooLow = 24632;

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
    for (int k = 1; k <= nCount; ++k) {
        const size_t nAt = nFirst + static_cast<size_t>(k - 1) * kTeamMemberSize;
        char szName[kNameWidth + 1];
        body.CopyText(nAt, kNameWidth, szName, sizeof(szName));
        AppendPiece(strText, " %cmname%d = %s ", chSide, k, szName);
        AppendPiece(strText, " %cmkill%d = %d ", chSide, k, body.U16(nAt + 32));
    }
}
}  // namespace

void CPWorldActivity::OnSkyBattleMsg(const BodyReader& body)
{
    switch (body.U8(3)) {
    case 1:
        m_nSkyTimeStamp = body.I32(4);
        m_nSkySecond = body.I32(8);
        m_uCamp = body.U8(12);
        FireUIEvent(m_pGameUI, 523, "%s", kNoArguments);
        break;
    case 2:
        OnSkyTeamReport(body, 0);
        break;
    case 4:
        OnSkyTeamReport(body, 1);
        break;
    case 3:
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", body.I16(5), body.I16(7), -1, -1);
        break;
    case 5: {
        body.Copy(4, m_SkyRank, sizeof(m_SkyRank));
        const int nCount = BodyReader(m_SkyRank, sizeof(m_SkyRank)).U16(0);
        FireUIEvent(m_pGameUI, 518, "%d", nCount < kSkyRankRows ? nCount : kSkyRankRows);
        break;
    }
    case 6:
        FireUIEvent(m_pGameUI, 515, "%d, %d, %d, %d", -1, -1, body.I16(4), body.I16(6));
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
    const int nRed = body.U8(4) < kTeamMembers ? body.U8(4) : kTeamMembers;
    const int nBlue = body.U8(767) < kTeamMembers ? body.U8(767) : kTeamMembers;
    std::string strText;
    AppendPiece(strText, " rr = %d ", body.U16(757));
    AppendPiece(strText, " rrwin = %d ", body.U8(761));
    AppendPiece(strText, " br = %d ", body.U16(1520));
    AppendPiece(strText, " brwin = %d ", body.U8(1524));
    AppendMembers(strText, body, 13, nRed, 'r');
    AppendMembers(strText, body, 776, nBlue, 'b');
    FireUIEvent(m_pGameUI, 517, " '%s', %d ", strText.c_str(), nKind);
}

// The server's count is 16-bit but only 100 rows are kept.
int CPWorldActivity::GetSkyRankText(lua_State* L)
{
    const BodyReader rank(m_SkyRank, sizeof(m_SkyRank));
    const int nCount = rank.U16(0) < kSkyRankRows ? rank.U16(0) : kSkyRankRows;
    const int nIndex = LuaArgInt(L, 1);
    if (lua_gettop(L) < 1 || nIndex < 0 || nIndex >= nCount) {
        lua_pushnil(L);
        return 1;
    }
    const BodyReader row = rank.From(2 + static_cast<size_t>(nIndex) * kSkyRankRowSize);
    char szNick[kNameWidth + 1];
    char szFamily[kNameWidth + 1];
    row.CopyText(8, kNameWidth, szNick, sizeof(szNick));
    row.CopyText(40, kNameWidth, szFamily, sizeof(szFamily));
    char szText[512];
    std::snprintf(szText, sizeof(szText),
                  " gid = %llu nickname = %s level = %d family = %s occupation = %d kingtimes = %d totalkill = %d ",
                  static_cast<unsigned long long>(row.U64(0)), szNick, row.U16(72), szFamily, row.I8(74), row.U16(75),
                  row.U16(77));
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
    switch (body.U8(3)) {
    case 1:
        OnSofaRoomList(body);
        break;
    case 2: {
        body.Copy(4, m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom));
        const BodyReader room(m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom));
        char szOwner[kNameWidth + 1];
        room.CopyText(8, kNameWidth, szOwner, sizeof(szOwner));
        FireUIEvent(m_pGameUI, 553, "%d, %d, '%s', %d, %d", room.I32(0), room.I32(4), szOwner, room.I32(40),
                    room.I32(44));
        break;
    }
    default:
        break;
    }
}

void CPWorldActivity::OnSofaRoomList(const BodyReader& body)
{
    body.Copy(4, m_SofaRooms, sizeof(m_SofaRooms));
    FireUIEvent(m_pGameUI, 551, "%s", kNoArguments);
    for (int i = 0; i < kSofaRankCount; ++i)
        AnnounceSofaRank(i);
    AnnounceSofaRewards();
}

// Every filled row asks for its player's looks; the batch goes out with the
// last filled row.
void CPWorldActivity::AnnounceSofaRank(int nRow)
{
    const BodyReader rooms(m_SofaRooms, sizeof(m_SofaRooms));
    const BodyReader row = rooms.From(kSofaRankRows + static_cast<size_t>(nRow) * kSofaRankRowSize);
    const int64_t nGid = row.I64(0);
    if (nGid == 0) {
        FireUIEvent(m_pGameUI, 415, "%d,%d,%d,'%s','%s','%s'", 74, nRow, 0, "", "", "");
        return;
    }
    ILoginMgr* pLoginMgr = LoginMgr();
    const char* szServer = pLoginMgr ? pLoginMgr->GetServerName(row.U8(58)) : nullptr;
    char szName[kSofaNameWidth + 1];
    row.CopyText(8, kSofaNameWidth, szName, sizeof(szName));
    FireUIEvent(m_pGameUI, 415, "%d,%d,%d,'%s','%s','%s'", 74, nRow, row.I32(42), Int64ToString(nGid).c_str(), szName,
                szServer ? szServer : "");
    const bool bLast = nRow == kSofaRankCount - 1 || rooms.I64(kSofaRankRows + (nRow + 1) * kSofaRankRowSize) == 0;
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
    const int nIndex = LuaArgInt(L, 1);
    if (lua_gettop(L) != 1 || m_pGameUI == nullptr || m_pGameUI->GetScript() == nullptr || nIndex < 0 ||
        nIndex >= kRooms)
        return 0;
    const BodyReader room(m_SofaRooms + static_cast<size_t>(nIndex) * kRoomSize, kRoomSize);
    char szText[kNameWidth + 1];
    room.CopyText(8, kNameWidth, szText, sizeof(szText));
    ScriptTable table(m_pGameUI, L);
    table.Text(szText, "text");
    table.Number(room.I32(4), "num");
    return table.Result();
}

// With one argument the list is asked for anew and the old rooms forgotten.
int CPWorldActivity::RequestSofaRooms(lua_State* L)
{
    const bool bFresh = lua_gettop(L) == 1;
    Request req(LoginMgr(), Request::kClearAll);
    req.U8(kCategorySofa).U8(bFresh ? 1 : 2);
    req.Send(kMsgActivity);
    if (bFresh)
        std::memset(m_SofaRooms, 0, kRoomRecordsSize);
    return 0;
}

int CPWorldActivity::RequestEnterRoom(lua_State* L)
{
    ILoginMgr* pLoginMgr = LoginMgr();
    if (pLoginMgr == nullptr || !CheckEnterLevel())
        return 0;
    const int nRoom = LuaArgInt(L, 1);
    Request req(pLoginMgr, Request::kClearAll);
    if (nRoom < 0)
        req.U8(kCategorySofa).U8(5);
    else
        req.U8(kCategorySofa).U8(4).U32(static_cast<uint32_t>(nRoom) + 1);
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
        for (int i = 0; i < 5; ++i) {
            const int nNumber = m_SofaRooms[kJackpots + static_cast<size_t>(nStage) * 5 + i];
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
    BodyReader(m_SofaCurrentRoom, sizeof(m_SofaCurrentRoom)).CopyText(8, kNameWidth, szOwner, sizeof(szOwner));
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
