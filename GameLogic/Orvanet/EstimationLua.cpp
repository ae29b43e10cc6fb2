// The script functions of the instance setting, the evaluation screen and
// the lottery, the callbacks registered with them, and the requests they send.
#include "GameLogic/Orvanet/Estimation.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "HostFace.h"
#include "INetwork.h"
#include "IPWorldEstimation.h"
#include "IRemindSystem.h"
#include "StringDecoder.h"

namespace {
// Message number of every evaluation request below.
constexpr int kMsgPWorld = 43;
// Message number of the text command, sent through the network sender instead of the login
// manager.
constexpr int kMsgTextCommand = 32;
constexpr int kSendKindComponent = 6;
// Tip LuaCheckTeamState shows when the setting can't be chosen.
constexpr int kTipCannotChoose = 31310;
// Size of the format buffer, and the cap on the text a text command carries.
constexpr size_t kTextSize = 512;

// Pushes a formatted text of at most 511 characters.
template <class... Args>
void PushFormatted(lua_State* L, const char* szFormat, Args... args)
{
    char szText[kTextSize];
    std::snprintf(szText, sizeof(szText), szFormat, args...);
    lua_pushstring(L, szText);
}

void PushMinSec(lua_State* L, int nSeconds)
{
    // Truncating division splits the seconds: 125 gives 2 and 5, while -61 gives -1 and -1.
    PushFormatted(L, "%d分%d秒", nSeconds / 60, nSeconds % 60);
}
}  // namespace

// The choice is cleared even when the host has no UI to call the functions.
void CEstimation::RegisterLuaFunctions(int nModuleId)
{
    // The selection is cleared before the UI check, so a host without a UI still starts with no
    // choice.
    ClearSelection();
    if (m_pGameUI == nullptr)
        return;
    const LuaFunctionRow kLuaFunctions[] = {
        {DECODED("lua_Estimation_GetCurMapLevel"), LuaMember<CEstimation, &CEstimation::LuaGetCurMapLevel>},
        {DECODED("lua_Estimation_SetSelectedLevel"), LuaMember<CEstimation, &CEstimation::LuaSetSelectedLevel>},
        {DECODED("lua_Estimation_CanEnterLevel"), LuaMember<CEstimation, &CEstimation::LuaCanEnterLevel>},
        {DECODED("lua_Estimation_SetOption"), LuaMember<CEstimation, &CEstimation::LuaSetOption>},
        {DECODED("lua_Estimation_GetLevelCost"), LuaMember<CEstimation, &CEstimation::LuaGetLevelCost>},
        {DECODED("lua_Estimation_SendEnterRequest"), LuaMember<CEstimation, &CEstimation::LuaSendEnterRequest>},
        {DECODED("lua_Estimation_SetAnchorB"), LuaMember<CEstimation, &CEstimation::LuaSetAnchorB>},
        {DECODED("lua_Estimation_SetAnchorA"), LuaMember<CEstimation, &CEstimation::LuaSetAnchorA>},
        {DECODED("lua_Estimation_RequestReachedEntries"), LuaMember<CEstimation, &CEstimation::LuaRequestReachedEntries>},
        {DECODED("lua_Estimation_NotifyHost"), LuaMember<CEstimation, &CEstimation::LuaNotifyHost>},
        {DECODED("lua_Estimation_SendCmd16"), LuaMember<CEstimation, &CEstimation::LuaSendCmd16>},
        {DECODED("lua_Estimation_ShowChestWinner"), LuaMember<CEstimation, &CEstimation::LuaShowChestWinner>},
        {DECODED("lua_Estimation_AskOpenChest"), LuaMember<CEstimation, &CEstimation::LuaAskOpenChest>},
        {DECODED("lua_Estimation_GiveUpChest"), LuaMember<CEstimation, &CEstimation::LuaGiveUpChest>},
        {DECODED("lua_Estimation_StartRoll"), LuaMember<CEstimation, &CEstimation::LuaStartRoll>},
        {DECODED("lua_Estimation_StopRoll"), LuaMember<CEstimation, &CEstimation::LuaStopRoll>},
        {DECODED("lua_Estimation_ResetSlots"), LuaMember<CEstimation, &CEstimation::LuaResetSlots>},
        {DECODED("lua_Estimation_SendCmd2"), LuaMember<CEstimation, &CEstimation::LuaSendCmd2>},
        {DECODED("lua_Estimation_GetCurMapGroup"), LuaMember<CEstimation, &CEstimation::LuaGetCurMapGroup>},
        {DECODED("lua_Estimation_FreeRollsUsedUp"), LuaMember<CEstimation, &CEstimation::LuaFreeRollsUsedUp>},
        {DECODED("lua_Estimation_CheckTeamState"), LuaMember<CEstimation, &CEstimation::LuaCheckTeamState>},
        {DECODED("lua_Estimation_GetTimeTexts"), LuaMember<CEstimation, &CEstimation::LuaGetTimeTexts>},
        {DECODED("lua_Estimation_FormatDateTime"), LuaMember<CEstimation, &CEstimation::LuaFormatDateTime>},
        {DECODED("lua_Estimation_FormatMinSec"), LuaMember<CEstimation, &CEstimation::LuaFormatMinSec>},
        {DECODED("lua_Estimation_SendTextCommand"), LuaMember<CEstimation, &CEstimation::LuaSendTextCommand>},
    };
    // Kind 17 binds OnDrawDialog to both the lottery box and the chest item, and kind 31 binds
    // OnChestItemTip to the chest item alone.
    const UICallbackRow kCallbacks[] = {
        {17, &CEstimation::OnDrawDialog, 1038},
        {31, &CEstimation::OnChestItemTip, 1674},
        {17, &CEstimation::OnDrawDialog, 1674},
    };
    ::RegisterLuaFunctions(m_pGameUI, nModuleId, kLuaFunctions, "CEstimation");
    // Callbacks go under the same module id and name as the script functions.
    RegisterUICallbacks(m_pGameUI, nModuleId, kCallbacks, "CEstimation");
}

