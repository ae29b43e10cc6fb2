/*
 * Client side of the PVP battlefield, going out to the server and the scripts. The script
 * functions that Init registers reach the living CPVPMatch through s_pPVPMatch. They turn their
 * Lua arguments into message 49 requests, into text about the last rank list, or into an item
 * confirmation box. Init has to succeed first, because it fills the host module pointers that the
 * requests and checks read. Host commands 119 and 120 either start matching, once CanStartMatch
 * has checked the team's levels against the talking NPC's bracket, or ask for that bracket's rank
 * list. The rank block and the fight-result mark read here are filled by the reply handlers in
 * PVPMatchReplies.cpp.
 */
#include "GameLogic/Orvanet/PVPMatch.h"

#include <cstdio>
#include <vector>
#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IDevice.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IKernel.h"
#include "IModuleManager.h"
#include "INPCSystem.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "ITeamLogic.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgPVP = 49;
constexpr int kCommandStartMatch = 119;
constexpr int kCommandRankList = 120;
constexpr int kCampJuniorBracket = 49400161;  // levels 75 to 94
constexpr int kCampSeniorBracket = 49400162;  // levels 95 and above
constexpr int kTipJuniorLevels = 55277;
constexpr int kTipSeniorLevels = 55278;
constexpr int kItemKindPVP = 58;
constexpr int kBoxUsePVPItem = 35;
constexpr size_t kMaxTextChars = 511;

// The component the script functions reach; its constructor sets it and its
// destructor clears it, so the functions outliving the core do nothing.
CPVPMatch* s_pPVPMatch = nullptr;

// The script passes a GID as text; StrToInt64 turns argument nIndex of that text into the 64-bit
// value the requests carry.
int64_t GidArg(lua_State* L, int nIndex)
{
    return StrToInt64(LuaArgText(L, nIndex));
}

int lua_PVPEnterMap(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    // Pushes true only when a component exists, exactly one argument was given, the GID is nonzero
    // and the request went out; otherwise false, with nothing sent.
    const bool bSent = pMatch != nullptr && lua_gettop(L) == 1 && pMatch->SendEnterMap(GidArg(L, 1));
    lua_pushboolean(L, bSent);
    return 1;
}

// Five pairs (GID text, value).
int lua_PVPTeamSetScore(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    // Exactly ten arguments are needed, as pairs: arguments 1 and 2 make entry 0, and arguments 9
    // and 10 make entry 4. Any other count pushes false without reading them.
    if (pMatch == nullptr || lua_gettop(L) != 2 * CPVPMatch::kScoreEntries) {
        lua_pushboolean(L, false);
        return 1;
    }
    int64_t gids[CPVPMatch::kScoreEntries] = {};
    int values[CPVPMatch::kScoreEntries] = {};
    for (int i = 0; i < CPVPMatch::kScoreEntries; ++i) {
        gids[i] = GidArg(L, 2 * i + 1);
        values[i] = LuaArgInt(L, 2 * i + 2);
    }
    lua_pushboolean(L, pMatch->SendTeamScore(gids, values));
    return 1;
}

int lua_PVPCancelMatch(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    lua_pushboolean(L, pMatch != nullptr && pMatch->SendCancelMatch());
    return 1;
}

int lua_PVPAskForSelfInfo(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    // With no component, nothing is pushed, so the script receives nil.
    if (pMatch == nullptr)
        return 0;
    lua_pushstring(L, pMatch->SelfInfoText().c_str());
    return 1;
}

int lua_PVPAskForRankInfo(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    if (pMatch == nullptr || lua_gettop(L) < 1)
        return 0;
    std::string strText;
    // RankEntryText fails for an index outside the received list, so the script gets nil there
    // rather than an empty string.
    if (pMatch->RankEntryText(LuaArgInt(L, 1), strText))
        lua_pushstring(L, strText.c_str());
    else
        lua_pushnil(L);
    return 1;
}

int lua_PVPUseSpecailItem(lua_State* L)
{
    CPVPMatch* pMatch = CPVPMatch::Current();
    if (pMatch != nullptr && lua_gettop(L) == 1)
        pMatch->UseSpecialItem(LuaArgInt(L, 1));
    return 0;
}

int lua_PVPLeavePWorld(lua_State*)
{
    if (CPVPMatch* pMatch = CPVPMatch::Current())
        pMatch->SendLeavePWorld();
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_PVPEnterMap", lua_PVPEnterMap},
    {"lua_PVPTeamSetScore", lua_PVPTeamSetScore},
    {"lua_PVPCancelMatch", lua_PVPCancelMatch},
    {"lua_PVPAskForSelfInfo", lua_PVPAskForSelfInfo},
    {"lua_PVPAskForRankInfo", lua_PVPAskForRankInfo},
    {"lua_PVPUseSpecailItem", lua_PVPUseSpecailItem},
    {"lua_PVPLeavePWorld", lua_PVPLeavePWorld},
};

