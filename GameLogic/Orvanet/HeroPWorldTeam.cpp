#include "GameLogic/Orvanet/HeroPWorldTeam.h"

#include <cstring>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IPWorldEstimation.h"
#include "ITeamLogic.h"

namespace {
constexpr int kMsgPWorld = 43;
// Request types, byte 0 of a message-43 request.
constexpr int kReqLock = 13;
constexpr int kReqStart = 14;
constexpr int kReqEnter = 15;
constexpr int kEventForm = 148;
constexpr int kEventMates = 149;
constexpr int kEventWheel = 150;
constexpr int kEventLeader = 151;
constexpr int kPictureCount = 5;
constexpr int kLockablePictures = 8;
constexpr int kHeroTeamMode = 2;  // the team module's mode of a hero team
constexpr uint32_t kFirstStepMs = 150;
constexpr uint32_t kStepSlowdownMs = 60;
constexpr uint32_t kSlowestStepMs = 500;
// Counted in frame milliseconds from the server's pick (reply 29): the wheel
// steps on for kStopDelayMs, stops on the pick, and the enter request goes out
// at kEnterWaitMs.
constexpr uint32_t kEnterWaitMs = 10000;
constexpr uint32_t kStopDelayMs = kEnterWaitMs - 4000;

// Message 27: a team change, from body byte 0.
namespace team_msg {
constexpr size_t kResult = 0;     // i16: 0, else ignored
constexpr size_t kType = 3;       // u8: 4, 9, 11, 12 the members changed; 8 a new leader
constexpr size_t kLeaderGid = 4;  // type 8: i64, the new leader's GID
}  // namespace team_msg

// Message 43 replies with result 0, as the core passes them on, from body byte 0; types 28 to 31
// (pworld_msg::kType) are the form's, and type 31 carries nothing read.
namespace pworld_reply {
constexpr size_t kLockMask = 3;     // type 28: u32, bit i clear sets lock flag i to 1, set to 0
constexpr size_t kPick = 3;         // type 29: i8, the picture the wheel stops on, modulo 5
constexpr size_t kMateGid = 3;      // type 30: i64, the mate who chose
constexpr size_t kMateChoice = 11;  // type 30: i32, the picture that mate locked
}  // namespace pworld_reply

int lua_UpdateTeamMateInfo(lua_State*)
{
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        pCore->GetHeroPWorldTeam().RefreshMates();
    return 0;
}

int lua_LockSelect(lua_State* L)
{
    CHeroPWorldTeam* pTeam = CHeroPWorldTeam::GetSingletonPtr();
    if (pTeam != nullptr && lua_gettop(L) == 1)
        pTeam->LockSelect(LuaArgInt(L, 1));
    return 0;
}

int lua_StartPWorld(lua_State*)
{
    if (CHeroPWorldTeam* pTeam = CHeroPWorldTeam::GetSingletonPtr())
        pTeam->StartPWorld();
    return 0;
}

int lua_StartRun(lua_State* L)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore != nullptr && lua_gettop(L) == 1)
        pCore->GetHeroPWorldTeam().SetRunning(LuaArgBool(L, 1));
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_UpdateTeamMateInfo", lua_UpdateTeamMateInfo},
    {"lua_LockSelect", lua_LockSelect},
    {"lua_StartPWorld", lua_StartPWorld},
    {"lua_StartRun", lua_StartRun},
};
}  // namespace

CHeroPWorldTeam::CHeroPWorldTeam()
{
    for (stHeroTeamMate& mate : m_Mates)
        ClearMate(mate, -1);
}

void CHeroPWorldTeam::ClearMate(stHeroTeamMate& mate, int nChoice)
{
    mate.nGid = 0;
    std::memset(mate.szName, 0, sizeof(mate.szName));
    mate.nChoice = nChoice;
}

void CHeroPWorldTeam::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pTeamLogic = pCore->GetTeamLogic();
    m_pActorMgr = pCore->GetActorMgr();
    m_pLoginMgr = pCore->GetLoginMgr();
    if (m_pGameUI != nullptr)
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CHeroPWorldTeam");
    for (int32_t& nLock : m_Locks)
        nLock = 0;
}

// ---- Mates ----

