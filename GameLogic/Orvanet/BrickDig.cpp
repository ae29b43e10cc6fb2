#include "GameLogic/Orvanet/BrickDig.h"

#include <algorithm>
#include <climits>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

namespace {
constexpr int kActivityId = 136;
constexpr int kActivityMsg = 112;
constexpr int kMiscMsg = 15;
constexpr int kEventBrickDig = 621;
constexpr int kMiscPrestige = 31;
constexpr int kCategoryOpenStates = 26;
constexpr int kOpDig = 2;
constexpr int kOpHammers = 3;
constexpr int kOpExchange = 4;
constexpr int kOpRankList = 5;
constexpr int kWayFree = 1;
constexpr int kWayPurchase = 2;
constexpr int kPurchaseSendKind = 6;
constexpr int kServerList = 2;
constexpr int kAwardTable = 92;
constexpr uint16_t kAwardIdsKey = 42;
constexpr uint16_t kAwardCountsKey = 41;

// Message 112 category 26: which activities are open; offsets in the body, its
// result not looked at.
namespace open_states {
constexpr size_t kCount = 3;         // i8: entries that follow, kEntrySize bytes each
constexpr size_t kEntries = 4;       // the first entry
constexpr size_t kEntryActivity = 0; // u16, in an entry: the activity's id; only kActivityId's entry is read
constexpr size_t kEntryState = 2;    // u8, in an entry: 1 open, else closed
constexpr size_t kEntrySize = 3;
}  // namespace open_states

// Message 112 activity 136 replies by the operation at activity_msg::kData;
// offsets in the body. Operations 3 (hammers) and 4 (exchange) carry nothing
// read: the info is asked again.
// Operation 1: the info.
namespace dig_info {
constexpr size_t kCellMask = 6;       // u64: bit n set, brick n dug
constexpr size_t kOwnScore = 14;      // i32: own score
constexpr size_t kHammers = 18;       // kHammerEntries entries of kHammerSize bytes
constexpr size_t kHammerEntries = 2;
constexpr size_t kHammerSize = 6;
constexpr size_t kHammerKind = 0;     // i8, in an entry: 1 silver, 2 gold, others skipped
constexpr size_t kHammerCount = 1;    // i32, in an entry: hammers of that kind
constexpr size_t kHammerExtra = 5;    // i8, in an entry: the gold extra value, read for kind 2 only
constexpr size_t kExchangeMask = 30;  // i32: bit n set, award n exchanged
constexpr size_t kFlags = 34;         // u8: bit 0 free-hammer state 1, bit 1 state 2 (bit 1 wins)
}  // namespace dig_info

// Operation 2: the dig result. One for another hammer than the chosen one is
// read no further: the info is asked again.
namespace dig_result {
constexpr size_t kHammerKind = 6;   // i8: the hammer the dig was for
constexpr size_t kHammerCount = 7;  // i32: the new count of that hammer; 0 stops the auto dig
constexpr size_t kCellMask = 11;    // u64: bit n set, brick n dug; 0 the wall was cleared
constexpr size_t kOwnScore = 19;    // i32: own score
}  // namespace dig_result

// Operation 5: a rank list.
namespace rank_list {
constexpr size_t kListType = 6;        // u8: kServerList the server list, else the local list
constexpr size_t kRowCount = 7;        // u8: rows that follow; kept as sent, though at most kRankRows rows are taken
constexpr size_t kRows = 8;            // by kListType: server rows of kServerRowSize bytes, or kRankRows local rows
                                       // (dig_local_row, BrickDig.h) taken whole whatever kRowCount says
constexpr size_t kServerRowSize = 105;
constexpr size_t kRowValue = 0;        // i32, in a server row: the score
constexpr size_t kRowGid = 16;         // i64, in a server row: the player's GID
constexpr size_t kRowZoneId = 24;      // i32, in a server row: zone id (table 89)
constexpr size_t kRowServerId = 28;    // i32, in a server row: server id (table 89)
constexpr size_t kRowName = 41;        // char[kRowNameWidth], in a server row: the name (GBK)
constexpr size_t kRowNameWidth = 64;
}  // namespace rank_list

// Message 15 sub-command 31: the prestige; offsets in the body, read only when
// MiscResult is 0.
namespace prestige_reply {
constexpr size_t kKind = 1;       // u8: 1 the prestige; other kinds are not read
constexpr size_t kPrestige = 160; // u16: the player's prestige
}  // namespace prestige_reply

const char* const kImagePaths[6] = {
    "Res\\UIRes\\Activities\\BrickDig\\brick.gsa",
    "Res\\UIRes\\Activities\\BrickDig\\digged.gsa",
    "Res\\UIRes\\Activities\\BrickDig\\wood0.gsa",
    "Res\\UIRes\\Activities\\BrickDig\\gold0.gsa",
    "Res\\UIRes\\Activities\\BrickDig\\available.gsa",
    "Res\\UIRes\\Activities\\BrickDig\\last.gsa",
};

int lua_OnShowBrickDigDlg(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->ShowDialog(LuaArgInt(L, 1) != 0);
    return 0;
}

int lua_GetBrickAward(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->ExchangeAward(LuaArgInt(L, 1));
    return 0;
}

int lua_GetAwardCount(lua_State* L)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    lua_pushinteger(L, pDig ? pDig->GetAwardCount(LuaArgInt(L, 1)) : 0);
    return 1;
}