// The two PVP items: their sub-kind, the tip when the bag has none and the question.
struct stPVPItem
{
    int nKind;
    int nSubKind;
    int nMissingTip;
    const char* szQuestion;
};
const stPVPItem kPVPItems[] = {
    {1, 242, 55282, "使用勇者积分幸运丹后将幸运避开扣除勇者积分，是否确认使用？"},
    {2, 241, 55281, "使用勇者点双倍丹后将会获得双倍勇者点，是否确认使用？"},
};
}  // namespace

CPVPMatch::CPVPMatch()
{
    // The latest constructed component becomes the one the script functions use.
    s_pPVPMatch = this;
}

CPVPMatch::~CPVPMatch()
{
    // Only clears the pointer if it still names this object, so destroying an older instance
    // leaves a newer one reachable.
    if (s_pPVPMatch == this)
        s_pPVPMatch = nullptr;
}

CPVPMatch* CPVPMatch::Current()
{
    return s_pPVPMatch;
}

bool CPVPMatch::Init(IKernel* pKernel)
{
    m_pKernel = pKernel;
    // If a host module is missing, the script functions stay unregistered and Init reports false.
    if (!LookUpHostModules(pKernel))
        return false;
    RegisterLuaFunctions(m_pGameUI, 0, kLuaFunctions, "CPVPMatch");
    return true;
}

// In this order, up to the first module the host lacks; a missing countdown
// image is no reason to stop.
bool CPVPMatch::LookUpHostModules(IKernel* pKernel)
{
    IModuleManager* pManager = pKernel ? pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr)
        return false;
    // Every lookup goes through the same module manager; the chain below stops at the first null
    // and leaves the later pointers as they were.
    auto find = [pManager](const char* szName) { return pManager->GetModule(szName); };
    if ((m_pGameUI = HostFace<IGameUI>(find("GameUI"))) == nullptr ||
        (m_pLoginMgr = HostFace<ILoginMgr>(find("LoginMgr"))) == nullptr ||
        (m_pTeamLogic = HostFace<ITeamLogic>(find("TeamSystem.TeamLogic"))) == nullptr ||
        (m_pRemindSystem = HostFace<IRemindSystem>(find("RemindSystem"))) == nullptr ||
        (m_pNPCSystem = HostFace<INPCSystem>(find("NPCSystem"))) == nullptr ||
        (m_pActorMgr = HostFace<IActorMgr>(find("ActorSystem.ActorMgr"))) == nullptr ||
        (m_pItemLogic = HostFace<IItemLogic>(find("ItemLogic"))) == nullptr ||
        (m_pDevice = HostFace<IDevice>(find("Device"))) == nullptr)
        return false;
    IDisplay* pDisplay = HostFace<IDisplay>(find(DECODED("Display")));
    if (pDisplay == nullptr)
        return false;
    // Gives back an image from an earlier call before making a new one, so calling this again does
    // not leave the first image unreleased.
    if (m_pCountdownImage != nullptr)
        m_pCountdownImage->Release();
    // The result is not checked; a null image only makes OnDrawCtrl do nothing.
    m_pCountdownImage = CreateIImageByPath(pDisplay, DECODED("Res\\UIRes\\PVP\\Countdown.gsa"), 0, 0, 0);
    if ((m_pEffectMgr = HostFace<IEffectMgr>(find("EffectMgr"))) == nullptr)
        return false;
    m_pDisplay = HostFace<IDisplay>(find(DECODED("Display")));
    return m_pDisplay != nullptr;
}

void CPVPMatch::Release()
{
    if (m_pCountdownImage != nullptr)
        m_pCountdownImage->Release();
    // Nulled so that a second Release, or a later draw, finds no image.
    m_pCountdownImage = nullptr;
}

// The device clock may wrap: the difference is taken unsigned.
void CPVPMatch::Step()
{
    if (m_pGameUI == nullptr)
        return;
    // Both values are uint32_t, so the subtraction wraps. For example, a tick of 4294967000 and a
    // clock of 5000 give 5296, which clears the mark even though the clock has passed zero.
    if (DeviceMs() - m_nResultTick > 5000) {
        m_bResultShown = false;
        m_nResultTick = 0;
    }
}

uint32_t CPVPMatch::DeviceMs() const
{
    return m_pDevice ? m_pDevice->GetTickMs() : 0;
}