void CHeroPWorldTeam::RefreshMates()
{
    ITeam* pTeam = m_pTeamLogic ? m_pTeamLogic->GetTeam() : nullptr;
    if (pTeam != nullptr) {
        DropDepartedMates();
        IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
        if (m_pActorMgr != nullptr && pMain == nullptr)
            return;
        const int64_t nOwnGid = pMain ? pMain->GetGid() : 0;
        const int nCount = pTeam->GetMemberCount();
        for (int i = 0; i < nCount; ++i) {
            ITeamMember* pMember = pTeam->GetMember(i);
            if (pMember == nullptr)
                break;
            if (pMember->GetGid() != nOwnGid)
                TakeMember(pMember->GetGid(), pMember->GetName());
        }
    }
    FireMates();
}

// Each slot is tested once: a mate that moved up into a departed one's slot
// waits for the next refresh.
void CHeroPWorldTeam::DropDepartedMates()
{
    ITeam* pTeam = m_pTeamLogic->GetTeam();
    for (int nSlot = 0; nSlot < kMateSlots; ++nSlot) {
        const uint64_t uGid = static_cast<uint64_t>(m_Mates[nSlot].nGid);
        if (pTeam->IsMemberGid(static_cast<uint32_t>(uGid), static_cast<uint32_t>(uGid >> 32)))
            continue;
        for (int nNext = nSlot; nNext + 1 < kMateSlots; ++nNext)
            m_Mates[nNext] = m_Mates[nNext + 1];
        ClearMate(m_Mates[kMateSlots - 1], 0);
    }
}

// A known mate gets its current name; a new one the first empty slot, if any.
void CHeroPWorldTeam::TakeMember(int64_t nGid, const char* szName)
{
    stHeroTeamMate* pSlot = nullptr;
    for (stHeroTeamMate& mate : m_Mates) {
        if (mate.nGid == nGid) {
            pSlot = &mate;
            break;
        }
    }
    for (int i = 0; pSlot == nullptr && i < kMateSlots; ++i)
        if (m_Mates[i].nGid == 0)
            pSlot = &m_Mates[i];
    if (pSlot == nullptr)
        return;
    pSlot->nGid = nGid;
    CopyGbkText(pSlot->szName, sizeof(pSlot->szName), szName ? szName : "");
}

void CHeroPWorldTeam::FireMates() const
{
    FireUIEvent(m_pGameUI, kEventMates, "'%s', %d , '%s', %d , '%s', %d , '%s', %d", m_Mates[0].szName,
                m_Mates[0].nChoice, m_Mates[1].szName, m_Mates[1].nChoice, m_Mates[2].szName, m_Mates[2].nChoice,
                m_Mates[3].szName, m_Mates[3].nChoice);
}

int CHeroPWorldTeam::OnTeamMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || body.I16(team_msg::kResult) != 0)
        return 0;
    switch (body.U8(team_msg::kType)) {
    case 4:
    case 9:
    case 11:
    case 12:
        RefreshMates();
        break;
    case 8: {
        IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
        if (pMain != nullptr)
            FireUIEvent(m_pGameUI, kEventLeader, "%d ", body.I64(team_msg::kLeaderGid) == pMain->GetGid() ? 1 : 0);
        break;
    }
    default:
        break;
    }
    return 0;
}

// ---- Instance replies ----

void CHeroPWorldTeam::OnPWorldMessage(const BodyReader& body)
{
    switch (body.U8(pworld_msg::kType)) {
    case 28: {
        const uint32_t uMask = body.U32(pworld_reply::kLockMask);
        for (int i = 0; i < kLockCount; ++i)
            m_Locks[i] = (uMask >> i) & 1 ? 0 : 1;
        FireForm(3);
        FireForm(2);
        FireForm(1);
        break;
    }
    case 29:
        FireForm(3);
        StopWheel(body.I8(pworld_reply::kPick));
        break;
    case 30: {
        const int64_t nGid = body.I64(pworld_reply::kMateGid);
        for (stHeroTeamMate& mate : m_Mates) {
            if (mate.nGid == nGid) {
                mate.nChoice = body.I32(pworld_reply::kMateChoice);
                break;
            }
        }
        RefreshMates();
        break;
    }
    case 31:
        FireForm(2);
        break;
    default:
        break;
    }
}

