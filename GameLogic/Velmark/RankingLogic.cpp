#include "GameLogic/Velmark/RankingLogic.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/TextNumbers.h"
#include "GameLogic/Shared/UIEvent.h"
#include "GameLogic/Velmark/Velmark.h"
#include "IActorMgr.h"
#include "IFamily.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "HostFace.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"
#include "platform/Platform.h"

namespace {
constexpr int kRowsPerList = 20;
constexpr int kZoneRowsShown = 10;
constexpr int kNearRowsKept = 15;
constexpr int kLeadersShown = 3;
constexpr int kZoneListType = 91;
constexpr int kRankTextBlocks = 11;
constexpr int kRankTextsPerBlock = 20;

// Message 157 reply.
namespace rank_reply {
constexpr size_t kResult = 0;   // i16: 0 ok, else a tip id: shown and the reply dropped (read on without a tip service)
constexpr size_t kSubtype = 2;  // i32: 1 the list block, 2 the rank texts; others are ignored
constexpr size_t kPayload = 6;  // subtype 1: the list block (rank_block); 2: the rank texts (rank_texts)
}  // namespace rank_reply

// Message 157, subtype 1: the list block from body byte 6 (rank_reply::kPayload), kept
// whole in m_RankBlock; offsets from the block's start, "in a list" from the list record's.
namespace rank_block {
constexpr size_t kListCount = 0;       // u8: list records, at most kMainLists read
constexpr size_t kLists = 1;           // the list records, kListSize bytes each
constexpr size_t kListSize = 1223;
constexpr size_t kType = 0;            // in a list: u8, the list type, 1 to kMainLists kept; type 2 also announces its top 3
constexpr size_t kRowCount = 1;        // in a list: u16, rows present, at most kRowsPerList read
constexpr size_t kRows = 3;            // in a list: the top rows, rank_row::kSize bytes each
constexpr size_t kOwnRank = 1163;      // in a list: i16, the player's rank; -1 not ranked
constexpr size_t kOwnRow = 1165;       // in a list: the player's rank_row, read when kOwnRank is above kRowsPerList
constexpr size_t kZoneCount = 13456;   // u16: zone rows; all kZoneRowsShown are announced, those past the count without a GID
constexpr size_t kZoneRows = 13458;    // the zone rows, kZoneRowSize bytes each
constexpr size_t kZoneRowSize = 59;
constexpr size_t kZoneId = 58;         // in a zone row: u8, the zone (server) id after the rank row
constexpr size_t kNearFirstRank = 14048;  // i16: the rank of the first near row
constexpr size_t kNearCount = 14050;   // i8: near rows, at most kNearRowsKept; 0 or less none
constexpr size_t kNearRows = 14051;    // the near rows in rank order, rank_row::kSize bytes each
}  // namespace rank_block

// Message 157, subtype 2: the rank texts from body byte 6 (rank_reply::kPayload),
// kRankTextBlocks blocks kBlockSize bytes apart; "in a block" from the block's start,
// "in an entry" from the entry's.
namespace rank_texts {
constexpr size_t kBlockSize = 801;
constexpr size_t kCount = 0;       // in a block: u8, entries, at most kRankTextsPerBlock read
constexpr size_t kEntries = 1;     // in a block: the entries, kEntrySize bytes each
constexpr size_t kEntrySize = 40;
constexpr size_t kKey = 0;         // in an entry: i64, the key rank_row::kExtra names
constexpr size_t kText = 8;        // in an entry: char[32], the text
constexpr size_t kTextWidth = 32;
}  // namespace rank_texts

// Message 32: a text command.
namespace text_command {
constexpr size_t kChannel = 0;     // u16: the kind; 27 for the commands read here, others are ignored
constexpr size_t kCommand = 47;    // i32: the command code, 24301 a new first place, 24302 a first place lost
constexpr size_t kText = 53;       // text to the body's end: 24301 "<name> <list> <value> <gid>", 24302 "<list> <name>"
}  // namespace text_command

constexpr int kNamedLists = 10;
constexpr uint32_t kRefreshInterval = 1000;

constexpr int kUIRankListFinish = 614;
constexpr int kUIGlorylistUpdate = 414;
constexpr int kUIRankDlgImgInfo = 415;
constexpr int kTextCommandFirstPlace = 24301;
constexpr int kTextCommandFirstPlaceLost = 24302;

// The list the UI shows now and the refresh throttle are one for the whole library.
int g_nCurListType = 1;
bool g_bRefreshedBefore = false;
uint32_t g_uLastRefreshTick = 0;

// The names of the lists the text command speaks of, by index 1 to 10.
const char* const g_szListNames[kNamedLists + 1] = {
    "",
    DECODED("等级排行"), DECODED("财富排行"), DECODED("战力排行"), DECODED("声望排行"), DECODED("家族排行"),
    DECODED("成就排行"), DECODED("宠物排行"), DECODED("坐骑排行"), DECODED("竞技排行"), DECODED("魅力排行"),
};

stRankEntry ReadRow(const BodyReader& body, size_t nOffset)
{
    stRankEntry entry;
    using namespace rank_row;
    entry.nGid = body.I64(nOffset + kGid);
    body.CopyText(nOffset + kName, kRankNameWidth, entry.szName, sizeof(entry.szName));
    entry.byKind = body.U8(nOffset + kKind);
    entry.byFlag = body.U8(nOffset + kFlag);
    entry.nValue1 = body.I32(nOffset + kValue1);
    entry.nValue2 = body.I32(nOffset + kValue2);
    entry.nExtra = body.I64(nOffset + kExtra);
    return entry;
}

size_t ListRecordAt(int nRecord)
{
    return rank_block::kLists + rank_block::kListSize * static_cast<size_t>(nRecord);
}

// Where row j of the list record at nRecord starts.
size_t ListRowAt(size_t nRecord, int j)
{
    return nRecord + rank_block::kRows + rank_row::kSize * static_cast<size_t>(j);
}

int ListRecordCount(const BodyReader& block)
{
    return std::min<int>(block.U8(rank_block::kListCount), CRankingLogic::kMainLists);
}

// A word of the text after white space, as "%31s" reads it: at most 31 bytes,
// ending on a whole character, the rest left for the next read.
const char* ReadNameWord(const char* pText, char (&szName)[32])
{
    while (std::isspace(static_cast<unsigned char>(*pText)))
        ++pText;
    const char* pEnd = pText;
    while (*pEnd != '\0' && !std::isspace(static_cast<unsigned char>(*pEnd)))
        ++pEnd;
    return pText + CopyGbkText(szName, sizeof(szName), std::string_view(pText, static_cast<size_t>(pEnd - pText)));
}
}  // namespace

