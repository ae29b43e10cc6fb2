#include "GameLogic/Orvanet/ActivityPreview.h"

#include <lua.hpp>
#include "GameLogic/Orvanet/GrowthRecords.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IFamily.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IRecordLoader.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
constexpr int kMsgMisc = 15;
constexpr int kMsgFamily = 50;
constexpr uint8_t kMiscPreffleState = 51;
constexpr uint8_t kMiscPreffleEnter = 52;
constexpr int kEventEnablePreffle = 580;
constexpr int kStatusActivity = 3244;

// Message 15, sub-command 51 reply: the states of activity types, from body byte 0 (the sub-command
// and the result are misc_msg's).
namespace state_reply {
constexpr size_t kCount = 3;  // u8: pairs, kPairSize bytes each from kPairs; kSlots or more drops the reply
constexpr size_t kPairs = 4;
constexpr size_t kPairSize = 2;
constexpr size_t kType = 0;    // in a pair, u8: the activity type; kSlots or more skips the pair
constexpr size_t kState = 1;  // in a pair, u8: its state
}  // namespace state_reply

// Only the first role data after the library loads is told to the script,
// however often the host makes the core again.
bool s_bFirstRoleData = true;

// The record's fields as the script sees them, in the order the table is filled.
const stRecordField kRecordFields[] = {
    {"nType", 0, 1, stRecordField::kUnsigned},
    {"nNotice", 1, 1, stRecordField::kUnsigned},
    {"nPeriodType", 2, 1, stRecordField::kUnsigned},
    {"szBegin", 3, 48, stRecordField::kText},
    {"szEnd", 51, kUpToRecordEnd, stRecordField::kText},
};

int lua_GetSpecificPreffleData(lua_State* L)
{
    CActivityPreview* pPreview = CActivityPreview::GetSingletonPtr();
    if (pPreview == nullptr || !pPreview->PushData(L, LuaArgInt(L, 1)))
        lua_pushnil(L);
    return 1;
}

int lua_GetSpecificPreffleUIData(lua_State* L)
{
    CActivityPreview* pPreview = CActivityPreview::GetSingletonPtr();
    if (pPreview == nullptr || !pPreview->PushUIData(L, LuaArgInt(L, 1)))
        lua_pushnil(L);
    return 1;
}

int lua_AllPreffleEnter(lua_State* L)
{
    if (CActivityPreview* pPreview = CActivityPreview::GetSingletonPtr())
        pPreview->Enter(LuaArgInt(L, 1));
    return 0;
}

int lua_SendGetAllPreffleStateReq(lua_State*)
{
    if (CActivityPreview* pPreview = CActivityPreview::GetSingletonPtr())
        pPreview->QueryAllStates();
    return 0;
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_GetSpecificPreffleData", lua_GetSpecificPreffleData},
    {"lua_GetSpecificPreffleUIData", lua_GetSpecificPreffleUIData},
    {"lua_AllPreffleEnter", lua_AllPreffleEnter},
    {"lua_SendGetAllPreffleStateReq", lua_SendGetAllPreffleStateReq},
};

// Types 4 to 7 are family activities, entered in their own ways; every other
// type asks the server through message 15.
struct stEnterRoute
{
    int nType;
    void (CActivityPreview::*pfnEnter)();
};
}  // namespace

CActivityPreview::CActivityPreview() = default;

void CActivityPreview::ResetFileState()
{
    s_bFirstRoleData = true;
}

void CActivityPreview::Init(IKernel* pKernel)
{
    m_pKernel = pKernel;
    m_pGameUI = LookUpHost<IGameUI>(pKernel, "GameUI");
    m_pLoginMgr = LookUpHost<ILoginMgr>(pKernel, "LoginMgr");
    m_pRemindSystem = LookUpHost<IRemindSystem>(pKernel, "RemindSystem");
    m_pActorMgr = LookUpHost<IActorMgr>(pKernel, "ActorSystem.ActorMgr");
    LoadTable();
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CActivityPreview");
}

// A later record of a type replaces an earlier one.
void CActivityPreview::LoadTable()
{
    IRecordLoader* pLoader = LookUpHost<IRecordLoader>(m_pKernel, "RecordLoader");
    if (pLoader == nullptr)
        return;
    m_pTable = LoadCheckedTable(pLoader, DECODED("ResBin\\Pxm\\zk7_preffle_desc.bin"), kRecordSize);
    ForEachRecord(m_pTable, [this](const void* pRecord) {
        const uint8_t uType = *static_cast<const uint8_t*>(pRecord);
        if (uType < kSlots)
            m_Records[uType] = pRecord;
    });
}

BodyReader CActivityPreview::Record(int nType) const
{
    if (nType < 0 || nType >= kSlots)
        return BodyReader();
    return ReadRecord(m_pTable, m_Records[nType]);
}

// ---- Requests ----

// Message 15, sub-command 51: asks for one type's state.
void CActivityPreview::QueryState(int nType)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMiscPreffleState)             // 0, u8
        .U8(1)                            // 1, u8: one type
        .U8(static_cast<uint8_t>(nType))  // 2, u8: the type
        .Send(kMsgMisc);
}

// Message 15, sub-command 51: asks for the states of the types on the board,
// in increasing order.
void CActivityPreview::QueryAllStates()
{
    uint8_t types[kSlots] = {};
    uint8_t uCount = 0;
    for (int nType = 0; nType < kSlots; ++nType)
        if (Record(nType).U8(1) != 0)
            types[uCount++] = static_cast<uint8_t>(nType);
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMiscPreffleState)  // 0, u8
        .U8(uCount)            // 1, u8: types
        .Bytes(types, uCount)  // 2, u8 each: the types
        .Send(kMsgMisc);
}