int CEstimation::LuaGetCurMapLevel(lua_State* L)
{
    // The key is narrowed to 16 bits, so the second test is needed: group 65537 would find group
    // 1's record, and it is rejected because its key differs.
    const int nGroup = GetCurMapGroup();
    auto it = m_InstanceRecords.find(static_cast<uint16_t>(nGroup));
    if (it == m_InstanceRecords.end() || it->first != nGroup)
        lua_pushnil(L);
    else
        lua_pushnumber(L, it->second.chLevel + 1);
    return 1;
}

int CEstimation::LuaSetSelectedLevel(lua_State* L)
{
    SelectSetting(LuaArgInt(L, 1), 0);
    // The cost is recomputed after every change of level or option, so the cost control draws the
    // new value.
    UpdateSelectedCost();
    return 0;
}

int CEstimation::LuaCanEnterLevel(lua_State* L)
{
    // The answer reaches the script as the number 1 or 0, not as a boolean.
    lua_pushnumber(L, CanEnterLevel(GetCurMapGroup(), LuaArgInt(L, 1), LuaArgInt(L, 2)) ? 1 : 0);
    return 1;
}

int CEstimation::LuaSetOption(lua_State* L)
{
    // Any nonzero second argument selects the option; zero clears it.
    SetOptionSelected(LuaArgInt(L, 1), LuaArgInt(L, 2) != 0);
    UpdateSelectedCost();
    return 0;
}

int CEstimation::LuaGetLevelCost(lua_State* L)
{
    lua_pushnumber(L, static_cast<lua_Number>(GetLevelCost(LuaArgInt(L, 1), LuaArgInt(L, 2))));
    return 1;
}