int GetListCategory(int nType)
{
    if ((nType >= 31 && nType <= 50) || nType == 6 || nType == 11)
        return 3;
    if (nType == 2 || (nType >= 91 && nType <= 99))
        return 0;
    if (nType >= 71 && nType <= 90)
        return 1;
    if (nType >= 51 && nType <= 70)
        return 4;
    return 2;
}

CRankingLogic::CRankingLogic() = default;

int CRankingLogic::GetCurListType()
{
    return g_nCurListType;
}

void CRankingLogic::SetCurListType(int nType)
{
    g_nCurListType = nType;
}

void CRankingLogic::ResetLoadState()
{
    g_nCurListType = 1;
    g_bRefreshedBefore = false;
    g_uLastRefreshTick = 0;
}

template <class... Args>
void CRankingLogic::Print(const char* szFormat, Args... args) const
{
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->Print(szFormat, args...);
}

void CRankingLogic::Init(CVelmark& module)
{
    m_pGameUI = module.GetGameUI();
    m_pActorMgr = module.GetActorMgr();
    m_pLoginMgr = module.GetLoginMgr();
    m_pRemindSystem = module.GetRemindSystem();
    if (IModuleManager* pManager = module.GetKernel()->GetModuleManager()) {
        m_pResourceMgr = HostFace<IResourceMgr>(pManager->GetModule("ResourceMgr"));
        m_pFamily = HostFace<IFamily>(pManager->GetModule("FamilySystem.Family"));
        m_pInfoSystem = HostFace<IInfoSystem>(pManager->GetModule("InfoSystem"));
    }
    m_AppearanceCache.Bind(module.GetKernel(), m_pLoginMgr, m_pRemindSystem, m_pInfoSystem);
    m_FurtherLists.Bind(m_pGameUI, m_pLoginMgr, m_pInfoSystem);
    m_ListView.Bind(module.GetDisplay(), m_pLoginMgr);
    m_RankTexts.clear();
    ClearLists();
    SendListRequest(2);
}