int lua_DoDig(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->DigAt(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int lua_DoBrickOp(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->DoOp(LuaArgInt(L, 1));
    return 0;
}

int lua_GetExchangeStat(lua_State* L)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    lua_pushinteger(L, pDig ? pDig->GetExchangeStat(LuaArgInt(L, 1)) : 0);
    return 1;
}

int lua_IsBrickActOpen(lua_State* L)
{
    CBrickDig* pDig = CBrickDig::GetSingletonPtr();
    lua_pushinteger(L, pDig && pDig->IsActOpen() ? 1 : 0);
    return 1;
}

int lua_BuyBrickTools(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->BuyHammers(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int lua_SetDigRankType(lua_State* L)
{
    if (CBrickDig* pDig = CBrickDig::GetSingletonPtr())
        pDig->SetRankType(LuaArgInt(L, 1));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_OnShowBrickDigDlg", lua_OnShowBrickDigDlg},
    {"lua_GetBrickAward", lua_GetBrickAward},
    {"lua_GetAwardCount", lua_GetAwardCount},
    {"lua_DoDig", lua_DoDig},
    {"lua_DoBrickOp", lua_DoBrickOp},
    {"lua_GetExchangeStat", lua_GetExchangeStat},
    {"lua_IsBrickActOpen", lua_IsBrickActOpen},
    {"lua_BuyBrickTools", lua_BuyBrickTools},
    {"lua_SetDigRankType", lua_SetDigRankType},
};
}  // namespace

CBrickDig::CBrickDig() = default;

void CBrickDig::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pDisplay = pCore->GetDisplay();
    m_pDevice = pCore->GetDevice();
    if (m_pGameUI != nullptr)
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CBrickDig");
    LoadAwardTable();
}

void CBrickDig::LoadAwardTable()
{
    IDataTable* pTable = COrvanet::GetSingletonPtr()->GetRecordTable(kAwardTable, kTenIntsRecordSize);
    if (pTable == nullptr)
        return;
    ReadTenInts(pTable, kAwardIdsKey, m_AwardTypeIds);
    ReadTenInts(pTable, kAwardCountsKey, m_AwardCounts);
}

void CBrickDig::Release()
{
}

// Message 112 category 26: is activity 136 open?
void CBrickDig::QueryState()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(kCategoryOpenStates)  // 0 u8: category
        .U8(1)                   // 1 u8: 1
        .U16(kActivityId);       // 2 u16: the activity asked for
    req.Send(kActivityMsg);
}

void CBrickDig::QueryAll()
{
    SendInfoQuery();
    QueryState();
    SendPrestigeQuery();
}

// ---- Script functions ----

void CBrickDig::ShowDialog(bool bOpen)
{
    if (bOpen) {
        SendInfoQuery();
        OpenDialog();
    } else {
        CloseDialog();
    }
}

void CBrickDig::OpenDialog()
{
    if (IItemLogic* pItemLogic = COrvanet::GetSingletonPtr()->GetItemLogic()) {
        for (int i = 0; i < kAwardCount; ++i)
            if (m_AwardItems[i] == nullptr)
                m_AwardItems[i] = pItemLogic->CreateItemObject(m_AwardTypeIds[i]);
    }
    // An image still held from an open without a close is given back, not lost.
    for (int i = 0; i < 6; ++i) {
        if (m_Images[i] != nullptr)
            m_Images[i]->Release();
        m_Images[i] = CreateIImageByPath(m_pDisplay, kImagePaths[i], 0, 0, 0);
    }
    FireDialogShown();
    SendPrestigeQuery();
}

