/*
 * Tracks two timed activity stages, one for each map group (39 and 43). Entering a group's map
 * zeroes the shared experience and score totals and marks that stage running, and leaving closes
 * its dialogs. Gain events add to the totals only while a stage runs, then push the new totals to
 * that stage's dialog. Message 155 notices open the relation window or the report. Lua reaches the
 * module through functions registered only when OnInit loads the quiz table. Each function pushes
 * nothing, or nil, when no instance exists.
 */
#include "GameLogic/Orvanet/TianYuan.h"

#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IRecordLoader.h"
#include "IRemindSystem.h"
#include "ISync.h"
#include "StringDecoder.h"

namespace {
// The source name passed to LogAssert, with a check number, when a host module is missing.
constexpr const char* kSourceFile = "TianYuan";
// The map groups, from MapGroupOf, that start each stage. 39 is also the activity id sent in the
// join request.
constexpr int kXianZongGroup = 39;
constexpr int kMiZongGroup = 43;
constexpr int kNoticeActivity = 18;
// The variable set on the relation window: 1 when a notice opens it, 0 for the report.
constexpr int kNoticeWindowVar = 209;

// Message 155: an activity notice.
namespace activity_notice {
constexpr size_t kKind = 0;      // u8: 1 the relation window opens, 2 the report; others ignored
constexpr size_t kFlag = 1;      // u8: 0 is not a notice
constexpr size_t kActivity = 2;  // i32: kNoticeActivity, else not ours
}  // namespace activity_notice

// UI events.
constexpr int kXianZongShowDlg = 356;    // "OnShowTianYuanXianZongShowDlg"
constexpr int kXianZongUpdate = 357;     // "OnUpdateTianYuanXianZongShowDlg"
constexpr int kXianZongReportDlg = 358;  // "OnShowTianYuanXianZongReportDlg"
constexpr int kMiZongShowDlg = 359;      // "OnShowTianYuanMiZongShowDlg"
constexpr int kMiZongUpdate = 360;       // "OnUpdateTianYuanMiZongShowDlg"
constexpr int kRelationUI = 404;         // "OnShowRelationUI"

int lua_GetCurGainText(lua_State* L)
{
    CTianYuan* pModule = CTianYuan::GetSingletonPtr();
    return pModule ? pModule->PushGainText(L) : 0;
}

int lua_SendActivityReq(lua_State*)
{
    if (CTianYuan* pModule = CTianYuan::GetSingletonPtr())
        pModule->SendActivityRequest();
    return 0;
}

int lua_GetCurQuizInfo(lua_State* L)
{
    CTianYuan* pModule = CTianYuan::GetSingletonPtr();
    if (pModule == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    return pModule->PushCurrentQuestion(L);
}

int lua_SelQuizOption(lua_State* L)
{
    CTianYuan* pModule = CTianYuan::GetSingletonPtr();
    if (pModule != nullptr && lua_gettop(L) == 1)
        pModule->SelectAnswer(LuaArgInt(L, 1));
    return 0;
}

// Arguments: type, second value, first value, GID (a 32-bit number widened with its sign).
int lua_TestQuizOption(lua_State* L)
{
    CTianYuan* pModule = CTianYuan::GetSingletonPtr();
    if (pModule == nullptr || lua_gettop(L) != 4)
        return 0;
    stMizongData data;
    data.nType = static_cast<uint8_t>(LuaArgInt(L, 1));
    data.nValue2 = LuaArgInt(L, 2);
    data.nValue1 = LuaArgInt(L, 3);
    data.nGid = LuaArgInt(L, 4);
    pModule->HandleQuizData(data);
    return 0;
}

// Registered in OnInit against this module's id and dropped in OnRelease through UnregisterAll.
const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_TianYuan_GetCurGainText"), lua_GetCurGainText},
    {DECODED("lua_TianYuan_SendActivityReq"), lua_SendActivityReq},
    {"lua_TianYuan_GetCurMiZongQuizForMeInfo", lua_GetCurQuizInfo},
    {"lua_TianYuan_SelTianYuanMiZongQuizOption", lua_SelQuizOption},
    {"lua_TianYuan_TestTianYuanMiZongQuizOption", lua_TestQuizOption},
};

int LowWord(int64_t nValue)
{
    // Splits the 64-bit experience total into two ints for the UI format string. For example,
    // 4294967301 gives a low word of 5 and a high word of 1.
    return static_cast<int32_t>(static_cast<uint64_t>(nValue) & 0xFFFFFFFFu);
}

int HighWord(int64_t nValue)
{
    // The shift works on the unsigned value, so a total of -1 gives -1 for both words.
    return static_cast<int32_t>(static_cast<uint64_t>(nValue) >> 32);
}
}  // namespace