void CRankingLogic::ClearLists()
{
    m_RankLists.clear();
    m_NearList.clear();
    m_AppearanceCache.Purge();
    m_bNeedRefresh = true;
}

stRankList& CRankingLogic::EmptyList(int nType)
{
    stRankList& list = m_RankLists[nType];
    list.entries.clear();
    return list;
}

const stRankList* CRankingLogic::FindList(int nType) const
{
    auto it = m_RankLists.find(nType);
    return it != m_RankLists.end() ? &it->second : nullptr;
}

void CRankingLogic::SendListRequest(int32_t nSubtype)
{
    Request(m_pLoginMgr, Request::kClearAll)
        .I32(nSubtype)  // 0, i32: 1 the list block, 2 the rank texts
        .Send(157);
}

int CRankingLogic::OnRankList(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const int nResult = body.I16(rank_reply::kResult);
    if (nResult != 0 && m_pRemindSystem != nullptr) {
        m_pRemindSystem->ShowTip(nResult, 0);
        return 1;
    }
    switch (body.I32(rank_reply::kSubtype)) {
    case 1:
        OnRankLists(body.From(rank_reply::kPayload));
        FireUIEvent(m_pGameUI, kUIGlorylistUpdate, DECODED("%d"), g_nCurListType);
        break;
    case 2:
        OnRankTexts(body.From(rank_reply::kPayload));
        break;
    }
    return 0;
}

void CRankingLogic::OnRankLists(const BodyReader& received)
{
    m_bNeedRefresh = false;
    std::fill(std::begin(m_TopGids), std::end(m_TopGids), 0);
    // a short reply leaves the rest of the block zero
    received.Copy(0, m_RankBlock.data(), m_RankBlock.size());
    const BodyReader block(m_RankBlock.data(), m_RankBlock.size());
    AnnounceZoneRows(block);
    RebuildNearList(block);
    AnnounceLeadersOfList2(block);
    for (int i = 0; i < ListRecordCount(block); ++i)
        ReadMainList(block, i);
    SendAppearanceRequest();
}

void CRankingLogic::AnnounceRow(int nType, int nPos, const stRankEntry& row, const char* szThirdText)
{
    FireUIEvent(m_pGameUI, kUIRankDlgImgInfo, "%d,%d,%d,'%s','%s','%s'", nType, nPos, row.nValue1,
                Int64ToString(row.nGid).c_str(), row.szName, szThirdText ? szThirdText : "");
}

void CRankingLogic::AnnounceZoneRows(const BodyReader& block)
{
    using namespace rank_block;
    const int nCount = block.U16(kZoneCount);
    for (int k = 0; k < kZoneRowsShown; ++k) {
        const size_t nRow = kZoneRows + kZoneRowSize * static_cast<size_t>(k);
        stRankEntry row = ReadRow(block, nRow);
        // the UI shows ten slots; those past the count carry no character
        if (k >= nCount)
            row.nGid = 0;
        else
            QueueAppearance(row.nGid);
        const char* szServer = m_pLoginMgr ? m_pLoginMgr->GetServerName(block.U8(nRow + kZoneId)) : nullptr;
        AnnounceRow(kZoneListType, k, row, szServer);
    }
}

