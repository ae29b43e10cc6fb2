#include "GameLogic/Velmark/FurtherRankLists.h"

#include <algorithm>
#include <cstdio>
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/RankingLogic.h"
#include "IInfoSystem.h"
#include "INetwork.h"
#include "StringDecoder.h"

namespace {
constexpr int kUIRankDlgImgInfo = 415;
constexpr size_t kTextWidth = 32;

constexpr int kZoneRowsMax = 200;
constexpr int kActivityScoreType = 73;
constexpr int kActivityScoreRowsMax = 100;
constexpr int kActivityTimeBaseType = 51;
constexpr int kActivityTimeListsMax = 3;
constexpr int kSubListRowsMax = 20;
constexpr int kDragonHallType = 55;
constexpr int kDragonHallRowsMax = 100;
constexpr int kFamilyBattleType = 31;
constexpr int kFamilyBattleRowsMax = 500;
constexpr int kFamilyListType = 32;
constexpr int kFamilyTimeListsMax = 4;
constexpr int kFamilyCountKind = 3;

// Message 49, zone ranks, from body byte 3 (zone_rank_head::kPayload); "in a row"
// counts from the row's start, which holds rank_row's GID and name.
namespace zone_ranks {
constexpr size_t kKind = 0;        // u8: 2 list 71, 1 list 72, else no list (only the appearance batch goes out)
constexpr size_t kOwnRank = 1;     // u8: the player's rank in that list; 0 none
constexpr size_t kRows = 2;        // u8: rows that follow, kRowSize bytes each, at most kZoneRowsMax read
constexpr size_t kFirstRow = 19;
constexpr size_t kRowSize = 51;
constexpr size_t kValue = 40;      // in a row: i32, the ranked value
constexpr size_t kZoneId = 44;     // in a row: i8, the zone (server) id, shown by its server name
}  // namespace zone_ranks

// Message 50, the family channel.
namespace family_reply {
constexpr size_t kResult = 0;   // i16: 0 ok, else the reply is ignored, no tip
constexpr size_t kGroup = 2;    // u8: the group
constexpr size_t kType = 3;     // u8: the type within the group
constexpr size_t kPayload = 4;  // by kGroup/kType: 26/7 family_time_lists, 28/8 family_battle_ranks, 33/29 family_list
}  // namespace family_reply

// Message 50, group 26 type 7: the family time lists, from body byte 4
// (family_reply::kPayload); "in a sub-list" and "in a row" count from their starts,
// a row holding rank_row's GID and name (the family's).
namespace family_time_lists {
constexpr size_t kLists = 0;        // u8: sub-lists that follow, kListSize bytes each, at most kFamilyTimeListsMax read
constexpr size_t kFirstList = 1;
constexpr size_t kListSize = 1042;
constexpr size_t kKind = 0;         // in a sub-list: u8, 1 list 33, 3 list 34, 2 list 35, 4 list 36; other kinds list -1
constexpr size_t kRows = 1;         // in a sub-list: u8, rows that follow, kRowSize bytes each, at most kSubListRowsMax read
constexpr size_t kFirstRow = 2;     // in a sub-list
constexpr size_t kRowSize = 52;
constexpr size_t kValue = 40;       // in a row: i32, a count of times when kKind is 3, else seconds; shown as text
constexpr size_t kExtra = 48;       // in a row: i32, kept as the extra value
}  // namespace family_time_lists

// Message 50, group 28 type 8: the family battle ranks, from body byte 4
// (family_reply::kPayload); "in a row" from the row's start, which holds
// rank_row's GID and name (the family's).
namespace family_battle_ranks {
constexpr size_t kRows = 0;       // i16: rows that follow, kRowSize bytes each, at most kFamilyBattleRowsMax read
constexpr size_t kFirstRow = 2;
constexpr size_t kRowSize = 48;
constexpr size_t kScore = 40;     // in a row: i32, the family's score
constexpr size_t kJoinState = 44; // in a row: i32, the join state, kept as the extra value
}  // namespace family_battle_ranks

// Message 50, group 33 type 29: the family list, from body byte 4
// (family_reply::kPayload); "in a row" from the row's start, which holds
// rank_row's GID and name (the family's).
namespace family_list {
constexpr size_t kRows = 0;       // u8: rows that follow, kRowSize bytes each, at most kSubListRowsMax read
constexpr size_t kFirstRow = 1;
constexpr size_t kRowSize = 49;
constexpr size_t kValue1 = 40;    // in a row: u8, the first value
constexpr size_t kValue2 = 41;    // in a row: i32, the second value
constexpr size_t kExtra = 45;     // in a row: i32, kept as the extra value
}  // namespace family_list

// Message 112, the activity channel, as far as the ranking lists read it; bytes 1-2,
// the channel's result, are not read here.
namespace activity_reply {
constexpr size_t kCategory = 0;         // i8: 8 time lists, 11 score list, 27 dragon hall; others are not ours
constexpr size_t kPayload = 3;          // category 8: activity_time_lists; 11: activity_scores
constexpr size_t kDragonHallList = 3;   // category 27: u8, 1 when the dragon-hall list follows, else nothing is read
constexpr size_t kDragonHallRows = 4;   // category 27 with kDragonHallList 1: the dragon-hall list (dragon_hall)
}  // namespace activity_reply

// Message 112, category 8: the activity time lists, from body byte 3
// (activity_reply::kPayload); "in a sub-list" and "in a row" count from their
// starts, a row holding rank_row's GID and name.
namespace activity_time_lists {
constexpr size_t kLists = 0;       // u8: sub-lists that follow, kListSize bytes each, at most kActivityTimeListsMax read
constexpr size_t kFirstList = 1;
constexpr size_t kListSize = 963;
constexpr size_t kKind = 0;        // in a sub-list: u8, k for list 51 + k
constexpr size_t kRows = 1;        // in a sub-list: i16, rows that follow, kRowSize bytes each, at most kSubListRowsMax read
constexpr size_t kFirstRow = 3;    // in a sub-list
constexpr size_t kRowSize = 48;
constexpr size_t kValue1 = 40;     // in a row: u16, the first value
constexpr size_t kValue2 = 42;     // in a row: i16, the second value
constexpr size_t kSeconds = 44;    // in a row: i32, a time in seconds, shown as h:m:s
}  // namespace activity_time_lists

// Message 112, category 11: the activity score list, from body byte 3
// (activity_reply::kPayload); "in a row" from the row's start, which holds
// rank_row's GID and name.
namespace activity_scores {
constexpr size_t kList = 0;        // u8: 5 for this list, else the reply is not ours
constexpr size_t kRows = 1;        // i16: rows that follow, kRowSize bytes each, at most kActivityScoreRowsMax read
constexpr size_t kFirstRow = 3;
constexpr size_t kRowSize = 80;
constexpr size_t kText = 40;       // in a row: char[kTextWidth], the row's text
constexpr size_t kExtra2 = 72;     // in a row: u16, the second extra value
constexpr size_t kValue1 = 75;     // in a row: u16, the first value
constexpr size_t kValue2 = 77;     // in a row: u16, the second value, announced for row 0
}  // namespace activity_scores

// Message 112, category 27: the dragon-hall list, from body byte 4
// (activity_reply::kDragonHallRows); "in a row" from the row's start, which holds
// rank_row's GID and name.
namespace dragon_hall {
constexpr size_t kRows = 0;        // i16: rows that follow, kRowSize bytes each, at most kDragonHallRowsMax read
constexpr size_t kFirstRow = 2;
constexpr size_t kRowSize = 81;
constexpr size_t kText = 40;       // in a row: char[kTextWidth], the row's text
constexpr size_t kValue1 = 72;     // in a row: u16, the first value
constexpr size_t kKind = 74;       // in a row: u8, the row's kind
constexpr size_t kZoneId = 76;     // in a row: i8, the zone (server) id, kept as the second extra value
constexpr size_t kValue2 = 77;     // in a row: u16, the second value
constexpr size_t kExtra = 79;      // in a row: u16, kept as the extra value
}  // namespace dragon_hall

// The GID and the 32-byte name every row begins with.
stRankEntry ReadIdAndName(const BodyReader& body, size_t nOffset)
{
    stRankEntry entry;
    entry.nGid = body.I64(nOffset + rank_row::kGid);
    body.CopyText(nOffset + rank_row::kName, kRankNameWidth, entry.szName, sizeof(entry.szName));
    return entry;
}

int FamilyTimeType(int nKind)
{
    switch (nKind) {
    case 1: return 33;
    case 3: return 34;
    case 2: return 35;
    case 4: return 36;
    }
    return -1;
}

std::string FormatText(size_t nSize, const char* szFormat, int a, int b = 0, int c = 0)
{
    char szText[260];
    std::snprintf(szText, std::min(nSize, sizeof(szText)), szFormat, a, b, c);
    return szText;
}

// "1小时2分5秒", "2分5秒" or "59秒"; kind 3 counts times instead.
std::string FamilyTimeText(int nKind, int nValue)
{
    if (nKind == kFamilyCountKind)
        return FormatText(260, DECODED("%d次"), nValue);
    const int h = nValue / 3600;
    const int m = (nValue - 3600 * h) / 60;
    const int s = nValue - 3600 * h - 60 * m;
    if (h > 0)
        return FormatText(260, DECODED("%d小时%d分%d秒"), h, m, s);
    if (m > 0)
        return FormatText(260, DECODED("%d分%d秒"), m, s);
    return FormatText(260, DECODED("%d秒"), s);
}

std::string ClockText(int nSeconds)
{
    const int h = nSeconds / 3600;
    const int m = (nSeconds - 3600 * h) / 60;
    return FormatText(32, "%d:%d:%d", h, m, nSeconds - 3600 * h - 60 * m);
}

// Rows below both the count and the limit; a negative count reads as none.
int RowsToRead(int nCount, int nMax)
{
    return std::clamp(nCount, 0, nMax);
}

}  // namespace

