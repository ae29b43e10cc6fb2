#include "GameLogic/Orvanet/BrickDig.h"

#include <algorithm>
#include <climits>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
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
constexpr int kServerNameTable = 89;
// The server name at byte 34 runs to the record's end.
constexpr size_t kServerName = 34;
constexpr size_t kServerNameRecordSize = kServerName + 1;
constexpr size_t kMiscResultOffset = 10251;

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
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions);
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

void CBrickDig::QueryState()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(kCategoryOpenStates).U8(1).U16(kActivityId);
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
    req.U8(2).U16(kActivityId).U8(static_cast<uint8_t>(nOp));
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

void CBrickDig::SendPrestigeQuery()
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(kMiscPrestige).U8(1);
    req.Send(kMiscMsg);
}

// ---- Replies ----

void CBrickDig::OnActivityMsg(const BodyReader& body)
{
    if (body.U8(0) == kCategoryOpenStates)
        ReadOpenStates(body);
    else
        ReadActivityReply(body);
}

void CBrickDig::ReadOpenStates(const BodyReader& body)
{
    const int nCount = body.I8(3);
    for (int i = 0; i < nCount; ++i) {
        const size_t nEntry = 4 + 3 * static_cast<size_t>(i);
        if (body.U16(nEntry) == kActivityId)
            m_bActOpen = body.U8(nEntry + 2) == 1;
    }
}

void CBrickDig::ReadActivityReply(const BodyReader& body)
{
    // -1 is read like 0. Without a tip module the result is not looked at.
    const int nResult = body.I16(1);
    IRemindSystem* pRemind = COrvanet::GetSingletonPtr()->GetRemindSystem();
    if (pRemind != nullptr && nResult != 0 && nResult != -1) {
        pRemind->ShowTip(nResult, 0);
        return;
    }
    switch (body.U8(5)) {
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
    m_uCellMask = body.U64(6);
    m_nOwnScore = body.I32(14);
    for (size_t nEntry = 18; nEntry < 30; nEntry += 6) {
        const int nCount = body.I32(nEntry + 1);
        switch (body.I8(nEntry)) {
        case kSilverHammer:
            m_nSilverCount = nCount;
            break;
        case kGoldHammer:
            m_nGoldCount = nCount;
            m_nGoldExtra = body.I8(nEntry + 5);
            break;
        default:
            break;
        }
    }
    m_nExchangeMask = body.I32(30);
    const uint8_t uFlags = body.U8(34);
    m_nFreeHammerState = (uFlags & 2) ? 2 : (uFlags & 1) ? 1 : 0;
    FireHammers();
    FireDialogShown();
    SendRankQueries();
}

void CBrickDig::ReadDigResult(const BodyReader& body)
{
    if (body.I8(6) != m_nHammerKind) {
        m_bAutoDig = false;
        SendInfoQuery();
        return;
    }
    m_nOwnScore = body.I32(19);
    if (int* pCount = CountOf(m_nHammerKind)) {
        *pCount = body.I32(7);
        if (*pCount == 0)
            m_bAutoDig = false;
    }
    FireHammers();
    SendRankQueries();
    // An empty mask means the wall was cleared: the old one stays until the animation ends.
    const uint64_t uMask = body.U64(11);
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
    const int nCount = body.U8(7);
    if (body.U8(6) == kServerList) {
        IDataTable* pServerNames = COrvanet::GetSingletonPtr()->GetRecordTable(kServerNameTable, kServerNameRecordSize);
        m_nServerCount = nCount;
        for (int i = 0; i < nCount && i < kRankRows; ++i) {
            const BodyReader row = body.From(8 + 105 * static_cast<size_t>(i));
            stServerRankRow& stored = m_ServerRows[i];
            stored.nValue = row.I32(0);
            stored.nGid = row.I64(16);
            stored.strName = row.Text(41, 64);
            stored.strServer = ServerTextOf(pServerNames, row.I32(24), row.I32(28));
        }
    } else {
        // The local list is taken whole, whatever the count says.
        m_nLocalCount = nCount;
        body.Copy(8, m_LocalRows, sizeof(m_LocalRows));
    }
    FireRankList();
}

// "<zone>-<server>" from table 89; "" when no record has that zone and server.
std::string CBrickDig::ServerTextOf(IDataTable* pServerNames, int nZoneId, int nServerId)
{
    if (pServerNames == nullptr)
        return std::string();
    const int nRecords = pServerNames->GetCount();
    for (int i = 0; i < nRecords; ++i) {
        const void* pRecord = pServerNames->GetByIndex(i);
        if (pRecord == nullptr)
            continue;
        const BodyReader record = ReadRecord(pServerNames, pRecord);
        if (record.U8(0) == nZoneId && record.U8(1) == nServerId)
            return record.Text(2, 32) + "-" + record.Text(kServerName, kUpToRecordEnd);
    }
    return std::string();
}

void CBrickDig::OnMiscMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.I16(kMiscResultOffset) == 0 && body.U8(1) == 1)
        m_nPrestige = body.U16(160);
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
        const int64_t nGid = m_nRankType == kLocalList ? BodyReader(m_LocalRows[i], 44).I64(0) : m_ServerRows[i].nGid;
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
