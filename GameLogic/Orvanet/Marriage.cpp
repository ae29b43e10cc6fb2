// The marriage component's spine: its life cycle, the request channels, the
// marriage record and the replies of the engagement and the ceremony.
#include "GameLogic/Orvanet/Marriage.h"

#include <cstdio>
#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "IPWorldEstimation.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgMarriage = 124;
constexpr int kMsgMarryRequest = 31;
constexpr int kMsgBless = 160;
constexpr uint8_t kMarryRequestChannel = 100;
constexpr int kEventWidget = 300;
constexpr int kLoveAttr = 138;
constexpr int kTipDivorced = 55127;
constexpr int kTipNoWeddingCar = 55128;
constexpr int kTipEmptyBlessing = 55129;
constexpr int kTipLongBlessing = 55130;
constexpr size_t kMaxBlessingChars = 100;
constexpr int kBag = 1;
constexpr size_t kTemplateFunctionCode = 573;
constexpr int kWeddingCarCode = 198;
constexpr int kNpcMarriage = 9;
constexpr int kNpcVows = 30;

// The marriage record's further fields (kRecMarried: Marriage.h), offsets in
// the record, which replies 5 and 6 of message 124 carry whole.
constexpr size_t kRecPartnerGid = 1;      // i64: the partner's GID; 0 no partner
constexpr size_t kRecPartnerName = 9;     // char[kNameWidth]: the partner's name
constexpr size_t kRecDivorceTime = 41;    // i32: DivorceTime, passed to the script as it comes
constexpr size_t kRecWeddingTime = 45;    // i32: seconds since 1970, shown as a local date
constexpr size_t kRecLoveValue = 50;      // i32: LoveValue; mirrors actor attribute 138
constexpr size_t kRecLoveMsg = 54;        // char[kLoveMsgWidth]: LoveMsg
constexpr size_t kRecMarryMap = 155;      // i16: MarryMap
constexpr size_t kRecMarryFashion = 157;  // i32: MarryFashion
constexpr size_t kNameWidth = 32;
constexpr size_t kLoveMsgWidth = 101;

// Message 124 reply; the payload goes to the handler of its type (kReplyRoutes).
// Offsets count from body byte 0.
namespace marriage_reply {
constexpr size_t kResult = 0;   // i16: 0 read on, else a tip id
constexpr size_t kType = 2;     // u8: the reply type; 4, 9 and unknown types are not read
constexpr size_t kPayload = 3;  // the type's payload, below
}  // namespace marriage_reply

// Payloads of message 124 replies, from the payload's first byte: type 1's is
// place_data (MarriagePlaces.cpp), type 12's exchange_payload (MarriageVows.cpp),
// the rest below; types 2 and 3 carry nothing read.
namespace record_payload {  // type 5
constexpr size_t kRecord = 0;  // kRecordSize bytes: the marriage record
}  // namespace record_payload
namespace engage_payload {  // type 6
constexpr size_t kStage = 0;   // u8: the engagement stage: 2, 3 (keeps the partner) and 4 shown; others not
constexpr size_t kRecord = 1;  // kRecordSize bytes: the marriage record
}  // namespace engage_payload
namespace observer_payload {  // types 7 and 8 alike
constexpr size_t kMode = 0;  // u8: 0 the player watches the ceremony, else takes part
}  // namespace observer_payload
namespace promise_payload {  // type 10
constexpr size_t kAsked = 0;  // u8: 1 asks for the player's promise, anything else nothing
}  // namespace promise_payload
namespace wedding_payload {  // type 11
constexpr size_t kState = 0;        // u8: 1 the ceremony with the couple's names, 0 without; others nothing
constexpr size_t kFirstName = 1;    // char[kNameWidth], state 1: one of the couple
constexpr size_t kSecondName = 33;  // char[kNameWidth], state 1: the other
}  // namespace wedding_payload