void CFurtherRankLists::Bind(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IInfoSystem* pInfoSystem)
{
    m_pGameUI = pGameUI;
    m_pLoginMgr = pLoginMgr;
    m_pInfoSystem = pInfoSystem;
}

// Each request names the list it wants by the selector bytes its reply comes back with.
void CFurtherRankLists::RequestRefreshExtras()
{
    // Message 49: zone ranks, part 1 then part 2.
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(13)  // 0, u8: zone ranks
        .U8(1)   // 1, u8: part 1
        .Send(49);
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(13)  // 0, u8: zone ranks
        .U8(2)   // 1, u8: part 2
        .Send(49);
    // Message 112: the activity score list, the time lists, list 25 (read elsewhere), the dragon hall.
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(11)  // 0, u8: category, the score list
        .U8(5)   // 1, u8: list 5, back at byte 3 of the reply
        .Send(112);
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(8)   // 0, u8: category, the time lists
        .Send(112);
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(25)  // 0, u8: category 25
        .U8(1)   // 1, u8: 1
        .Send(112);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("/C16拉取千重神龙殿排行数据"));
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(27)  // 0, u8: category, the dragon hall
        .U8(1)   // 1, u8: 1, back at byte 3 of the reply
        .Send(112);
    // Message 50: the family list, the family time lists, the family battle ranks.
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(33)  // 0, u16: group
        .U8(29)   // 2, u8: type
        .Send(50);
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(26)  // 0, u16: group
        .U8(7)    // 2, u8: type
        .Send(50);
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(28)  // 0, u16: group
        .U8(8)    // 2, u8: type
        .Send(50);
}