void CRankingLogic::RebuildNearList(const BodyReader& block)
{
    m_NearList.clear();
    using namespace rank_block;
    const int nFirstRank = block.I16(kNearFirstRank);
    const int nCount = std::min<int>(block.I8(kNearCount), kNearRowsKept);
    for (int i = 0; i < nCount; ++i) {
        stRankEntry entry = ReadRow(block, kNearRows + rank_row::kSize * static_cast<size_t>(i));
        entry.nRank = static_cast<int16_t>(nFirstRank + i);
        m_NearList.push_back(entry);
    }
}

void CRankingLogic::AnnounceLeadersOfList2(const BodyReader& block)
{
    for (int i = 0; i < ListRecordCount(block); ++i) {
        const size_t nRecord = ListRecordAt(i);
        if (block.U8(nRecord + rank_block::kType) != 2)
            continue;
        const int nRows = std::min<int>(block.U16(nRecord + rank_block::kRowCount), kLeadersShown);
        for (int j = 0; j < nRows; ++j) {
            const stRankEntry row = ReadRow(block, ListRowAt(nRecord, j));
            QueueAppearance(row.nGid);
            AnnounceRow(2, j, row, "");
        }
    }
}

void CRankingLogic::ReadMainList(const BodyReader& block, int nRecord)
{
    using namespace rank_block;
    const size_t nStart = ListRecordAt(nRecord);
    const int nType = block.U8(nStart + kType);
    if (nType == 0 || nType > kMainLists)
        return;
    stRankList& list = m_RankLists[nType];
    list.nOwnRank = block.I16(nStart + kOwnRank);
    list.entries.clear();
    const int nRows = std::min<int>(block.U16(nStart + kRowCount), kRowsPerList);
    for (int j = 0; j < nRows; ++j) {
        list.entries.push_back(ReadRow(block, ListRowAt(nStart, j)));
        // type 6 is a family list; its leader is no character
        if (j == 0 && nType != 6)
            m_TopGids[nType - 1] = list.entries.back().nGid;
    }
    if (list.nOwnRank > kRowsPerList) {
        list.entries.push_back(ReadRow(block, nStart + kOwnRow));
        list.entries.back().nRank = static_cast<int16_t>(list.nOwnRank);
    }
    FinishRankList(static_cast<uint8_t>(nType), list.nOwnRank);
}

int64_t CRankingLogic::OwnKey(uint8_t byType) const
{
    if (m_pFamily != nullptr && GetListCategory(byType) == 3)
        return m_pFamily->GetFamilyId();
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    return pActor ? pActor->GetGid() : 0;
}

void CRankingLogic::FinishRankList(uint8_t byType, int nOwnRank)
{
    if (byType >= 1 && byType <= 100) {
        const int64_t nOwnKey = OwnKey(byType);
        stRankList& list = m_RankLists[byType];
        for (size_t i = 0; i < list.entries.size(); ++i) {
            stRankEntry& entry = list.entries[i];
            if (entry.nRank == -1)
                entry.nRank = static_cast<int16_t>(i + 1);
            if (entry.nGid == nOwnKey && nOwnRank == -1)
                nOwnRank = static_cast<int>(i + 1);
        }
        list.nOwnRank = nOwnRank;
        if (nOwnRank != -1) {
            auto it = std::find_if(list.entries.begin(), list.entries.end(),
                                   [nOwnRank](const stRankEntry& entry) { return entry.nRank == nOwnRank; });
            if (it != list.entries.end())
                std::rotate(list.entries.begin(), it, it + 1);
            else
                Print("虽然在有效排名中，但是列表中没有自己的项，列表类型：%d", int(byType));
        }
    }
    FireUIEvent(m_pGameUI, kUIRankListFinish, "%d", int(byType));
}

