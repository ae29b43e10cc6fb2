#include "GameLogic/Orvanet/MutualHelp.h"

#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

namespace {
constexpr int kActivityMsg = 112;
constexpr int kCategory = 23;
constexpr int kRequestIssue = 1;
constexpr int kRequestTake = 2;
constexpr int kRequestRefresh = 3;
constexpr int kIssueSendKind = 6;
constexpr int kEventBoard = 161;
constexpr int kTaskTable = 92;
constexpr uint16_t kIdsKey = 30;
constexpr uint16_t kGoldKey = 31;
constexpr uint16_t kXpKey = 32;
constexpr uint16_t kItemsKey = 33;
constexpr int kNameTable = 21;
constexpr size_t kNameOffset = 356;
constexpr size_t kNameChars = 30;
constexpr int kFactorTable = 73;
constexpr int kFactorRecord = 3242;
constexpr int kLevelAttr = 103;

// Message 112, category 23 reply: the task states (sub-types 1, 2 and 3 alike).
// Offsets count from body byte 0; only the states of the rows built from table
// 92 are read.
namespace task_states {
constexpr size_t kSubType = 3;   // u8: 1 issue, 2 take, 3 refresh, read alike; other values are not read
constexpr size_t kStates = 4;    // i32 each, kStateSize bytes apart: ten task states in row order
constexpr size_t kStateSize = 4;
constexpr size_t kValueA = 44;   // i32: passed to the script last
constexpr size_t kValueB = 48;   // i32: passed to the script before value A
}  // namespace task_states
}  // namespace

void CMutualHelp::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pDisplay = pCore->GetDisplay();
    m_pLoginMgr = pCore->GetLoginMgr();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pResourceMgr = pCore->GetResourceMgr();
    m_pItemLogic = pCore->GetItemLogic();
    m_pNetSender = pCore->GetNetSender();
}

void CMutualHelp::Release()
{
    for (int i = 0; i < m_nTaskCount; ++i) {
        if (m_Tasks[i].pItem != nullptr)
            m_Tasks[i].pItem->Release();
        m_Tasks[i] = {};
    }
    m_nTaskCount = 0;
}

// ---- The task rows ----

// Built once, from the first refresh that finds all four records.
void CMutualHelp::BuildTaskRows()
{
    if (m_nTaskCount != 0 || m_pResourceMgr == nullptr)
        return;
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kTaskTable, kTenIntsRecordSize);
    int ids[kMaxTasks] = {};
    int gold[kMaxTasks] = {};
    int xp[kMaxTasks] = {};
    int items[kMaxTasks] = {};
    if (!ReadTenInts(pTable, kIdsKey, ids) || !ReadTenInts(pTable, kGoldKey, gold) || !ReadTenInts(pTable, kXpKey, xp) ||
        !ReadTenInts(pTable, kItemsKey, items))
        return;
    for (int i = 0; i < kMaxTasks; ++i)
        if (ids[i] > 0)
            AddTaskRow(ids[i], gold[i], xp[i], items[i]);
}

void CMutualHelp::AddTaskRow(int nId, int nGold, int nXp, int nItemType)
{
    for (int i = 0; i < m_nTaskCount; ++i)
        if (m_Tasks[i].nId == nId)
            return;
    stMutualHelpTask& task = m_Tasks[m_nTaskCount++];
    task = {};
    GetCheckedRecord(m_pResourceMgr, kNameTable, nId, 4, kNameOffset + 1)
        .CopyText(kNameOffset, kUpToRecordEnd, task.szName, kNameChars + 1);
    task.nId = nId;
    task.nGold = nGold;
    task.nXp = nXp;
    if (m_pItemLogic != nullptr)
        task.pItem = m_pItemLogic->CreateItemObject(nItemType);
}

// The level indexes the record as far as it goes; a level outside it has no
// factor of its own and counts once.
int CMutualHelp::GetXpMultiplier() const
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kFactorTable, 0);
    const int nKey = kFactorRecord;
    const BodyReader record = ReadRecord(pTable, pTable ? pTable->Find(&nKey, 4) : nullptr);
    if (record.Empty())
        return 1;
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    IActorMgr* pActorMgr = pCore ? pCore->GetActorMgr() : nullptr;
    IActor* pMain = pActorMgr ? pActorMgr->GetMainActor() : nullptr;
    const int64_t nIndex = int64_t{pMain ? pMain->GetAttr(kLevelAttr, 0) : 0} + 1;
    if (nIndex < 0 || static_cast<uint64_t>(nIndex) >= record.Size() / 4)
        return 1;
    return record.I32(4 * static_cast<size_t>(nIndex));
}