std::string CFurtherRankLists::ZoneName(int nZoneId) const
{
    const char* szName = m_pLoginMgr ? m_pLoginMgr->GetServerName(nZoneId) : nullptr;
    if (szName != nullptr)
        return szName;
    return FormatText(32, DECODED("UnKownZone：%d"), nZoneId);
}

void CFurtherRankLists::AnnounceLeader(int nType, int64_t nGid, int nValue, const char* szName)
{
    if (nGid != 0)
        m_Owner.QueueAppearance(nGid);
    FireUIEvent(m_pGameUI, kUIRankDlgImgInfo, "%d,%d,%d,'%s','%s','%s'", nType, 0, nValue,
                Int64ToString(nGid).c_str(), nGid != 0 ? szName : "", "");
}

void CFurtherRankLists::OnZoneRanks(const BodyReader& payload)
{
    using namespace zone_ranks;
    const int nKind = payload.U8(kKind);
    if (nKind == 1 || nKind == 2) {
        const int nType = nKind == 2 ? 71 : 72;
        stRankList& list = m_Owner.EmptyList(nType);
        list.nOwnRank = payload.U8(kOwnRank) != 0 ? payload.U8(kOwnRank) : -1;
        const int nRows = RowsToRead(payload.U8(kRows), kZoneRowsMax);
        for (int i = 0; i < nRows; ++i) {
            const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(i);
            stRankEntry entry = ReadIdAndName(payload, nRow);
            entry.nValue1 = payload.I32(nRow + kValue);
            entry.strText = ZoneName(payload.I8(nRow + kZoneId));
            list.entries.push_back(entry);
        }
        const stRankEntry leader = list.entries.empty() ? stRankEntry() : list.entries.front();
        m_Owner.FinishRankList(static_cast<uint8_t>(nType), list.nOwnRank);
        AnnounceLeader(nType, leader.nGid, leader.nValue1, leader.szName);
    }
    m_Owner.SendAppearanceRequest();
}