void CRankingLogic::OnRankTexts(const BodyReader& texts)
{
    m_RankTexts.clear();
    using namespace rank_texts;
    for (int b = 0; b < kRankTextBlocks; ++b) {
        const size_t nBlock = kBlockSize * static_cast<size_t>(b);
        const int nCount = std::min<int>(texts.U8(nBlock + kCount), kRankTextsPerBlock);
        for (int e = 0; e < nCount; ++e) {
            const size_t nEntry = nBlock + kEntries + kEntrySize * static_cast<size_t>(e);
            m_RankTexts[texts.I64(nEntry + kKey)] = texts.Text(nEntry + kText, kTextWidth);
        }
    }
}

void CRankingLogic::RequestRefresh()
{
    const uint32_t uNow = platform::GetTickCount();
    if (!g_bRefreshedBefore) {
        // the first request after load always goes out
        g_uLastRefreshTick = uNow - 5000;
        g_bRefreshedBefore = true;
    }
    // 32-bit arithmetic keeps the throttle working across a wrap of the tick count
    if (static_cast<int32_t>(uNow - g_uLastRefreshTick) <= static_cast<int32_t>(kRefreshInterval)) {
        Print("更新太频繁，屏蔽掉");
        return;
    }
    SendListRequest(2);
    SendListRequest(1);
    m_FurtherLists.RequestRefreshExtras();
    g_uLastRefreshTick = uNow;
}

void CRankingLogic::RequestRefresh(int nMode)
{
    if (nMode == -1)
        return;
    // a block whose first list holds at most one row is taken as not yet filled
    const BodyReader block(m_RankBlock.data(), m_RankBlock.size());
    const bool bStale = m_bNeedRefresh || (ListRecordCount(block) >= 1 && block.U16(ListRecordAt(0) + rank_block::kRowCount) <= 1);
    if (nMode == 1 || bStale)
        RequestRefresh();
}

int CRankingLogic::OnTextCommand(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || pEvent->nParam1 == 0 || body.U16(text_command::kChannel) != 27)
        return 0;
    // the text ends where the message does, terminator or not
    const std::string strText = body.Text(text_command::kText, body.Size());
    switch (body.I32(text_command::kCommand)) {
    case kTextCommandFirstPlace: OnFirstPlaceNews(strText); break;
    case kTextCommandFirstPlaceLost: OnFirstPlaceLost(strText); break;
    }
    return 0;
}

// "<name> <list> <value> <gid>"
void CRankingLogic::OnFirstPlaceNews(const std::string& strText)
{
    char szName[32] = {};
    const char* pText = ReadNameWord(strText.c_str(), szName);
    const int nList = TextToInt(pText, &pText);
    const int nValue = TextToInt(pText, &pText);
    const int64_t nGid = TextToInt64(pText);
    if (m_pRemindSystem != nullptr && nList >= 1 && nList <= kNamedLists) {
        m_pRemindSystem->ShowTipText(10, kTextCommandFirstPlace, DECODED("/C16%s/C27荣登%s榜首（%d）"), szName,
                                     g_szListNames[nList], nValue);
        m_TopGids[nList - 1] = nGid;
    }
    m_bNeedRefresh = true;
}

void CRankingLogic::OnFirstPlaceLost(const std::string& strText)
{
    char szName[32] = {};
    const char* pText = strText.c_str();
    const int nList = TextToInt(pText, &pText);
    ReadNameWord(pText, szName);
    if (m_pRemindSystem != nullptr && nList >= 1 && nList <= kNamedLists)
        m_pRemindSystem->ShowTipText(10, kTextCommandFirstPlaceLost, DECODED("%s榜首易主：/C16%s"),
                                     g_szListNames[nList], szName);
}

std::string CRankingLogic::GetRankText(int64_t nGid) const
{
    std::string strText;
    for (int i = 0; i < kMainLists; ++i) {
        if (m_TopGids[i] != nGid)
            continue;
        char szPiece[16];
        std::snprintf(szPiece, sizeof(szPiece), DECODED("#%d"), 43 + i);
        strText += szPiece;
    }
    return strText;
}
