#include "GameLogic/Velmark/FurtherRankLists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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
constexpr size_t kZoneRows = 19;
constexpr size_t kZoneRowSize = 51;
constexpr int kActivityScoreType = 73;
constexpr int kActivityScoreRowsMax = 100;
constexpr size_t kActivityScoreRowSize = 80;
constexpr int kActivityTimeBaseType = 51;
constexpr int kActivityTimeListsMax = 3;
constexpr size_t kActivityTimeListSize = 963;
constexpr int kSubListRowsMax = 20;
constexpr size_t kActivityTimeRowSize = 48;
constexpr int kDragonHallType = 55;
constexpr int kDragonHallRowsMax = 100;
constexpr size_t kDragonHallRowSize = 81;
constexpr int kFamilyBattleType = 31;
constexpr int kFamilyBattleRowsMax = 500;
constexpr size_t kFamilyBattleRowSize = 48;
constexpr int kFamilyListType = 32;
constexpr size_t kFamilyRowSize = 49;
constexpr int kFamilyTimeListsMax = 4;
constexpr size_t kFamilyTimeListSize = 1042;
constexpr size_t kFamilyTimeRowSize = 52;
constexpr int kFamilyCountKind = 3;

// The GID and the 32-byte name every row begins with.
stRankEntry ReadIdAndName(const BodyReader& body, size_t nOffset)
{
    stRankEntry entry;
    entry.nGid = body.I64(nOffset);
    body.CopyText(nOffset + 8, kRankNameWidth, entry.szName, sizeof(entry.szName));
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

// How many bytes of the text fit in nMax without splitting a two-byte character.
size_t FittingLength(const char* szText, size_t nMax)
{
    const size_t nLen = std::strlen(szText);
    size_t n = 0;
    while (n < nLen) {
        const size_t nStep = n + 1 < nLen && IsGbkPair(szText[n], szText[n + 1]) ? 2 : 1;
        if (n + nStep > nMax)
            break;
        n += nStep;
    }
    return n;
}
}  // namespace

void CFurtherRankLists::Bind(IGameUI* pGameUI, ILoginMgr* pLoginMgr, IInfoSystem* pInfoSystem)
{
    m_pGameUI = pGameUI;
    m_pLoginMgr = pLoginMgr;
    m_pInfoSystem = pInfoSystem;
}