int CFurtherRankLists::OnFamilyMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || body.I16(family_reply::kResult) != 0)
        return 0;
    const int nGroup = body.U8(family_reply::kGroup);
    const int nType = body.U8(family_reply::kType);
    const BodyReader payload = body.From(family_reply::kPayload);
    if (nGroup == 26 && nType == 7)
        OnFamilyTimeLists(payload);
    else if (nGroup == 28 && nType == 8)
        OnFamilyBattleRanks(payload);
    else if (nGroup == 33 && nType == 29)
        OnFamilyList(payload);
    return 0;
}

void CFurtherRankLists::OnFamilyTimeLists(const BodyReader& payload)
{
    using namespace family_time_lists;
    const int nLists = RowsToRead(payload.U8(kLists), kFamilyTimeListsMax);
    for (int s = 0; s < nLists; ++s) {
        const BodyReader sub = payload.From(kFirstList + kListSize * static_cast<size_t>(s));
        const int nKind = sub.U8(kKind);
        const int nType = FamilyTimeType(nKind);
        stRankList& list = m_Owner.EmptyList(nType);
        const int nRows = RowsToRead(sub.U8(kRows), kSubListRowsMax);
        for (int j = 0; j < nRows; ++j) {
            const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(j);
            stRankEntry entry = ReadIdAndName(sub, nRow);
            entry.strText = FamilyTimeText(nKind, sub.I32(nRow + kValue));
            entry.nExtra = sub.I32(nRow + kExtra);
            list.entries.push_back(entry);
        }
        m_Owner.FinishRankList(static_cast<uint8_t>(nType), -1);
    }
}

void CFurtherRankLists::OnFamilyBattleRanks(const BodyReader& payload)
{
    using namespace family_battle_ranks;
    stRankList& list = m_Owner.EmptyList(kFamilyBattleType);
    const int nRows = RowsToRead(payload.I16(kRows), kFamilyBattleRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.nValue1 = payload.I32(nRow + kScore);
        entry.nExtra = payload.I32(nRow + kJoinState);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kFamilyBattleType, -1);
}

void CFurtherRankLists::OnFamilyList(const BodyReader& payload)
{
    using namespace family_list;
    stRankList& list = m_Owner.EmptyList(kFamilyListType);
    const int nRows = RowsToRead(payload.U8(kRows), kSubListRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.nValue1 = payload.U8(nRow + kValue1);
        entry.nValue2 = payload.I32(nRow + kValue2);
        entry.nExtra = payload.I32(nRow + kExtra);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kFamilyListType, -1);
}

int CFurtherRankLists::OnActivityReply(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (m_pGameUI == nullptr || body.Empty())
        return 1;
    using namespace activity_reply;
    switch (body.I8(kCategory)) {
    case 8: OnActivityTimeLists(body.From(kPayload)); break;
    case 11: OnActivityScoreList(body.From(kPayload)); break;
    case 27:
        if (body.U8(kDragonHallList) == 1)
            OnDragonHallList(body.From(kDragonHallRows));
        break;
    }
    return 0;
}