MODULE_FACTORY ITianYuan* CreateTianYuan(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CTianYuan>(pKernel, pOwner, szName);
}

BEGIN_EVENT_MAP(CTianYuan)
EVENT_ROW(2, 1, OnInit)
EVENT_ROW(2, 4, OnRelease)
EVENT_ROW(2200, 14, OnEnterMap)
EVENT_ROW(2200, 12, OnLeaveMap)
EVENT_ROW(2700, 43, OnProgressMsg)
EVENT_ROW(2600, 1144, OnExpGain)
EVENT_ROW(4300, 6, OnScoreGain)
EVENT_ROW(2700, 155, OnNoticeMsg)
EVENT_ROW(2700, 112, OnActivityMsg)
END_EVENT_MAP()

int CTianYuan::Update(int)
{
    return 0;
}

int CTianYuan::OnInit(const stEvent*)
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr)
        return 0;
    LookUpHostModules(pManager);
    // Without the record loader the quiz table is not loaded, so no Lua function is registered.
    if (m_pRecordLoader != nullptr)
        m_pQuizTable = LoadQuizTable();
    // The scripts get no function without the questions.
    if (m_pQuizTable == nullptr)
        return 0;
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    return 0;
}

void CTianYuan::LookUpHostModules(IModuleManager* pManager)
{
    // Any of these may be null. Only the remind system, script and record loader log an assert
    // when missing.
    m_pGameUI = HostFace<IGameUI>(pManager->GetModule("GameUI"));
    m_pLoginMgr = HostFace<ILoginMgr>(pManager->GetModule("LoginMgr"));
    m_pSync = HostFace<ISync>(pManager->GetModule(DECODED("Sync")));
    m_pActorMgr = HostFace<IActorMgr>(pManager->GetModule(DECODED("ActorSystem.ActorMgr")));
    m_pRemindSystem = HostFace<IRemindSystem>(pManager->GetModule("RemindSystem"));
    if (m_pRemindSystem == nullptr)
        LogAssert(m_pKernel, kSourceFile, 66);
    m_pScript = HostFace<IScript>(pManager->GetModule(DECODED("Script")));
    if (m_pScript == nullptr)
        LogAssert(m_pKernel, kSourceFile, 69);
    m_pRecordLoader = HostFace<IRecordLoader>(pManager->GetModule("RecordLoader"));
    if (m_pRecordLoader == nullptr)
        LogAssert(m_pKernel, kSourceFile, 72);
}

int CTianYuan::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

int CTianYuan::OnEnterMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    // Only the group of the map id decides. Maps of other groups leave both flags and both totals
    // as they are.
    const int nGroup = MapGroupOf(static_cast<int>(pEvent->nParam1));
    if (nGroup == kXianZongGroup) {
        // Both stages share the two totals, so entering either one resets them.
        m_nExpTotal = 0;
        m_nScoreTotal = 0;
        m_bXianZong = true;
    } else if (nGroup == kMiZongGroup) {
        // Only the second stage opens its dialog on entry.
        FireUIEvent(m_pGameUI, kMiZongShowDlg, DECODED("%d"), 1);
        m_nExpTotal = 0;
        m_nScoreTotal = 0;
        m_bMiZong = true;
    }
    return 0;
}

int CTianYuan::OnLeaveMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    // Without the UI, leaving keeps the stage flags set.
    if (m_pGameUI == nullptr)
        return 0;
    const int nGroup = MapGroupOf(static_cast<int>(pEvent->nParam1));
    if (nGroup == kXianZongGroup) {
        FireUIEvent(m_pGameUI, kXianZongReportDlg, DECODED("%d"), 0);
        FireUIEvent(m_pGameUI, kXianZongShowDlg, DECODED("%d"), 0);
        m_bXianZong = false;
    } else if (nGroup == kMiZongGroup) {
        FireUIEvent(m_pGameUI, kMiZongShowDlg, DECODED("%d"), 0);
        m_bMiZong = false;
    }
    return 0;
}

// Message 43 is accepted and ignored.
int CTianYuan::OnProgressMsg(const stEvent*)
{
    return 0;
}