// A running animation is not stopped: Update finishes its stages.
void CBrickDig::CloseDialog()
{
    ReleaseDialogResources();
    if (m_pGameUI != nullptr)
        m_pGameUI->SetCursorMode(1);
    m_nHammerKind = kNoHammer;
    if (COrvanet::GetSingletonPtr()->GetEffectMgr() != nullptr) {
        RemoveStageEffect(m_EffectHandles[0]);
        RemoveStageEffect(m_EffectHandles[1]);
    }
}

void CBrickDig::ReleaseDialogResources()
{
    for (IItemObject*& pItem : m_AwardItems) {
        if (pItem != nullptr)
            pItem->Release();
        pItem = nullptr;
    }
    for (IImage*& pImage : m_Images) {
        if (pImage != nullptr)
            pImage->Release();
        pImage = nullptr;
    }
}

void CBrickDig::ExchangeAward(int nIndex)
{
    SendOp(kOpExchange, {nIndex});
}

int CBrickDig::GetAwardCount(int nIndex) const
{
    return nIndex >= 0 && nIndex < kAwardCount ? m_AwardCounts[nIndex] : 0;
}

int CBrickDig::GetExchangeStat(int nIndex) const
{
    return nIndex >= 0 && nIndex < kAwardCount && ((m_nExchangeMask >> nIndex) & 1) ? 1 : 0;
}

void CBrickDig::DigAt(int nX, int nY)
{
    const int nBrick = BrickAt(nX, nY);
    if (nBrick >= 0)
        TryDig(nBrick);
}

void CBrickDig::TryDig(int nBrick)
{
    if (m_nEffectStage != -1)
        return;
    if (m_nHammerKind == kNoHammer) {
        ShowTipText("请选择一个锤子！");
        return;
    }
    if (m_nHammerKind == kSilverHammer && m_nSilverCount <= 0) {
        ShowTipText("银锤子个数不足！");
        return;
    }
    if (m_nHammerKind == kGoldHammer && m_nGoldCount <= 0) {
        ShowTipText("金锤子个数不足！");
        return;
    }
    // The server decides whether the brick may be dug.
    SendOp(kOpDig, {m_nHammerKind, nBrick});
}

void CBrickDig::DoOp(int nOp)
{
    switch (nOp) {
    case 0: {
        const int nBrick = NextPathBrick();
        if (nBrick < 0)
            return;
        m_bAutoDig = true;
        TryDig(nBrick);
        break;
    }
    case 1: ChooseHammer(kSilverHammer); break;
    case 2: ChooseHammer(kGoldHammer); break;
    case 3: SendHammerOp(kSilverHammer, kWayPurchase, 1); break;
    case 4: SendHammerOp(kGoldHammer, kWayPurchase, 1); break;
    case 5: TakeFreeHammer(); break;
    case 6: m_bKeepCursor = true; break;
    case 7: m_bKeepCursor = false; break;
    default: break;
    }
}

void CBrickDig::ChooseHammer(int nKind)
{
    m_bAutoDig = false;
    m_nHammerKind = nKind;
}

// Free hammers depend on the prestige: 30 for state 0 and 2, 50 for state 1.
void CBrickDig::TakeFreeHammer()
{
    if (m_nPrestige < 30)
        ShowTipText("您的威望值不足30，不能领取免费锤子");
    else if (m_nPrestige < 50 && m_nFreeHammerState == 1)
        ShowTipText("您的威望值不足50，不能领取免费锤子");
    else
        SendHammerOp(kSilverHammer, kWayFree, 1);
}

void CBrickDig::BuyHammers(int nKind, int nCount)
{
    SendHammerOp(nKind, kWayPurchase, nCount);
}

void CBrickDig::SetRankType(int nType)
{
    m_nRankType = nType;
    FireRankList();
}

// ---- Requests ----

namespace {
// The activity envelope {2, 136, op} and the operation's bytes (low byte of each value).
void WriteOp(Request& req, int nOp, std::initializer_list<int> values)
{
    req.U8(2)                              // 0 u8: category, a per-activity request
        .U16(kActivityId)                  // 1 u16: activity id
        .U8(static_cast<uint8_t>(nOp));    // 3 u8: operation
    // 4 on, u8 each: dig {hammer kind, brick}, hammers {kind, way, count},
    // exchange {award index}, rank list {list type}
    for (int nValue : values)
        req.U8(static_cast<uint8_t>(nValue));
}
}  // namespace

void CBrickDig::SendOp(int nOp, std::initializer_list<int> values)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    WriteOp(req, nOp, values);
    req.Send(kActivityMsg);
}