void CFurtherRankLists::OnActivityTimeLists(const BodyReader& payload)
{
    using namespace activity_time_lists;
    const int nLists = RowsToRead(payload.U8(kLists), kActivityTimeListsMax);
    for (int s = 0; s < nLists; ++s) {
        const BodyReader sub = payload.From(kFirstList + kListSize * static_cast<size_t>(s));
        const int nType = kActivityTimeBaseType + sub.U8(kKind);
        stRankList& list = m_Owner.EmptyList(nType);
        const int nRows = RowsToRead(sub.I16(kRows), kSubListRowsMax);
        for (int j = 0; j < nRows; ++j) {
            const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(j);
            stRankEntry entry = ReadIdAndName(sub, nRow);
            entry.nValue1 = sub.U16(nRow + kValue1);
            entry.nValue2 = sub.I16(nRow + kValue2);
            entry.strText = ClockText(sub.I32(nRow + kSeconds));
            list.entries.push_back(entry);
        }
        m_Owner.FinishRankList(static_cast<uint8_t>(nType), -1);
    }
}

void CFurtherRankLists::OnActivityScoreList(const BodyReader& payload)
{
    using namespace activity_scores;
    if (payload.U8(kList) != 5)
        return;
    stRankList& list = m_Owner.EmptyList(kActivityScoreType);
    list.nOwnRank = -1;
    const int nRows = RowsToRead(payload.I16(kRows), kActivityScoreRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.strText = payload.Text(nRow + kText, kTextWidth);
        entry.nExtra2 = payload.U16(nRow + kExtra2);
        entry.nValue1 = payload.U16(nRow + kValue1);
        entry.nValue2 = payload.U16(nRow + kValue2);
        list.entries.push_back(entry);
    }
    const stRankEntry leader = list.entries.empty() ? stRankEntry() : list.entries.front();
    m_Owner.FinishRankList(kActivityScoreType, -1);
    AnnounceLeader(kActivityScoreType, leader.nGid, leader.nValue2, leader.szName);
    m_Owner.SendAppearanceRequest();
}

void CFurtherRankLists::OnDragonHallList(const BodyReader& payload)
{
    using namespace dragon_hall;
    const int nCount = payload.I16(kRows);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("/C16收到千重神龙殿排行数据%d项"), nCount);
    stRankList& list = m_Owner.EmptyList(kDragonHallType);
    const int nRows = RowsToRead(nCount, kDragonHallRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = kFirstRow + kRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.strText = payload.Text(nRow + kText, kTextWidth);
        entry.nValue1 = payload.U16(nRow + kValue1);
        entry.byKind = payload.U8(nRow + kKind);
        entry.nExtra2 = static_cast<uint32_t>(static_cast<int32_t>(payload.I8(nRow + kZoneId)));
        entry.nValue2 = payload.U16(nRow + kValue2);
        entry.nExtra = payload.U16(nRow + kExtra);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kDragonHallType, -1);
}

void CFurtherRankLists::JoinFamily(int64_t nFamilyId)
{
    if (nFamilyId != 0)
        Request(m_pLoginMgr, Request::kClearAll)
            .U16(7)          // 0, u16: group, joining
            .U8(1)           // 2, u8: type, plain join
            .I64(nFamilyId)  // 3, i64: the family id
            .Send(50);
}

void CFurtherRankLists::JoinFamilyWithCheck(int64_t nFamilyId, const char* szCheck)
{
    const char* szText = szCheck ? szCheck : "";
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(7)                                               // 0, u16: group, joining
        .U8(2)                                                // 2, u8: type, join with a check text
        .I64(nFamilyId)                                       // 3, i64: the family id
        .Bytes(szText, GbkFitLength(szText, kCheckTextMax))   // 11, char[41]: the check text, zero-ended
        .Send(50);
}

void CFurtherRankLists::AskForOtherHistory(int64_t nFamilyId)
{
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(28)         // 0, u16: group, family battles
        .U8(14)          // 2, u8: type, another family's record
        .I64(nFamilyId)  // 3, i64: the family id
        .Send(50);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("拉取家族的家族战绩(CPP)：%lld"), static_cast<long long>(nFamilyId));
}