// Message 160 reply, as the core leaves it (customized_reply,
// OrvanetMessages.cpp): types 3 and 4 are ours. Offsets count from body byte 0.
namespace notify_reply {
constexpr size_t kResult = 0;  // i16, types 3 and 4: 0 read on, else a tip id
constexpr size_t kType = 2;    // u8: the reply type; other than 3 and 4 the reply is not read
constexpr size_t kText = 3;    // type 4: text up to a zero byte or the body's end
}  // namespace notify_reply

// Marriage request bodies (stCSMarryC) by type; byte 0 is the type.
namespace marry_request {
constexpr size_t kDivorceGid = 1;          // type 3, i64: the record's partner GID
constexpr size_t kRegisterStep = 1;        // type 6, u8: 3
constexpr size_t kRegisterFirstGid = 2;    // type 6, i64: the pending partner's GID, or else the player's
constexpr size_t kRegisterSecondGid = 10;  // type 6, i64: the player's GID after a pending partner's
}  // namespace marry_request

template <int (CMarriage::*Push)(lua_State*)>
constexpr LuaFunctionRow Row(const char* szName)
{
    return {szName, &LuaMember<CMarriage, Push>};
}

const LuaFunctionRow kLuaFunctions[] = {
    Row<&CMarriage::LuaGetEngageData>("lua_GetEngageData"),
    Row<&CMarriage::LuaGetDate>("lua_GetDate"),
    Row<&CMarriage::LuaEngageBid>("lua_EngageBid"),
    Row<&CMarriage::LuaGetOpenMarryPlaceInfo>("lua_GetOpenMarryPlaceInfo"),
    Row<&CMarriage::LuaOpenMarryPlace>("lua_OpenMarryPlace"),
    Row<&CMarriage::LuaGetMarriagePlaceInfo>("lua_GetMarriagePlaceInfo"),
    Row<&CMarriage::LuaEnterPlace>("lua_EnterPlace"),
    Row<&CMarriage::LuaCheckCanBid>("lua_CheckCanBid"),
    Row<&CMarriage::LuaMarriageInfo>("lua_MarriageInfo"),
    Row<&CMarriage::LuaSendBlessTicket>("lua_Marriage_SendBlessTicket"),
    Row<&CMarriage::LuaSendRegister>("lua_Marriage_SendRegister"),
    Row<&CMarriage::LuaDivorce>("lua_Marriage_Divorce"),
    Row<&CMarriage::LuaWeddingParade>("lua_Wedding_Parade"),
    Row<&CMarriage::LuaPromiseOK>("lua_Marriage_PromiseOK"),
    Row<&CMarriage::LuaSetExchangingState>("lua_Marriage_SetExchangingState"),
    Row<&CMarriage::LuaClearPack>("lua_Marriage_ClearPack"),
    Row<&CMarriage::LuaExchange>("lua_Marriage_Exchange"),
    Row<&CMarriage::LuaSendDelay>("lua_Marriage_SendDelay"),
    Row<&CMarriage::LuaGetCurGold>("lua_Marriage_GetCurGold"),
    Row<&CMarriage::LuaChangeGender>("lua_Marriage_ChangeGender"),
    Row<&CMarriage::LuaChangeHead>("lua_Marriage_ChangeHead"),
    Row<&CMarriage::LuaGetSpecialHeadNum>("lua_GetSpecialHeadNum"),
};

const UICallbackRow kItemCallbacks[] = {
    {15, &CMarriage::OnItemClick, 0},
    {16, &CMarriage::OnItemDrop, 0},
};
}  // namespace

const CMarriage::ReplyRoute CMarriage::kReplyRoutes[] = {
    {1, &CMarriage::OnPlaceData},
    {2, &CMarriage::OnPlaceRequery},
    {3, &CMarriage::OnDivorced},
    {5, &CMarriage::OnRecord},
    {6, &CMarriage::OnEngageStage},
    {7, &CMarriage::OnObserverState},
    {8, &CMarriage::OnObserverState},
    {10, &CMarriage::OnPromiseAsked},
    {11, &CMarriage::OnWeddingMsg},
    {12, &CMarriage::OnExchangeMsg},
};