// Free hammers go out like every request; purchases through the second sender.
void CBrickDig::SendHammerOp(int nKind, int nWay, int nCount)
{
    if (nWay == kWayFree) {
        SendOp(kOpHammers, {nKind, nWay, nCount});
        return;
    }
    INetSender* pSender = COrvanet::GetSingletonPtr()->GetNetSender();
    if (pSender == nullptr)
        return;
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    WriteOp(req, kOpHammers, {nKind, nWay, nCount});
    req.SendVia(pSender, kPurchaseSendKind, kActivityMsg);
}

void CBrickDig::SendRankQueries()
{
    SendOp(kOpRankList, {kLocalList});
    SendOp(kOpRankList, {kServerList});
}

// Message 15 sub-command 31: the player's prestige.
void CBrickDig::SendPrestigeQuery()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(kMiscPrestige)  // 0 u8: sub-command
        .U8(1);            // 1 u8: 1, the prestige
    req.Send(kMiscMsg);
}

// ---- Replies ----

void CBrickDig::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(activity_msg::kCategory) == kCategoryOpenStates)
        ReadOpenStates(body);
    else
        ReadActivityReply(body);
}

void CBrickDig::ReadOpenStates(const BodyReader& body)
{
    using namespace open_states;
    const int nCount = body.I8(kCount);
    for (int i = 0; i < nCount; ++i) {
        const BodyReader entry = body.From(kEntries + kEntrySize * static_cast<size_t>(i));
        if (entry.U16(kEntryActivity) == kActivityId)
            m_bActOpen = entry.U8(kEntryState) == 1;
    }
}

void CBrickDig::ReadActivityReply(const BodyReader& body)
{
    // -1 is read like 0. Without a tip module the result is not looked at.
    const int nResult = body.I16(activity_msg::kResult);
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    if (pRemind != nullptr && nResult != 0 && nResult != -1) {
        pRemind->ShowTip(nResult, 0);
        return;
    }
    switch (body.U8(activity_msg::kData)) {
    case kOpInfo: ReadInfo(body); break;
    case kOpDig: ReadDigResult(body); break;
    case kOpHammers:
    case kOpExchange: SendInfoQuery(); break;
    case kOpRankList: ReadRankList(body); break;
    default: break;
    }
}

void CBrickDig::ReadInfo(const BodyReader& body)
{
    using namespace dig_info;
    m_uCellMask = body.U64(kCellMask);
    m_nOwnScore = body.I32(kOwnScore);
    for (size_t i = 0; i < kHammerEntries; ++i) {
        const BodyReader hammer = body.From(kHammers + kHammerSize * i);
        const int nCount = hammer.I32(kHammerCount);
        switch (hammer.I8(kHammerKind)) {
        case kSilverHammer:
            m_nSilverCount = nCount;
            break;
        case kGoldHammer:
            m_nGoldCount = nCount;
            m_nGoldExtra = hammer.I8(kHammerExtra);
            break;
        default:
            break;
        }
    }
    m_nExchangeMask = body.I32(kExchangeMask);
    const uint8_t uFlags = body.U8(kFlags);
    m_nFreeHammerState = (uFlags & 2) ? 2 : (uFlags & 1) ? 1 : 0;
    FireHammers();
    FireDialogShown();
    SendRankQueries();
}

void CBrickDig::ReadDigResult(const BodyReader& body)
{
    using namespace dig_result;
    if (body.I8(kHammerKind) != m_nHammerKind) {
        m_bAutoDig = false;
        SendInfoQuery();
        return;
    }
    m_nOwnScore = body.I32(kOwnScore);
    if (int* pCount = CountOf(m_nHammerKind)) {
        *pCount = body.I32(kHammerCount);
        if (*pCount == 0)
            m_bAutoDig = false;
    }
    FireHammers();
    SendRankQueries();
    // An empty mask means the wall was cleared: the old one stays until the animation ends.
    const uint64_t uMask = body.U64(kCellMask);
    if (uMask != 0)
        m_uCellMask = uMask;
    else
        StartBoardClear();
    if (m_bAutoDig)
        DigNextOnPath();
}

// Only the silver and gold hammers have a count.
int* CBrickDig::CountOf(int nKind)
{
    return nKind == kSilverHammer ? &m_nSilverCount : nKind == kGoldHammer ? &m_nGoldCount : nullptr;
}