// The gain an event carries for the stages; 0 when there is nothing to count.
int CTianYuan::CountableGain(const stEvent* pEvent) const
{
    // Without the UI no gain counts. Gains of zero or below give 0, which the callers skip.
    if (pEvent == nullptr || m_pGameUI == nullptr)
        return 0;
    const int nGain = static_cast<int>(pEvent->nParam1);
    return nGain > 0 ? nGain : 0;
}

// With both stages running a gain counts twice: both add to the one total.
int CTianYuan::OnExpGain(const stEvent* pEvent)
{
    const int nGain = CountableGain(pEvent);
    if (nGain != 0 && m_bXianZong) {
        m_nExpTotal += nGain;
        // The first stage's experience update sends the total's low and high words and then 0.
        FireUIEvent(m_pGameUI, kXianZongUpdate, DECODED("%d, %d, %d"), LowWord(m_nExpTotal), HighWord(m_nExpTotal), 0);
    }
    if (nGain != 0 && m_bMiZong) {
        m_nExpTotal += nGain;
        FireUIEvent(m_pGameUI, kMiZongUpdate, "%d, %d, %d, %d", LowWord(m_nExpTotal), HighWord(m_nExpTotal), 0, 0);
    }
    // Both gain handlers return 1 whatever the stage state.
    return 1;
}

// The total wraps as an int rather than overflowing.
int CTianYuan::OnScoreGain(const stEvent* pEvent)
{
    const int nGain = CountableGain(pEvent);
    if (nGain != 0 && m_bXianZong) {
        m_nScoreTotal = static_cast<int32_t>(static_cast<uint32_t>(m_nScoreTotal) + static_cast<uint32_t>(nGain));
        // Score updates send 0 first and the score total second.
        FireUIEvent(m_pGameUI, kXianZongUpdate, DECODED("%d, %d"), 0, m_nScoreTotal);
    }
    if (nGain != 0 && m_bMiZong) {
        m_nScoreTotal = static_cast<int32_t>(static_cast<uint32_t>(m_nScoreTotal) + static_cast<uint32_t>(nGain));
        FireUIEvent(m_pGameUI, kMiZongUpdate, "%d, %d, %d, %d", 0, m_nScoreTotal, 0, 0);
    }
    return 1;
}

int CTianYuan::OnNoticeMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || m_pGameUI == nullptr)
        return 0;
    // Notices with flag 0 or another activity id are ignored. Kinds other than 1 and 2 fall
    // through the switch.
    if (body.U8(activity_notice::kFlag) == 0 || body.I32(activity_notice::kActivity) != kNoticeActivity)
        return 0;
    switch (body.U8(activity_notice::kKind)) {
    case 1:
        FireUIEvent(m_pGameUI, kRelationUI, DECODED("%d, %d"), 1, 0);
        SetNoticeWindow(1.0);
        // Kind 1 marks the first stage running without resetting the totals, unlike OnEnterMap.
        m_bXianZong = true;
        break;
    case 2:
        SetNoticeWindow(0.0);
        FireUIEvent(m_pGameUI, kXianZongReportDlg, DECODED("%d"), 1);
        break;
    }
    return 0;
}

void CTianYuan::SetNoticeWindow(double dValue)
{
    IUIWindow* pWindow = m_pGameUI->FindWindow(DECODED("UI.gameui.relationdlg"));
    // A missing window skips the variable without error.
    if (pWindow == nullptr)
        return;
    stUIVar var;
    var.nVarId = kNoticeWindowVar;
    var.dValue = dValue;
    pWindow->SetVar(var);
}

int CTianYuan::PushGainText(lua_State* L)
{
    char szText[260];
    // The 64-bit experience total goes to Lua as decimal text, so all its digits survive, while
    // the score goes as a number: two results.
    std::snprintf(szText, sizeof(szText), DECODED("%lld"), static_cast<long long>(m_nExpTotal));
    lua_pushstring(L, szText);
    lua_pushnumber(L, m_nScoreTotal);
    return 2;
}

void CTianYuan::SendActivityRequest()
{
    // Message 43: enter the first stage's activity.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)                 // 0 u8: 2, a request
        .U16(kXianZongGroup); // 1 u16: the activity id
    req.Send(43);
    // The first stage's flag is cleared on sending. It is set again by entering its map or by a
    // kind-1 notice.
    m_bXianZong = false;
}