const CMarriage::NpcOptionRoute CMarriage::kNpcOptionRoutes[] = {
    {95, &CMarriage::OnOpenAuction},
    {96, &CMarriage::OnOpenPlaceDialog},
    {97, &CMarriage::OnOpenGetin},
    {98, &CMarriage::OnParadeAsked},
    {99, &CMarriage::OnRegisterAsked},
    {100, &CMarriage::SendFinishWedding},
};

CMarriage::stCSMarryC& CMarriage::stCSMarryC::Put(size_t nOffset, uint64_t uValue, size_t nWidth)
{
    for (size_t i = 0; i < nWidth && nOffset + i < kRequestSize; ++i)
        bytes[nOffset + i] = static_cast<uint8_t>(uValue >> (8 * i));
    return *this;
}

CMarriage::stCSMarryC& CMarriage::stCSMarryC::PutItem(size_t nOffset, const stCSItemID& item)
{
    for (size_t i = 0; i < sizeof(item.bytes); ++i)
        Put(nOffset + i, item.bytes[i], 1);
    return *this;
}

CMarriage::CMarriage() = default;

int16_t CMarriage::TemplateI16(const void* pTemplate, size_t nOffset)
{
    int16_t nValue = 0;
    std::memcpy(&nValue, static_cast<const uint8_t*>(pTemplate) + nOffset, sizeof(nValue));
    return nValue;
}

void CMarriage::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pItemLogic = pCore->GetItemLogic();
    m_pItemSystem = pCore->GetItemSystem();
    m_pSync = pCore->GetSync();
    m_pHelperModule = pCore->GetEstimationHelperModule();
    m_pActorMgr = pCore->GetActorMgr();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_pGameLogic = pCore->GetGameLogic();
    m_pTeamLogic = pCore->GetTeamLogic();
    m_pResourceMgr = pCore->GetResourceMgr();
    m_pDisplay = pCore->GetDisplay();
    m_pBosomBuddy = pCore->GetBosomBuddyUILogic();
    m_pNetSender = pCore->GetNetSender();
    if (m_pGameUI != nullptr) {
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CMarriage");
        RegisterUICallbacks(m_pGameUI, pCore->GetId(), kItemCallbacks, "CMarriage");
    }
    LoadHeads();
    BuildPlaceList();
}

IActor* CMarriage::GetMainActor() const
{
    return m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
}

int CMarriage::GetMyGender() const
{
    IActor* pActor = GetMainActor();
    return pActor ? pActor->GetGender() : 1;
}

BodyReader CMarriage::Record() const
{
    return BodyReader(m_Record, kRecordSize);
}

int64_t CMarriage::PartnerGid() const
{
    return Record().I64(kRecPartnerGid);
}

void CMarriage::SetLoveAttr(int nValue)
{
    if (IActor* pActor = GetMainActor())
        pActor->SetAttr(kLoveAttr, nValue);
}

// ---- Requests ----

// Message 124 with a one-byte body: {10} delay, {11} promise accepted.
void CMarriage::SendShortMsg(uint8_t uBody)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(uBody).Send(kMsgMarriage);  // 0, u8: the body
}

// Message 31 carrying a marriage request. The helper module's value travels
// with every marriage request as the host gives it.
void CMarriage::SendMarryRequest(const stCSMarryC& request)
{
    auto* pHelper = HostFace<IPWorldEstimation>(m_pHelperModule);
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMarryRequestChannel)                       // 0, u8
        .I32(pHelper ? pHelper->GetEnterId() : 0)      // 1, i32: the helper module's value
        .U8(kMsgMarriage)                              // 5, u8
        .Bytes(request.bytes, sizeof(request.bytes));  // 6, kRequestSize bytes: the request
    req.Send(kMsgMarryRequest);
}

// Marriage request type 3: the divorce.
void CMarriage::SendDivorce()
{
    SendMarryRequest(stCSMarryC(3).Put(marry_request::kDivorceGid, static_cast<uint64_t>(PartnerGid()), 8));
}