void CFurtherRankLists::RequestRefreshExtras()
{
    Request(m_pLoginMgr, Request::kClearAll).U8(13).U8(1).Send(49);   // zone ranks
    Request(m_pLoginMgr, Request::kClearAll).U8(13).U8(2).Send(49);
    Request(m_pLoginMgr, Request::kClearAll).U8(11).U8(5).Send(112);  // activity scores
    Request(m_pLoginMgr, Request::kClearAll).U8(8).Send(112);         // activity times
    Request(m_pLoginMgr, Request::kClearAll).U8(25).U8(1).Send(112);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("/C16拉取千重神龙殿排行数据"));
    Request(m_pLoginMgr, Request::kClearAll).U8(27).U8(1).Send(112);  // dragon hall
    Request(m_pLoginMgr, Request::kClearAll).U16(33).U8(29).Send(50); // families
    Request(m_pLoginMgr, Request::kClearAll).U16(26).U8(7).Send(50);  // family times
    Request(m_pLoginMgr, Request::kClearAll).U16(28).U8(8).Send(50);  // family battles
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
    const int nKind = payload.U8(0);
    if (nKind == 1 || nKind == 2) {
        const int nType = nKind == 2 ? 71 : 72;
        stRankList& list = m_Owner.EmptyList(nType);
        list.nOwnRank = payload.U8(1) != 0 ? payload.U8(1) : -1;
        const int nRows = RowsToRead(payload.U8(2), kZoneRowsMax);
        for (int i = 0; i < nRows; ++i) {
            const size_t nRow = kZoneRows + kZoneRowSize * static_cast<size_t>(i);
            stRankEntry entry = ReadIdAndName(payload, nRow);
            entry.nValue1 = payload.I32(nRow + 40);
            entry.strText = ZoneName(payload.I8(nRow + 44));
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
    if (body.Empty() || body.I16(0) != 0)
        return 0;
    const int nGroup = body.U8(2);
    const int nType = body.U8(3);
    const BodyReader payload = body.From(4);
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
    const int nLists = RowsToRead(payload.U8(0), kFamilyTimeListsMax);
    for (int s = 0; s < nLists; ++s) {
        const BodyReader sub = payload.From(1 + kFamilyTimeListSize * static_cast<size_t>(s));
        const int nKind = sub.U8(0);
        const int nType = FamilyTimeType(nKind);
        stRankList& list = m_Owner.EmptyList(nType);
        const int nRows = RowsToRead(sub.U8(1), kSubListRowsMax);
        for (int j = 0; j < nRows; ++j) {
            const size_t nRow = 2 + kFamilyTimeRowSize * static_cast<size_t>(j);
            stRankEntry entry = ReadIdAndName(sub, nRow);
            entry.strText = FamilyTimeText(nKind, sub.I32(nRow + 40));
            entry.nExtra = sub.I32(nRow + 48);
            list.entries.push_back(entry);
        }
        m_Owner.FinishRankList(static_cast<uint8_t>(nType), -1);
    }
}

void CFurtherRankLists::OnFamilyBattleRanks(const BodyReader& payload)
{
    stRankList& list = m_Owner.EmptyList(kFamilyBattleType);
    const int nRows = RowsToRead(payload.I16(0), kFamilyBattleRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = 2 + kFamilyBattleRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.nValue1 = payload.I32(nRow + 40);
        entry.nExtra = payload.I32(nRow + 44);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kFamilyBattleType, -1);
}

void CFurtherRankLists::OnFamilyList(const BodyReader& payload)
{
    stRankList& list = m_Owner.EmptyList(kFamilyListType);
    const int nRows = RowsToRead(payload.U8(0), kSubListRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = 1 + kFamilyRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.nValue1 = payload.U8(nRow + 40);
        entry.nValue2 = payload.I32(nRow + 41);
        entry.nExtra = payload.I32(nRow + 45);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kFamilyListType, -1);
}

int CFurtherRankLists::OnActivityReply(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (m_pGameUI == nullptr || body.Empty())
        return 1;
    switch (body.I8(0)) {
    case 8: OnActivityTimeLists(body.From(3)); break;
    case 11: OnActivityScoreList(body.From(3)); break;
    case 27:
        if (body.U8(3) == 1)
            OnDragonHallList(body.From(4));
        break;
    }
    return 0;
}

void CFurtherRankLists::OnActivityTimeLists(const BodyReader& payload)
{
    const int nLists = RowsToRead(payload.U8(0), kActivityTimeListsMax);
    for (int s = 0; s < nLists; ++s) {
        const BodyReader sub = payload.From(1 + kActivityTimeListSize * static_cast<size_t>(s));
        const int nType = kActivityTimeBaseType + sub.U8(0);
        stRankList& list = m_Owner.EmptyList(nType);
        const int nRows = RowsToRead(sub.I16(1), kSubListRowsMax);
        for (int j = 0; j < nRows; ++j) {
            const size_t nRow = 3 + kActivityTimeRowSize * static_cast<size_t>(j);
            stRankEntry entry = ReadIdAndName(sub, nRow);
            entry.nValue1 = sub.U16(nRow + 40);
            entry.nValue2 = sub.I16(nRow + 42);
            entry.strText = ClockText(sub.I32(nRow + 44));
            list.entries.push_back(entry);
        }
        m_Owner.FinishRankList(static_cast<uint8_t>(nType), -1);
    }
}

void CFurtherRankLists::OnActivityScoreList(const BodyReader& payload)
{
    if (payload.U8(0) != 5)
        return;
    stRankList& list = m_Owner.EmptyList(kActivityScoreType);
    list.nOwnRank = -1;
    const int nRows = RowsToRead(payload.I16(1), kActivityScoreRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = 3 + kActivityScoreRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.strText = payload.Text(nRow + 40, kTextWidth);
        entry.nExtra2 = payload.U16(nRow + 72);
        entry.nValue1 = payload.U16(nRow + 75);
        entry.nValue2 = payload.U16(nRow + 77);
        list.entries.push_back(entry);
    }
    const stRankEntry leader = list.entries.empty() ? stRankEntry() : list.entries.front();
    m_Owner.FinishRankList(kActivityScoreType, -1);
    AnnounceLeader(kActivityScoreType, leader.nGid, leader.nValue2, leader.szName);
    m_Owner.SendAppearanceRequest();
}

void CFurtherRankLists::OnDragonHallList(const BodyReader& payload)
{
    const int nCount = payload.I16(0);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("/C16收到千重神龙殿排行数据%d项"), nCount);
    stRankList& list = m_Owner.EmptyList(kDragonHallType);
    const int nRows = RowsToRead(nCount, kDragonHallRowsMax);
    for (int i = 0; i < nRows; ++i) {
        const size_t nRow = 2 + kDragonHallRowSize * static_cast<size_t>(i);
        stRankEntry entry = ReadIdAndName(payload, nRow);
        entry.strText = payload.Text(nRow + 40, kTextWidth);
        entry.nValue1 = payload.U16(nRow + 72);
        entry.byKind = payload.U8(nRow + 74);
        entry.nExtra2 = static_cast<uint32_t>(static_cast<int32_t>(payload.I8(nRow + 76)));
        entry.nValue2 = payload.U16(nRow + 77);
        entry.nExtra = payload.U16(nRow + 79);
        list.entries.push_back(entry);
    }
    m_Owner.FinishRankList(kDragonHallType, -1);
}

void CFurtherRankLists::JoinFamily(int64_t nFamilyId)
{
    if (nFamilyId != 0)
        Request(m_pLoginMgr, Request::kClearAll).U16(7).U8(1).I64(nFamilyId).Send(50);
}

void CFurtherRankLists::JoinFamilyWithCheck(int64_t nFamilyId, const char* szCheck)
{
    const char* szText = szCheck ? szCheck : "";
    Request(m_pLoginMgr, Request::kClearAll)
        .U16(7).U8(2).I64(nFamilyId).Bytes(szText, FittingLength(szText, kCheckTextMax)).Send(50);
}

void CFurtherRankLists::AskForOtherHistory(int64_t nFamilyId)
{
    Request(m_pLoginMgr, Request::kClearAll).U16(28).U8(14).I64(nFamilyId).Send(50);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(DECODED("拉取家族的家族战绩(CPP)：%lld"), static_cast<long long>(nFamilyId));
}