void CBrickDig::DigNextOnPath()
{
    const int nBrick = NextPathBrick();
    if (nBrick < 0) {
        m_bAutoDig = false;
        return;
    }
    TryDig(nBrick);
    if (nBrick == kBrickCount - 1)
        m_bAutoDig = false;
}

void CBrickDig::ReadRankList(const BodyReader& body)
{
    using namespace rank_list;
    const int nCount = body.U8(kRowCount);
    if (body.U8(kListType) == kServerList) {
        IDataTable* pServerNames = COrvanet::GetSingletonPtr()->GetRecordTable(world_zone_table::kTableId, world_zone_table::kRecordSize);
        m_nServerCount = nCount;
        for (int i = 0; i < nCount && i < kRankRows; ++i) {
            const BodyReader row = body.From(kRows + kServerRowSize * static_cast<size_t>(i));
            stServerRankRow& stored = m_ServerRows[i];
            stored.nValue = row.I32(kRowValue);
            stored.nGid = row.I64(kRowGid);
            stored.strName = row.Text(kRowName, kRowNameWidth);
            stored.strServer = ServerTextOf(pServerNames, row.I32(kRowZoneId), row.I32(kRowServerId));
        }
    } else {
        // The local list is taken whole, whatever the count says.
        m_nLocalCount = nCount;
        body.Copy(kRows, m_LocalRows, sizeof(m_LocalRows));
    }
    FireRankList();
}

// "<zone>-<server>" from table 89, whose worlds are our zones and whose zones
// our servers; "" when no record has that zone and server.
std::string CBrickDig::ServerTextOf(IDataTable* pServerNames, int nZoneId, int nServerId)
{
    stWorldZoneNames names;
    if (!FindWorldZoneNames(pServerNames, nZoneId, nServerId, names))
        return std::string();
    return names.strWorld + "-" + names.strZone;
}

void CBrickDig::OnMiscMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (MiscResult(body) == 0 && body.U8(prestige_reply::kKind) == 1)
        m_nPrestige = body.U16(prestige_reply::kPrestige);
}

// ---- UI event 621 ----

void CBrickDig::FireDialogShown()
{
    FireUIEvent(m_pGameUI, kEventBrickDig, "%d,%d", 0, 10);
}

void CBrickDig::FireHammers()
{
    FireUIEvent(m_pGameUI, kEventBrickDig, "%d,%d,%d,%d,%d", 2, m_nFreeHammerState == 2 ? 1 : 0, m_nSilverCount, m_nGoldCount,
                m_nGoldExtra);
}

void CBrickDig::FireRankList()
{
    const int nCount = m_nRankType == kLocalList ? m_nLocalCount : m_nServerCount;
    FireUIEvent(m_pGameUI, kEventBrickDig, "%d,%d,%d,%d", 1, nCount, m_nOwnScore, OwnPosition());
}

// The last slot of the shown list that holds the player; a GID of 0 (no
// player known, or an empty slot) is nobody's.
int CBrickDig::OwnPosition() const
{
    IActorMgr* pActorMgr = COrvanet::GetSingletonPtr()->GetActorMgr();
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    const int64_t nOwnGid = pActor ? pActor->GetGid() : 0;
    if (nOwnGid == 0)
        return 0;
    int nPosition = 0;
    for (int i = 0; i < kRankRows; ++i) {
        const int64_t nGid = m_nRankType == kLocalList
                                 ? BodyReader(m_LocalRows[i], dig_local_row::kSize).I64(dig_local_row::kGid)
                                 : m_ServerRows[i].nGid;
        if (nGid == nOwnGid)
            nPosition = i + 1;
    }
    return nPosition;
}

// The caller value of the input is the kind of hammer being bought.
int CBrickDig::OnNumberInput(const stNumberInputCtx* pInput)
{
    if (pInput == nullptr || !pInput->IsFor(kWidgetWall))
        return 0;
    const int nKind = pInput->nCallerValue;
    const int64_t nUnitPrice = nKind == kSilverHammer ? 200 : nKind == kGoldHammer ? 1000 : 0;
    // A number typed far too large must not wrap into a small price.
    const int64_t nPrice = std::clamp<int64_t>(nUnitPrice * pInput->nNumber, INT_MIN, INT_MAX);
    FireUIEvent(m_pGameUI, kEventBrickDig, "%d,%d,%d,%d", 3, nKind, pInput->nNumber, static_cast<int>(nPrice));
    return 1;
}

void CBrickDig::ShowTipText(const char* szText) const
{
    if (IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem())
        pRemind->ShowTipText(0, 53000, szText);
}