// Marriage request type 6, the registration. After an engagement the partner
// proposed, both GIDs go, the partner's first.
void CMarriage::SendRegister()
{
    IActor* pActor = GetMainActor();
    const uint64_t uOwnGid = pActor ? static_cast<uint64_t>(pActor->GetGid()) : 0;
    stCSMarryC request(6);
    request.Put(marry_request::kRegisterStep, 3, 1);
    if (m_nPendingPartnerGid != 0)
        request.Put(marry_request::kRegisterFirstGid, static_cast<uint64_t>(m_nPendingPartnerGid), 8)
            .Put(marry_request::kRegisterSecondGid, uOwnGid, 8);
    else
        request.Put(marry_request::kRegisterFirstGid, uOwnGid, 8);
    SendMarryRequest(request);
}

// Message 160, a blessing: the ticket's position, then the text.
void CMarriage::SendBlessTicket(const char* szText)
{
    const size_t nLength = szText ? std::strlen(szText) : 0;
    if (nLength == 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(kTipEmptyBlessing, 0);
        return;
    }
    if (nLength > kMaxBlessingChars) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(kTipLongBlessing, 0);
        return;
    }
    if (m_pLoginMgr == nullptr || m_pItemLogic == nullptr)
        return;
    int nKind = 0;
    int nSlot = 0;
    m_pItemLogic->GetBlessTicketPos(&nKind, &nSlot);
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(3)                             // 0, u8: a blessing
        .U8(static_cast<uint8_t>(nKind))  // 1, u8: the ticket's container kind
        .U8(0)                            // 2, u8
        .U8(static_cast<uint8_t>(nSlot))  // 3, u8: the ticket's slot
        .U8(1)                            // 4, u8
        .Bytes(szText, nLength);          // 5, up to kMaxBlessingChars: the text, zeros after it
    req.Send(kMsgBless);
}

// The first bag item of that function code; the wedding car's absence is told.
CMarriage::stCSItemID CMarriage::FindBagItem(int nCode)
{
    stCSItemID found;
    IItemContainer* pBag = m_pItemSystem ? m_pItemSystem->GetContainer(kBag, 0) : nullptr;
    if (pBag == nullptr || m_pRemindSystem == nullptr)
        return found;
    const int nCount = pBag->GetCount();
    for (int nSlot = 0; nSlot < nCount; ++nSlot) {
        IItemObject* pItem = pBag->GetItem(nSlot);
        const void* pTemplate = pItem ? pItem->GetTemplateData() : nullptr;
        if (pTemplate == nullptr || pItem->GetKind() != 1 || TemplateI16(pTemplate, kTemplateFunctionCode) != nCode)
            continue;
        found.bytes[0] = 1;
        found.bytes[2] = static_cast<uint8_t>(nSlot);
        found.bytes[3] = 1;
        return found;
    }
    if (nCode == kWeddingCarCode)
        m_pRemindSystem->ShowTip(kTipNoWeddingCar, 0);
    return found;
}

// ---- Replies of message 124 ----

void CMarriage::OnMarriageMsg(const BodyReader& body)
{
    const int nResult = body.I16(marriage_reply::kResult);
    if (nResult != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(nResult, 0);
        return;
    }
    const uint8_t uType = body.U8(marriage_reply::kType);
    for (const ReplyRoute& route : kReplyRoutes) {
        if (route.uType == uType) {
            (this->*route.pfn)(body.From(marriage_reply::kPayload));
            return;
        }
    }
}

void CMarriage::OnDivorced(const BodyReader&)
{
    std::memset(m_Record, 0, sizeof(m_Record));
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kTipDivorced, 0);
    SetLoveAttr(0);
}

void CMarriage::OnRecord(const BodyReader& payload)
{
    payload.Copy(record_payload::kRecord, m_Record, kRecordSize);
    SetLoveAttr(Record().I32(kRecLoveValue));
}

void CMarriage::OnEngageStage(const BodyReader& payload)
{
    const uint8_t uStage = payload.U8(engage_payload::kStage);
    payload.Copy(engage_payload::kRecord, m_Record, kRecordSize);
    if (m_pGameUI == nullptr)
        return;
    if (uStage == 2 || uStage == 3)
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 1, 1);
    if (uStage == 4) {
        LoadEffect(DECODED("TX62_31108.eff"));
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 2, 1);
    }
    if (uStage == 3)
        m_nPendingPartnerGid = PartnerGid();
}

