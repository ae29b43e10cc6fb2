#include "GameLogic/Orvanet/Carnival.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IInfoSystem.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "platform/Platform.h"

namespace {
constexpr int kActivityMsg = 112;
constexpr int kCategoryActivity = 4;
constexpr int kRequestCategory = 2;
constexpr int kMinPoints = 5;
constexpr uint32_t kPickGateMs = 600;
constexpr uint32_t kPickGateStart = 1800;

enum Op
{
    kOpJoin = 1,
    kOpInvite = 2,
    kOpDice = 3,
    kOpCheat = 4,
    kOpQuery = 6,
    kOpJoinQuit = 7,
    kOpInviteNotify = 8,
    kOpRematch = 12,
    kOpExchangeCoupons = 14,
};

const char* const kDieImagePaths[6] = {
    "res/uires/Activities/ThreeYear/Roll1.gsa", "res/uires/Activities/ThreeYear/Roll2.gsa",
    "res/uires/Activities/ThreeYear/Roll3.gsa", "res/uires/Activities/ThreeYear/Roll4.gsa",
    "res/uires/Activities/ThreeYear/Roll5.gsa", "res/uires/Activities/ThreeYear/Roll6.gsa",
};
const char kLandingEffectPath[] = "res/uires/Activities/ThreeYear/siceEff.gsa";

// Message 112 reply: category 4 for activity 123 (stPKData), its chOp at
// activity_msg::kData, or category 17, the recharge ranking (rank_reply,
// CarnivalShop.cpp). A result other than 0 stops either before its data.
namespace pk_reply {
constexpr size_t kPayload = 6;  // category 4, body byte: the op's payload, laid out by op in CarnivalDuel.cpp
}  // namespace pk_reply

// Kept for the life of the library, as the scripts expect across core objects.
bool s_bPickGateSet = false;
uint32_t s_uPickStamp = 0;
int64_t s_nOwnGid = 0;

// The number of Lua arguments.
int ArgCount(lua_State* L)
{
    return lua_gettop(L);
}
}  // namespace

CCarnival::~CCarnival() = default;

CCarnival::CCarnival()
{
    // the frame first, then the face: 24 draws, die 0 first
    for (stCarnivalDie& die : m_Dice) {
        die.nFrame = std::rand() % 13;
        die.nFace = std::rand() % 6 + 1;
    }
}

void CCarnival::ResetLoadState()
{
    s_bPickGateSet = false;
    s_uPickStamp = 0;
    s_nOwnGid = 0;
    ResetTickerClock();
}

void CCarnival::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pDisplay = pCore->GetDisplay();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pInfoSystem = pCore->GetInfoSystem();
    m_pFileSystem = pCore->GetFileSystem();
    StartWins();
    if (m_pDisplay != nullptr) {
        for (int i = 0; i < 6; ++i)
            m_DieImages[i] = CreateIImageByPath(m_pDisplay, kDieImagePaths[i], 0, 0, 0);
        m_pLandingEffect = CreateIImageByPath(m_pDisplay, kLandingEffectPath, 0, 0, 0);
    }
    LoadShopItems();
}

// The wins seen by this process join the file only now.
void CCarnival::Release()
{
    SaveWins();
    m_Wins.clear();
    ReleaseShopItems();
}

void CCarnival::Step(int nElapsedMs)
{
    if (m_nRevealMs > 0) {
        m_nRevealMs -= nElapsedMs;
        if (m_nRevealMs <= 0) {
            m_nRevealMs = 0;
            RevealOwnDice();
        }
    }
    if (m_nDiceRequestMs > 0) {
        m_nDiceRequestMs -= nElapsedMs;
        if (m_nDiceRequestMs <= 0) {
            m_nDiceRequestMs = 0;
            SendPlainOp(kOpDice, "CS_CARNIVAL_DICE");
        }
    }
    if (m_nHoldMs >= 1) {
        m_nHoldMs -= nElapsedMs;
        if (m_nHoldMs <= 0 && m_nCurRound >= 1 && m_nCurRound <= 3) {
            m_nHoldMs = 0;
            OnDiceData(m_Rounds[m_nCurRound - 1], false);
        }
    }
}

// ---- Replies ----

const CCarnival::OpRoute CCarnival::kOpRoutes[] = {
    {1, &CCarnival::OnJoined},
    {2, &CCarnival::OnIgnoredOp},
    {3, &CCarnival::OnDiceReply},
    {4, &CCarnival::OnCheatReply},
    {5, &CCarnival::OnPointsReply},
    {6, &CCarnival::OnPointsReply},
    {8, &CCarnival::OnInvitation},
    {9, &CCarnival::OnIgnoredOp},
    {10, &CCarnival::OnPKInfo},
    {11, &CCarnival::OnFinalResult},
    {13, &CCarnival::OnStateNotice},
    {14, &CCarnival::OnSpiritPower},
};