void CPVPMatch::OnDrawCtrl(const stCellDrawCtx* pCell)
{
    // A negative cell index has no frame; otherwise the index picks the frame of the countdown
    // image that is drawn.
    if (m_pCountdownImage == nullptr || pCell == nullptr || pCell->nWidgetId != kWidgetCountdown || pCell->nCellIndex < 0)
        return;
    m_pCountdownImage->Draw(pCell->rect.x, pCell->rect.y, pCell->nCellIndex);
}

// ---- Commands and the match condition ----

int CPVPMatch::OnCommandEvent(const stEvent* pEvent)
{
    // The command is carried in nParam2; a null event counts as command 0 and falls through to
    // return 0.
    const intptr_t nCommand = pEvent ? pEvent->nParam2 : 0;
    if (nCommand == kCommandStartMatch) {
        if (m_pLoginMgr != nullptr && CanStartMatch())
            Request(m_pLoginMgr, Request::kClearAll)
                .U8(6)  // 0, u8: subtype 6, start matching
                .Send(kMsgPVP);
        // Command 119 counts as handled even when the match condition fails and nothing is sent.
        return 1;
    }
    if (nCommand != kCommandRankList)
        return 0;
    if (m_pLoginMgr == nullptr || m_pActorMgr == nullptr)
        return 1;
    // Message 49 request 13: the rank list of the bracket the talking NPC serves.
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(13);  // 0, u8: subtype 13, the rank list
    // Without an NPC system the request falls back to bracket 2. With one, only an NPC of the
    // junior camp selects bracket 1.
    uint8_t uBracket = 2;
    if (m_pNPCSystem != nullptr) {
        IActor* pNpc = TalkingNpc();
        if (pNpc == nullptr)
            return 1;
        if (pNpc->GetCamp() == kCampJuniorBracket)
            uBracket = 1;
    }
    req.U8(uBracket)  // 1, u8: the bracket, 1 levels 75 to 94, 2 levels 95 and above
        .Send(kMsgPVP);
    // Lets OnRankList tell the script about the reply this request causes; lists that arrive
    // unasked are only stored.
    m_bRankRequested = true;
    return 1;
}

IActor* CPVPMatch::TalkingNpc() const
{
    if (m_pNPCSystem == nullptr || m_pActorMgr == nullptr)
        return nullptr;
    // The NPC the player is talking to, looked up as an actor by the NPC system's current id; null
    // if either system or the actor is missing.
    return m_pActorMgr->GetActor(m_pNPCSystem->GetCurNpcId());
}

// Every member's level within the range; no team object or a missing member
// fails, an empty team passes.
bool CPVPMatch::TeamLevelsWithin(int nLowest, int nHighest) const
{
    ITeam* pTeam = m_pTeamLogic ? m_pTeamLogic->GetTeam() : nullptr;
    if (pTeam == nullptr)
        return false;
    const int nCount = pTeam->GetMemberCount();
    for (int i = 0; i < nCount; ++i) {
        ITeamMember* pMember = pTeam->GetMember(i);
        if (pMember == nullptr)
            return false;
        const int nLevel = pMember->GetLevel();
        if (nLevel < nLowest || nLevel > nHighest)
            return false;
    }
    return true;
}

bool CPVPMatch::CanStartMatch()
{
    if (m_pActorMgr == nullptr || m_pNPCSystem == nullptr || m_pRemindSystem == nullptr)
        return false;
    IActor* pNpc = TalkingNpc();
    // With no talking NPC the camp is 0. That matches neither bracket, so only the general failure
    // text is shown.
    const int nCamp = pNpc ? pNpc->GetCamp() : 0;
    bool bMet = false;
    if (nCamp == kCampJuniorBracket) {
        bMet = TeamLevelsWithin(75, 94);
        if (!bMet)
            m_pRemindSystem->ShowTip(kTipJuniorLevels, 0);
    } else if (nCamp == kCampSeniorBracket) {
        // INT32_MAX leaves the senior bracket without an upper level limit.
        bMet = TeamLevelsWithin(95, INT32_MAX);
        if (!bMet)
            m_pRemindSystem->ShowTip(kTipSeniorLevels, 0);
    }
    if (!bMet)
        ShowText("不满足匹配条件");
    return bMet;
}

// ---- Requests ----

bool CPVPMatch::SendEnterMap(int64_t nGid)
{
    // A GID of 0, for example from text StrToInt64 could not read as a number, sends nothing.
    if (nGid == 0)
        return false;
    Request req(m_pLoginMgr, Request::kClearAll);
    return req.U8(9)   // 0, u8: subtype 9, enter the battlefield
        .I64(nGid)     // 1, i64: the GID the script gave
        .Send(kMsgPVP);
}