void CMarriage::OnObserverState(const BodyReader& payload)
{
    m_bObserver = payload.U8(observer_payload::kMode) == 0;
}

void CMarriage::OnPromiseAsked(const BodyReader& payload)
{
    if (payload.U8(promise_payload::kAsked) == 1)
        FireUIEvent(m_pGameUI, kEventWidget, "%d", 14);
}

void CMarriage::OnWeddingMsg(const BodyReader& payload)
{
    if (payload.U8(wedding_payload::kState) == 0) {
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 9, 0);
        return;
    }
    if (payload.U8(wedding_payload::kState) != 1)
        return;
    IActor* pActor = GetMainActor();
    if (pActor == nullptr)
        return;
    char szOwnName[260] = "";
    if (const char* szName = pActor->GetName())
        std::snprintf(szOwnName, sizeof(szOwnName), "%s", szName);
    char szFirst[kNameWidth + 1];
    char szSecond[kNameWidth + 1];
    payload.CopyText(wedding_payload::kFirstName, kNameWidth, szFirst, sizeof(szFirst));
    payload.CopyText(wedding_payload::kSecondName, kNameWidth, szSecond, sizeof(szSecond));
    const int nGender = pActor->GetGender();
    if (std::strcmp(szOwnName, szFirst) == 0)
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s', %d, '%s'", 9, 1, szSecond, nGender, "");
    else if (std::strcmp(szOwnName, szSecond) == 0)
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s', %d, '%s'", 9, 1, szFirst, nGender, "");
    else
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s', %d, '%s'", 9, 1, szSecond, 3, szFirst);
    const int nPlace = GetCurPlaceIndex();
    if (nPlace >= 0)
        COrvanet::GetSingletonPtr()->SendEvent(4200, 25, static_cast<intptr_t>(m_Places[static_cast<size_t>(nPlace)].uEventValue), 0, 0, 0, false);
}

// ---- Message 160, NPC functions and UI commands ----

void CMarriage::OnMarriageNotify(const BodyReader& body)
{
    const uint8_t uType = body.U8(notify_reply::kType);
    if (uType != 3 && uType != 4)
        return;
    const int nResult = body.I16(notify_reply::kResult);
    if (nResult != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(nResult, 0);
        return;
    }
    if (uType == 4)
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s'", 3, 1, body.Text(notify_reply::kText, body.Size()).c_str());
}

void CMarriage::OnNpcFunction(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return;
    if (pEvent->nParam1 == kNpcVows) {
        FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 12, static_cast<int>(pEvent->nParam2));
        return;
    }
    if (pEvent->nParam1 != kNpcMarriage)
        return;
    for (const NpcOptionRoute& route : kNpcOptionRoutes) {
        if (route.nOption == pEvent->nParam2) {
            (this->*route.pfn)();
            return;
        }
    }
}

void CMarriage::OnOpenAuction()
{
    FireUIEvent(m_pGameUI, kEventWidget, "%d,%d", 4, 1);
    QueryPlaces();
    m_nNpcContext = 95;
}

void CMarriage::OnOpenPlaceDialog()
{
    FireUIEvent(m_pGameUI, kEventWidget, "%d,%d", 8, 1);
}

void CMarriage::OnOpenGetin()
{
    m_nNpcContext = 97;
    QueryPlaces();
}

void CMarriage::OnParadeAsked()
{
    if (FindBagItem(kWeddingCarCode).IsFound() && CheckParadeTeam())
        FireUIEvent(m_pGameUI, 505, "%d", 1);
}

void CMarriage::OnRegisterAsked()
{
    FireUIEvent(m_pGameUI, kEventWidget, "%d, %d", 11, 1);
}