// A failed reply only shows its tip; its payload is not read.
void CCarnival::OnActivityMsg(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(nResult, 0);
        return;
    }
    if (body.U8(activity_msg::kCategory) == kCategoryRanking) {
        OnRankingMsg(body);
        return;
    }
    if (body.U8(activity_msg::kCategory) != kCategoryActivity || body.U16(activity_msg::kActivityId) != kActivityId)
        return;
    const int nOp = body.U8(activity_msg::kData);
    const OpRoute* pRoute = nullptr;
    for (const OpRoute& route : kOpRoutes)
        if (route.nOp == nOp)
            pRoute = &route;
    if (pRoute != nullptr)
        (this->*pRoute->pfn)(body.From(pk_reply::kPayload));
    else
        Trace("/C16收到后台不认识的协议stPKData.chOp= %d", nOp);
    Trace("收到后台协议stPKData.chOp= %d", nOp);
}

// ---- Owner-drawn widgets ----

const CCarnival::DrawRoute CCarnival::kDrawRoutes[] = {
    {kWidgetTicker, &CCarnival::DrawTicker},
    {kWidgetShop, &CCarnival::DrawShopItem},
    {kWidgetPicture, &CCarnival::DrawOwnPicture},
    {kWidgetRanking, &CCarnival::DrawRankRow},
};

// Without a display nothing here draws.
void CCarnival::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr || m_pDisplay == nullptr)
        return;
    for (const DrawRoute& route : kDrawRoutes)
        if (route.nWidgetId == pCell->nWidgetId)
            (this->*route.pfn)(*pCell);
}

// ---- Script functions ----

// A pick within 600 ms of the last one is dropped whole; the stamp moves even
// when the points then refuse it.
int CCarnival::lua_ChosePKType(lua_State* L)
{
    CCarnival* pCarnival = GetSingletonPtr();
    const int nArgs = ArgCount(L);
    const int nType = LuaArgInt(L, 1);
    if (pCarnival == nullptr || nArgs < 1 || nType < 0 || nType > 4)
        return 0;
    const uint32_t uNow = platform::GetTickCount();
    if (!s_bPickGateSet) {
        s_bPickGateSet = true;
        s_uPickStamp = uNow - kPickGateStart;
    }
    if (uNow - s_uPickStamp < kPickGateMs)
        return 0;
    s_uPickStamp = uNow;
    const int64_t nGid = nArgs == 2 ? StrToInt64(LuaArgText(L, 2)) : 0;
    if (pCarnival->m_nPoints < kMinPoints) {
        pCarnival->ShowTextTip("积分不够，不能选择本场次");
        return 0;
    }
    pCarnival->SendJoin(nType, nGid);
    return 0;
}

int CCarnival::lua_CarnivalInviteReply(lua_State* L)
{
    CCarnival* pCarnival = GetSingletonPtr();
    if (pCarnival == nullptr || ArgCount(L) != 1)
        return 0;
    const int nAnswer = LuaArgInt(L, 1);
    if (nAnswer == 1)
        pCarnival->SendInviteReply(true);
    else if (nAnswer == 2 || nAnswer == 3)
        pCarnival->SendInviteReply(false);
    return 0;
}

int CCarnival::lua_CarnivalCheat(lua_State*)
{
    if (CCarnival* pCarnival = GetSingletonPtr())
        pCarnival->SendPlainOp(kOpCheat, "CS_CARNIVAL_CHEAT");
    return 0;
}

int CCarnival::lua_RefreshPointsInfo(lua_State*)
{
    if (CCarnival* pCarnival = GetSingletonPtr())
        pCarnival->SendQuery();
    return 0;
}

int CCarnival::lua_PKAgain(lua_State* L)
{
    CCarnival* pCarnival = GetSingletonPtr();
    const int nType = LuaArgInt(L, 1);
    if (pCarnival == nullptr || ArgCount(L) != 3 || nType < 1 || nType > 4)
        return 0;
    pCarnival->SendRematch(nType, StrToInt64(LuaArgText(L, 2)), LuaArgInt(L, 3) != 0);
    return 0;
}

int CCarnival::lua_GetLingLi(lua_State* L)
{
    CCarnival* pCarnival = GetSingletonPtr();
    if (pCarnival != nullptr && ArgCount(L) == 1)
        pCarnival->SendExchangeCoupons(LuaArgInt(L, 1));
    return 0;
}

// ---- Requests ----