void CHeroPWorldTeam::FireForm(int nForm) const
{
    if (nForm != 1) {
        FireUIEvent(m_pGameUI, kEventForm, "%d", nForm);
        return;
    }
    FireUIEvent(m_pGameUI, kEventForm, "%d ,%d,%d,%d,%d,%d,%d,%d,%d", 1, StartPermission(), m_Locks[0], m_Locks[1],
                m_Locks[2], m_Locks[3], m_Locks[4], m_Locks[5], m_Locks[6]);
}

// Alone, the player may start; in a team only a member who may choose.
int CHeroPWorldTeam::StartPermission() const
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    ITeam* pTeam = pMain && m_pTeamLogic ? m_pTeamLogic->GetTeam() : nullptr;
    if (pTeam == nullptr || pTeam->GetMemberCount() <= 0)
        return 0;
    if (!pTeam->IsValid())
        return 1;
    ITeamMember* pMember = pTeam->FindMember(pMain->GetId());
    return pMember != nullptr && pMember->MayChoose() ? 1 : 0;
}

// ---- Requests ----

void CHeroPWorldTeam::LockSelect(int nPicture)
{
    if (nPicture < 0 || nPicture >= kLockablePictures)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kReqLock)                         // 0, u8: request 13
        .U8(static_cast<uint8_t>(nPicture))  // 1, u8: the picture to lock, 0 to 7
        .Send(kMsgPWorld);
}

void CHeroPWorldTeam::StartPWorld()
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kReqStart)  // 0, u8: request 14, nothing follows
        .Send(kMsgPWorld);
}

// Only in a hero team (team mode 2) and with the evaluation service does the client ask to enter.
void CHeroPWorldTeam::SendEnterRequest()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    auto* pService = pCore ? HostFace<IPWorldEstimation>(pCore->GetEstimationHelperModule()) : nullptr;
    if (m_pTeamLogic == nullptr || m_pTeamLogic->GetTeamMode() != kHeroTeamMode || pService == nullptr)
        return;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kReqEnter)                  // 0, u8: request 15
        .I32(pService->GetEnterId())   // 1, i32: the evaluation service's enter id
        .Send(kMsgPWorld);
}

// ---- The wheel ----

void CHeroPWorldTeam::SetRunning(bool bRunning)
{
    m_nRunState = bRunning ? kSpinning : kIdle;
    if (bRunning)
        m_nStepMs = kFirstStepMs;
}

// A negative pick is kept as it is: no picture matches it, so the wheel never stops.
void CHeroPWorldTeam::StopWheel(int nTarget)
{
    m_nRunState = kStopping;
    m_nWaitMs = kEnterWaitMs;
    m_nStopDelayMs = kStopDelayMs;
    m_nStepMs = kFirstStepMs;
    m_nTarget = nTarget % kPictureCount;
}

void CHeroPWorldTeam::Step(int nElapsedMs)
{
    const uint32_t uElapsed = static_cast<uint32_t>(nElapsedMs);
    // kEnterWaitMs after the pick, the stopped wheel asks to enter
    if (m_nRunState == kStopped && m_nWaitMs <= uElapsed) {
        m_nRunState = kIdle;
        m_nWaitMs = 0;
        SendEnterRequest();
        return;
    }
    if (m_nWaitMs >= uElapsed)
        m_nWaitMs -= uElapsed;
    m_nElapsedMs += uElapsed;
    if (m_nRunState == kStopped)
        return;
    if (m_nRunState == kStopping) {
        if (m_nStopDelayMs > uElapsed) {
            m_nStopDelayMs -= uElapsed;
        } else if (m_nStep % kPictureCount == static_cast<uint32_t>(m_nTarget) && m_nElapsedMs >= m_nStepMs) {
            m_nRunState = kStopped;
            m_nStopDelayMs = 0;
            FireUIEvent(m_pGameUI, kEventWheel, "%d ,%d", static_cast<int>(m_nStep % kPictureCount), 1);
            return;
        }
    }
    if (m_nElapsedMs >= m_nStepMs)
        StepWheel();
}

// Stopping, each step lasts 60 ms longer, up to the slowest step below 500 ms.
void CHeroPWorldTeam::StepWheel()
{
    m_nElapsedMs %= m_nStepMs;
    if (m_nRunState == kStopping && m_nStepMs + kStepSlowdownMs < kSlowestStepMs)
        m_nStepMs += kStepSlowdownMs;
    FireUIEvent(m_pGameUI, kEventWheel, "%d", static_cast<int>(m_nStep % kPictureCount));
    ++m_nStep;
}