// Message 15, sub-command 52: enters a type; types 4 to 7 go their own way.
void CActivityPreview::Enter(int nType)
{
    static const stEnterRoute kEnterRoutes[] = {
        {4, &CActivityPreview::OpenWageDialog},
        {5, &CActivityPreview::OpenJadeExchangeDialog},
        {6, &CActivityPreview::PostFamilyEnter},
        {7, &CActivityPreview::SendFamilyEnter},
    };
    if (nType < 0 || nType > kLastType)
        return;
    for (const stEnterRoute& route : kEnterRoutes) {
        if (route.nType != nType)
            continue;
        if (HasFamily())
            (this->*route.pfnEnter)();
        else if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTipText(0, 53000, "%s", "请先加入家族");
        return;
    }
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(kMiscPreffleEnter)             // 0, u8
        .U8(static_cast<uint8_t>(nType))  // 1, u8: the type entered
        .Send(kMsgMisc);
}

void CActivityPreview::OpenWageDialog()
{
    FireUIEvent(m_pGameUI, 325, DECODED("%d"), 0);
}

void CActivityPreview::OpenJadeExchangeDialog()
{
    FireUIEvent(m_pGameUI, 324, DECODED("%d"), 0);
}

void CActivityPreview::PostFamilyEnter()
{
    if (m_pLoginMgr != nullptr)
        m_pLoginMgr->PostHostEvent(4900, 9, 0, 0, 0, 0);
}

// Message 50: type 7 enters through the family channel.
void CActivityPreview::SendFamilyEnter()
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U16(28)  // 0, u16
        .U8(7)   // 2, u8: the type
        .Send(kMsgFamily);
}

bool CActivityPreview::HasFamily() const
{
    IFamily* pFamily = LookUpHost<IFamily>(m_pKernel, DECODED("FamilySystem.Family"));
    IFamilyData* pData = pFamily ? pFamily->GetFamilyData() : nullptr;
    return pData != nullptr && pData->IsInFamily();
}

// ---- Replies and host events ----

int CActivityPreview::OnPreffleMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    const std::optional<int> error = MiscResult(body);
    if (body.U8(misc_msg::kSubCommand) != kMiscPreffleState || !error)
        return 0;
    if (*error != 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTip(*error, 0);
        return 0;
    }
    const int nCount = body.U8(state_reply::kCount);
    if (nCount >= kSlots)
        return 0;
    for (int i = 0; i < nCount; ++i) {
        const size_t nPair = state_reply::kPairs + state_reply::kPairSize * static_cast<size_t>(i);
        const uint8_t uType = body.U8(nPair + state_reply::kType);
        if (uType >= kSlots)
            continue;
        m_States[uType] = body.U8(nPair + state_reply::kState);
        FireEnabled(0, uType, 0);
    }
    return 0;
}

void CActivityPreview::OnRoleDataReady()
{
    QueryAllStates();
    if (!s_bFirstRoleData)
        return;
    s_bFirstRoleData = false;
    FireEnabled(1, 0, 0);
}

int CActivityPreview::OnActorStatusEventA(const stEvent* pEvent)
{
    if (pEvent != nullptr && pEvent->nParam2 == kStatusActivity)
        QueryState(0);
    return 0;
}

int CActivityPreview::OnActorStatusEventB(const stEvent* pEvent)
{
    return OnActorStatusEventA(pEvent);
}

void CActivityPreview::NotifyUI(int nA, int nB)
{
    FireEnabled(2, nA, nB);
}

void CActivityPreview::FireEnabled(int nKind, int nType, int nB)
{
    FireUIEvent(m_pGameUI, kEventEnablePreffle, "%d,%d,%d,%d,%d", nKind, nType, nB, 0, 0);
}

// ---- Script tables ----

bool CActivityPreview::PushData(lua_State* L, int nType) const
{
    const BodyReader record = Record(nType);
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    if (nType > kLastType || record.Empty() || pScript == nullptr)
        return false;
    lua_createtable(L, 0, 0);
    SetRecordFields(pScript, L, record, kRecordFields);
    pScript->SetNumberField(L, "nCurState", m_States[nType], -1);
    return true;
}

bool CActivityPreview::PushUIData(lua_State* L, int nType) const
{
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    if (nType > kLastType || Record(nType).Empty() || pScript == nullptr)
        return false;
    const stUIData data = GetUIData(nType);
    lua_createtable(L, 0, 0);
    pScript->SetNumberField(L, "nType", nType, -1);
    pScript->SetNumberField(L, "nShowTime", data.nShowTime, -1);
    pScript->SetNumberField(L, "nTimeInSec", data.nTimeInSec, -1);
    pScript->SetNumberField(L, "nNeedFlash", data.nNeedFlash, -1);
    return true;
}

// States 0 to 2 count down to the next opening, state 3 flashes (not for
// type 2); type 5 shows nothing.
CActivityPreview::stUIData CActivityPreview::GetUIData(int nType) const
{
    stUIData data;
    if (nType < 0 || nType >= kSlots || nType == 5)
        return data;
    const int nState = m_States[nType];
    if (nState <= 2) {
        data.nShowTime = 1;
        data.nTimeInSec = GetRemainSeconds(nType, nState);
    } else if (nState == 3) {
        data.nNeedFlash = nType != 2 ? 1 : 0;
    }
    return data;
}