// The head of every message 112 request to activity 123; the op's own
// fields follow from byte 4.
void CCarnival::WriteHead(Request& req, int nOp) const
{
    req.U8(kRequestCategory)             // 0, u8
        .U16(kActivityId)                // 1, u16
        .U8(static_cast<uint8_t>(nOp));  // 3, u8: the Op
}

void CCarnival::FinishRequest(Request& req, const char* szTrace) const
{
    if (!req.Send(kActivityMsg))
        return;
    Trace("%s", szTrace);
}

// An op without fields of its own.
void CCarnival::SendPlainOp(int nOp, const char* szName)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    WriteHead(req, nOp);
    char szTrace[64];
    std::snprintf(szTrace, sizeof(szTrace), "发送后台协议： %s", szName);
    FinishRequest(req, szTrace);
}

void CCarnival::SendQuery()
{
    SendPlainOp(kOpQuery, "CS_CARNIVAL_QUERY");
}

// CS_CARNIVAL_JOIN_QUIT, CS_CARNIVAL_INVITE (with a GID) or CS_CARNIVAL_JOIN.
void CCarnival::SendJoin(int nType, int64_t nGid)
{
    if (static_cast<int8_t>(nType) < 1) {
        SendPlainOp(kOpJoinQuit, "CS_CARNIVAL_JOIN_QUIT");
        return;
    }
    Request req(m_pLoginMgr, Request::kKeepRest);
    if (nGid != 0) {
        WriteHead(req, kOpInvite);
        req.I64(nGid)                         // 4, i64: the invited player's GID
            .I8(static_cast<int8_t>(nType));  // 12, i8: the PK type
        FinishRequest(req, "发送后台协议： CS_CARNIVAL_INVITE");
    } else {
        WriteHead(req, kOpJoin);
        req.I8(static_cast<int8_t>(nType));  // 4, i8: the PK type
        FinishRequest(req, "发送后台协议： CS_CARNIVAL_JOIN");
    }
}

// CS_CARNIVAL_INVITE_NOTIFY. The inviter's GID was kept in the opponent's
// field by the invitation.
void CCarnival::SendInviteReply(bool bAccept)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    WriteHead(req, kOpInviteNotify);
    req.Bytes(m_PKHead + kPKGid, 8)  // 4, i64: the inviter's GID
        .U8(bAccept ? 1 : 0);        // 12, u8: 1 accepted
    FinishRequest(req, "发送后台协议： CS_CARNIVAL_INVITE_NOTIFY");
}

// CS_CARNIVAL_REMATCH.
void CCarnival::SendRematch(int nType, int64_t nGid, bool bFlag)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    WriteHead(req, kOpRematch);
    req.I64(nGid)                        // 4, i64: the opponent's GID
        .I8(static_cast<int8_t>(nType))  // 12, i8: the PK type
        .U8(bFlag ? 1 : 0);              // 13, u8: the script's flag
    FinishRequest(req, "发送后台协议(再来一局)： CS_CARNIVAL_REMATCH");
}

// CS_CARNIVAL_EXCHANGE_FUQUAN; -1 exchanges every coupon held.
void CCarnival::SendExchangeCoupons(int nCount)
{
    if (nCount == -1)
        nCount = m_nCoupons;
    if (nCount < 1) {
        ShowTextTip("没有福券，无法兑换");
        return;
    }
    Request req(m_pLoginMgr, Request::kKeepRest);
    WriteHead(req, kOpExchangeCoupons);
    req.I32(nCount);  // 4, i32: coupons to exchange
    FinishRequest(req, "发送后台协议： CS_CARNIVAL_EXCHANGE_FUQUAN");
}

// ---- Helpers ----

int64_t CCarnival::GetOwnGid()
{
    if (s_nOwnGid != 0)
        return s_nOwnGid;
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    IActorMgr* pActorMgr = pCore ? pCore->GetActorMgr() : nullptr;
    IActor* pActor = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    s_nOwnGid = pActor ? pActor->GetGid() : 0;
    return s_nOwnGid;
}

int CCarnival::StakeOf(int nType)
{
    switch (nType) {
    case 1: return 5;
    case 2: return 20;
    case 3: return 100;
    case 4: return 1000;
    default: return 0;
    }
}

void CCarnival::Trace(const char* szFormat, ...) const
{
    if (m_pInfoSystem == nullptr)
        return;
    char szLine[512];
    va_list args;
    va_start(args, szFormat);
    FormatGbkTextV(szLine, szFormat, args);
    va_end(args);
    m_pInfoSystem->Print("%s", szLine);
}

void CCarnival::ShowTextTip(const char* szText) const
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, 53000, "%s", szText);
}

void CCarnival::OpponentName(char (&szName)[33]) const
{
    BodyReader(m_PKHead, sizeof(m_PKHead)).CopyText(kPKName, kPKNameWidth, szName, sizeof(szName));
}