// All five entries go out whatever the team's size.
bool CPVPMatch::SendTeamScore(const int64_t (&gids)[kScoreEntries], const int (&values)[kScoreEntries])
{
    if (m_pTeamLogic == nullptr)
        return false;
    const int nSize = m_pTeamLogic->GetTeamSize();
    // Team sizes above 4 are reported as 5. For example, size 7 gives n = 5, size 3 gives 3, and
    // size 0 or below sends nothing.
    const int nCount = nSize <= 4 ? nSize : 5;
    if (nCount <= 0)
        return false;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(10)                             // 0, u8: subtype 10, the team's scores
        .U8(static_cast<uint8_t>(nCount));  // 1, u8: n, the team's size, at most 5
    // Each value is cut to a byte. The body is 2 + 5 × 9 = 47 bytes, even when n is smaller than
    // 5.
    for (int i = 0; i < kScoreEntries; ++i)
        req.U8(static_cast<uint8_t>(values[i]))  // 2 + 9i, u8: entry i's value
            .I64(gids[i]);                       // 3 + 9i, i64: entry i's character
    return req.Send(kMsgPVP);
}

bool CPVPMatch::SendCancelMatch()
{
    return Request(m_pLoginMgr, Request::kClearAll)
        .U8(7)  // 0, u8: subtype 7, cancel matching
        .Send(kMsgPVP);
}

void CPVPMatch::SendLeavePWorld()
{
    Request(m_pLoginMgr, Request::kClearAll)
        .U8(15)  // 0, u8: subtype 15, leave the battlefield
        .Send(kMsgPVP);
}

// ---- The rank list ----

std::string CPVPMatch::SelfInfoText() const
{
    // Before any rank list arrives the block is all zeros, so every figure reads 0.
    const BodyReader rank(m_RankBlock, sizeof(m_RankBlock));
    char szText[kMaxTextChars + 1];
    // snprintf cuts the text at kMaxTextChars characters and still ends it with a terminator.
    std::snprintf(szText, sizeof(szText), "rank = %d , win = %d , lost = %d , morale = %d , point = %d , score = %d ",
                  rank.U8(pvp_rank::kOwnRank), rank.I16(pvp_rank::kOwnWins), rank.I16(pvp_rank::kOwnLosses),
                  rank.I32(pvp_rank::kOwnMorale), rank.I32(pvp_rank::kOwnPoints), rank.I32(pvp_rank::kOwnScore));
    return szText;
}

// The count byte may claim more entries than the block holds.
bool CPVPMatch::RankEntryText(int nIndex, std::string& strText) const
{
    const BodyReader rank(m_RankBlock, sizeof(m_RankBlock));
    using namespace pvp_rank;
    // The index must be below both the count byte and kMaxRankEntries. Entry 199 starts at 19 + 51
    // × 199 = 10168 and ends at 10219, the block's size, so every allowed entry lies inside
    // m_RankBlock.
    if (nIndex < 0 || nIndex >= rank.U8(kCount) || nIndex >= kMaxRankEntries)
        return false;
    // For example, index 2 starts at byte 121, which puts its nickname at 129, its score at 161
    // and its zone code at 165.
    const size_t nEntry = kEntries + kEntrySize * static_cast<size_t>(nIndex);
    const char* szZone = m_pLoginMgr ? m_pLoginMgr->GetZoneName(rank.I8(nEntry + kZone)) : nullptr;
    char szText[kMaxTextChars + 1];
    FormatGbkText(szText, " nickname = %s , score = %d , birthzone = %s ", rank.Text(nEntry + kNickname, kNicknameWidth).c_str(),
                  rank.I32(nEntry + kScore), szZone ? szZone : "未知");
    strText = szText;
    return true;
}

// ---- Items ----

// Only the two PVP items have a question to confirm; other kinds do nothing.
void CPVPMatch::UseSpecialItem(int nKind)
{
    const stPVPItem* pItem = nullptr;
    // Item kinds in kPVPItems are distinct, so at most one row matches.
    for (const stPVPItem& item : kPVPItems)
        if (item.nKind == nKind)
            pItem = &item;
    if (pItem == nullptr || m_pItemLogic == nullptr)
        return;
    std::vector<int> slots;
    std::vector<int> counts;
    // FindItems returning -1 means the bag has none of this sub-kind; the item's own tip says so
    // and no box opens.
    if (m_pItemLogic->FindItems(kItemKindPVP, pItem->nSubKind, slots, counts, 1, 2, 1) == -1) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(pItem->nMissingTip, 0);
        return;
    }
    if (m_pGameUI != nullptr && !slots.empty())
        m_pGameUI->MessageBox(pItem->szQuestion, "提示", 1, kBoxUsePVPItem, kBoxUsePVPItem, slots[0], nKind, 0,
                              "Check Message");
}

void CPVPMatch::ShowText(const char* szText) const
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, 53000, "%s", szText);
}