const CMutualHelp::stMutualHelpTask* CMutualHelp::TaskAt(int nIndex) const
{
    return static_cast<unsigned>(nIndex) < static_cast<unsigned>(m_nTaskCount) ? &m_Tasks[nIndex] : nullptr;
}

// Only a call with exactly the index names a row.
const CMutualHelp::stMutualHelpTask* CMutualHelp::TaskAt(lua_State* L) const
{
    return lua_gettop(L) == 1 ? TaskAt(LuaArgInt(L, 1)) : nullptr;
}

// ---- Script functions ----

int CMutualHelp::ScriptGetItemInfo(lua_State* L)
{
    const stMutualHelpTask* pTask = TaskAt(L);
    if (pTask == nullptr)
        return 0;
    ScriptTable table(m_pGameUI, L);
    table.Text(pTask->szName, "actname");
    table.Number(pTask->nGold, "gold");
    table.Number(ClampToInt(int64_t{GetXpMultiplier()} * pTask->nXp), "xp");
    table.Number(pTask->nState, "btn_issue");
    return table.Result();
}

int CMutualHelp::ScriptIssueTask(lua_State* L)
{
    if (const stMutualHelpTask* pTask = TaskAt(L))
        IssueTask(pTask->nId);
    return 0;
}

int CMutualHelp::ScriptRefreshTaskInfo(lua_State*)
{
    BuildTaskRows();
    SendRequest(kRequestRefresh);
    return 0;
}

int CMutualHelp::ScriptTakeTask(lua_State*)
{
    SendRequest(kRequestTake);
    return 0;
}

// ---- Requests ----
// Each writes only its own bytes; the rest of the buffer keeps the previous request.

// Message 112, category 23, request 1: issues a task. It goes through the
// second sender when the host has one.
void CMutualHelp::IssueTask(int nId)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kCategory)       // 0, u8
        .U8(kRequestIssue)  // 1, u8
        .I32(nId);          // 2, i32: the task id
    if (m_pNetSender != nullptr)
        req.SendVia(m_pNetSender, kIssueSendKind, kActivityMsg);
    else
        req.Send(kActivityMsg);
}

// Message 112, category 23: a request without data (take or refresh).
void CMutualHelp::SendRequest(int nRequest)
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kCategory)                         // 0, u8
        .U8(static_cast<uint8_t>(nRequest));  // 1, u8: the request
    req.Send(kActivityMsg);
}

// ---- Replies ----

// Without a tip module the result is not looked at.
void CMutualHelp::OnActivityMsg(const BodyReader& body)
{
    const int nResult = body.I16(activity_msg::kResult);
    if (nResult != 0 && m_pRemindSystem != nullptr) {
        m_pRemindSystem->ShowTip(nResult, 0);
        return;
    }
    const int nSubType = body.U8(task_states::kSubType);
    if (body.U8(activity_msg::kCategory) == kCategory && nSubType >= 1 && nSubType <= 3)
        ReadTaskStates(body);
}

// The script gets value B before value A.
void CMutualHelp::ReadTaskStates(const BodyReader& body)
{
    if (m_nTaskCount == 0)
        return;
    for (int i = 0; i < m_nTaskCount; ++i)
        m_Tasks[i].nState = body.I32(task_states::kStates + task_states::kStateSize * static_cast<size_t>(i));
    FireUIEvent(m_pGameUI, kEventBoard, "%d, %d, %d, %d", 2, m_nTaskCount, body.I32(task_states::kValueB),
                body.I32(task_states::kValueA));
}

// ---- Widget 1583 ----

void CMutualHelp::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr || m_pDisplay == nullptr || m_pLoginMgr == nullptr || pCell->nWidgetId != kWidgetIcons)
        return;
    const stMutualHelpTask* pTask = TaskAt(pCell->nCellIndex);
    IItemIcon* pIcon = pTask && pTask->pItem ? pTask->pItem->GetIcon() : nullptr;
    if (pIcon != nullptr)
        pIcon->DrawIcon(pCell, 0, pCell->nItemDrawValue, kWidgetIcons, 1, 0, 0, 0);
}

// The item's view writes its text into the context itself.
int CMutualHelp::GetSlotTip(stSlotTipCtx* pTip) const
{
    const stMutualHelpTask* pTask = pTip ? TaskAt(pTip->nCellIndex) : nullptr;
    IItemIcon* pIcon = pTask && pTask->pItem ? pTask->pItem->GetIcon() : nullptr;
    if (pIcon == nullptr)
        return 0;
    pIcon->GetTipText(pTip, 0, 0);
    return 1;
}