// Message 43 type 4: enter the instance with the level and options chosen.
int CEstimation::LuaSendEnterRequest(lua_State*)
{
    // Without the helper module's service nothing is sent.
    auto* pService = HostFace<IPWorldEstimation>(m_pHelperModule);
    if (pService == nullptr)
        return 0;
    Request req(m_pLoginMgr, Request::kClearAll);
    // Adding 1 in 64 bits keeps the level from overflowing before it is narrowed to a byte.
    req.U8(4)                                                          // 0 u8: type
        .I32(pService->GetEnterId())                                   // 1 i32: the helper module's enter id
        .U8(static_cast<uint8_t>(int64_t{GetSelectedLevel()} + 1))     // 5 u8: level, 1-based
        .U8(static_cast<uint8_t>(SelectedOptionBits()))                // 6 u8: option bits
        .Send(kMsgPWorld);
    return 0;
}

int CEstimation::LuaSetAnchorB(lua_State* L)
{
    m_ptAnchorB = stIntPair(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int CEstimation::LuaSetAnchorA(lua_State* L)
{
    // Anchor A is where DrawCost places the cost digits.
    m_ptAnchorA = stIntPair(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

// Message 43 type 5, one per entry the last evaluation reached.
int CEstimation::LuaRequestReachedEntries(lua_State*)
{
    for (int nEntryId : m_ReachedEntries) {
        // Entries of 0 or less are skipped, and each remaining entry goes out as a request of its
        // own.
        if (nEntryId <= 0)
            continue;
        Request req(m_pLoginMgr, Request::kClearAll);
        req.U8(5)                                   // 0 u8: type
            .U16(static_cast<uint16_t>(nEntryId))   // 1 u16: the table-15 entry's id
            .Send(kMsgPWorld);
    }
    return 0;
}

int CEstimation::LuaNotifyHost(lua_State*)
{
    // Without the core object nothing is sent; the event's arguments are fixed.
    if (COrvanet* pCore = COrvanet::GetSingletonPtr())
        pCore->SendEvent(4200, 17, 0, 0, 0, 0, false);
    return 0;
}

// Message 43 type 16 with the script's value.
int CEstimation::LuaSendCmd16(lua_State* L)
{
    // Exactly one argument is required; with any other count nothing is sent.
    if (lua_gettop(L) != 1)
        return 0;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(16)                                       // 0 u8: type
        .U8(static_cast<uint8_t>(LuaArgInt(L, 1)))   // 1 u8: the script's value, low byte
        .Send(kMsgPWorld);
    return 0;
}

int CEstimation::LuaShowChestWinner(lua_State*)
{
    ShowChestWinner();
    return 0;
}

int CEstimation::LuaAskOpenChest(lua_State*)
{
    AskOpenChest();
    return 0;
}

int CEstimation::LuaGiveUpChest(lua_State*)
{
    // Answer 0 gives the chest up.
    SendChestAnswer(0);
    return 0;
}

int CEstimation::LuaStartRoll(lua_State* L)
{
    // The script gets 0 when the roll started and -1 when it was refused: a cell still shaking or
    // spinning, no item logic, or too little money for row 2.
    lua_pushinteger(L, StartRoll(LuaArgInt(L, 1), LuaArgInt(L, 2)));
    return 1;
}

int CEstimation::LuaStopRoll(lua_State* L)
{
    StopRoll(LuaArgInt(L, 1), LuaArgInt(L, 2));
    return 0;
}

int CEstimation::LuaResetSlots(lua_State*)
{
    // Drops every cell's roll state and both chests.
    ResetSlots();
    return 0;
}

// Message 43 type 2, nothing else.
int CEstimation::LuaSendCmd2(lua_State*)
{
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U8(2).Send(kMsgPWorld);  // 0 u8: type
    return 0;
}

int CEstimation::LuaGetCurMapGroup(lua_State* L)
{
    lua_pushinteger(L, GetCurMapGroup());
    return 1;
}

// Free rolls never run out in an evaluation of mode 1.
int CEstimation::LuaFreeRollsUsedUp(lua_State* L)
{
    // 1 only when the free rolls used have reached the limit outside mode 1; otherwise 0.
    lua_pushinteger(L, m_byFreeRollUsed >= m_byFreeRollLimit && !m_bEvalMode1 ? 1 : 0);
    return 1;
}

int CEstimation::LuaCheckTeamState(lua_State*)
{
    IRemindSystem* pRemind = RemindSystem();
    // The script gets no answer; the check shows up only as the tip.
    if (pRemind != nullptr && !CanChooseSetting())
        pRemind->ShowTip(kTipCannotChoose, 0);
    return 0;
}

int CEstimation::LuaGetTimeTexts(lua_State* L)
{
    using namespace evaluation_record;
    // Every field is read from the pending evaluation record, no further than its fixed size.
    const BodyReader eval(m_PendingEval, kRunEvaluationSize);
    PushFormatted(L, "%d", eval.I32(kBossPicId));
    PushFormatted(L, "%d", eval.I8(kLevel));
    PushMinSec(L, eval.I32(kClearTime));
    PushFormatted(L, "%d", eval.I8(kFirstCount));
    PushFormatted(L, "%d", eval.I8(kSecondCount));
    // Five strings in this order: the boss picture id, the level, the clear time in minutes and
    // seconds, the first count and the second count.
    return 5;
}

int CEstimation::LuaFormatDateTime(lua_State* L)
{
    // The date is a 32-bit count of seconds; if it can't be turned into local time the script gets
    // nothing.
    const time_t tDate = BodyReader(m_PendingEval, kRunEvaluationSize).I32(evaluation_record::kDate);
    tm local{};
    if (localtime_r(&tDate, &local) == nullptr)
        return 0;
    // tm counts years from 1900 and months from 0, hence the two corrections.
    PushFormatted(L, "%d年%d月%d日%d点%d分", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min);
    // The date is followed by the names of the first list, and the count returned covers both.
    return 1 + PushNames(L, evaluation_record::kFirstNames);
}

int CEstimation::LuaFormatMinSec(lua_State* L)
{
    PushMinSec(L, BodyReader(m_PendingEval, kRunEvaluationSize).I32(evaluation_record::kSecondTime));
    // The second time comes with the names of the second list, in the same way as
    // LuaFormatDateTime.
    return 1 + PushNames(L, evaluation_record::kSecondNames);
}

// A name fills its 32 bytes when it has no terminator.
int CEstimation::PushNames(lua_State* L, size_t nListOffset) const
{
    using namespace evaluation_record;
    int nPushed = 0;
    for (int i = 0; i < kNameCount; ++i) {
        const char* pName = reinterpret_cast<const char*>(m_PendingEval + nListOffset + i * kNameWidth);
        const size_t nLen = strnlen(pName, kNameWidth);
        // Empty names are skipped, so the names that follow move forward and fewer than kNameCount
        // may be pushed.
        if (nLen == 0)
            continue;
        lua_pushlstring(L, pName, nLen);
        ++nPushed;
    }
    return nPushed;
}

// The text goes out with its terminator; at most 511 characters of it, ending on a whole one.
int CEstimation::LuaSendTextCommand(lua_State* L)
{
    // Nothing is sent without an argument or without the login manager.
    if (lua_gettop(L) < 1 || m_pLoginMgr == nullptr)
        return 0;
    const char* szText = LuaArgText(L, 1);
    // The scan stops at 512 bytes, and the length is then cut to at most 511 bytes; an empty
    // result sends nothing.
    const size_t nLen = GbkFitLength(std::string_view(szText, strnlen(szText, kTextSize)), kTextSize - 1);
    if (nLen == 0)
        return 0;
    Request req(m_pLoginMgr, Request::kClearAll);
    req.U16(34)                                  // 0 u16: 34
        .Zeros(42)                               // 2: 42 zero bytes
        .U8(1)                                   // 44 u8: 1
        .U16(static_cast<uint16_t>(nLen + 1))    // 45 u16: length of the text with its terminator
        .Bytes(szText, nLen)                     // 47: the text (GBK)
        .U8(0);                                  // its terminator
    // Sent through the network sender with the component send kind on message 32.
    req.SendVia(m_pNetSender, kSendKindComponent, kMsgTextCommand);
    return 0;
}