// The host hands a pointer to two ints with the command 58/199.
int CMarriage::OnUICommand(intptr_t nValues, intptr_t nParam3, intptr_t nParam4)
{
    const auto* pValues = reinterpret_cast<const int*>(nValues);
    if (pValues == nullptr || nParam3 != 58 || nParam4 != 199 || m_pGameUI == nullptr)
        return 0;
    if (m_pItemLogic != nullptr)
        m_pItemLogic->OnMarriageItem(pValues[0], pValues[1]);
    FireUIEvent(m_pGameUI, kEventWidget, "%d, %d, '%s'", 3, 1, "");
    return 1;
}

// ---- The ceremony effect ----

// A new file replaces the effect shown before.
void CMarriage::LoadEffect(const char* szPath)
{
    if (m_pEffectMgr == nullptr)
        return;
    StopEffect();
    if (m_pEffect != nullptr)
        m_pEffect->Release();
    m_pEffect = m_pEffectMgr->CreateEffect(szPath, 0, -1, 0, 0.0f, 100);
}

void CMarriage::StopEffect()
{
    if (m_pEffectMgr == nullptr || m_nEffectHandle == -1)
        return;
    m_pEffectMgr->RemoveEffect(m_nEffectHandle);
    m_nEffectHandle = -1;
}

void CMarriage::PlaceEffect(int nX, int nY)
{
    if (m_pEffect == nullptr || m_pEffectMgr == nullptr)
        return;
    if (m_nEffectHandle == -1)
        m_nEffectHandle = m_pEffectMgr->PlayEffect(m_pEffect, nX, nY, 0);
    if (m_nEffectHandle != -1)
        m_pEffectMgr->MoveEffect(m_nEffectHandle, nX, nY);
}

// ---- Script functions of the record and the vows ----

// A wedding time local time cannot hold gives no result at all.
void CMarriage::PushMarriageInfo(lua_State* L)
{
    IActor* pActor = GetMainActor();
    if (pActor != nullptr) {
        const int nLove = pActor->GetAttr(kLoveAttr, 0);
        if (nLove > 0)
            std::memcpy(m_Record + kRecLoveValue, &nLove, sizeof(nLove));
    }
    const BodyReader record = Record();
    const int32_t nWeddingTime = record.I32(kRecWeddingTime);
    stDateTime wedding;
    if (nWeddingTime < 0 || !wedding.FromTime64(nWeddingTime))
        return;
    ScriptTable table(m_pGameUI, L);
    table.Number(wedding.nYear, "year");
    table.Number(wedding.nMon, "month");
    table.Number(wedding.nDay, "day");
    table.Number(record.U8(kRecMarried), "iMarried");
    table.Number(record.I32(kRecLoveValue), "LoveValue");
    table.Text(record.Text(kRecLoveMsg, kLoveMsgWidth).c_str(), "LoveMsg");
    table.Number(record.I16(kRecMarryMap), "MarryMap");
    table.Number(record.I32(kRecDivorceTime), "DivorceTime");
    table.Number(record.I32(kRecMarryFashion), "MarryFashion");
    if (pActor != nullptr) {
        const std::string strPartner = record.Text(kRecPartnerName, kNameWidth);
        const char* szOwn = pActor->GetName();
        const bool bHusband = pActor->GetGender() == 1;
        if (const char* szHusband = bHusband ? szOwn : strPartner.c_str())
            table.Text(szHusband, "husbandname");
        if (const char* szWife = bHusband ? strPartner.c_str() : szOwn)
            table.Text(szWife, "wifename");
    }
    table.Result();
}

int CMarriage::LuaMarriageInfo(lua_State* L)
{
    const int nTop = lua_gettop(L);
    PushMarriageInfo(L);
    return lua_gettop(L) - nTop;
}

int CMarriage::LuaSendBlessTicket(lua_State* L)
{
    if (lua_gettop(L) == 1)
        SendBlessTicket(LuaArgText(L, 1));
    return 0;
}

int CMarriage::LuaSendRegister(lua_State*)
{
    SendRegister();
    return 0;
}

int CMarriage::LuaDivorce(lua_State*)
{
    SendDivorce();
    return 0;
}

int CMarriage::LuaPromiseOK(lua_State*)
{
    SendShortMsg(11);
    return 0;
}

int CMarriage::LuaSendDelay(lua_State*)
{
    SendShortMsg(10);
    return 0;
}
