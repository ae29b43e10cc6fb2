// The fairy call dialog: its script functions, prize lists, scrolling,
// effects and tips.
#include "GameLogic/Orvanet/FairyCall.h"

#include <algorithm>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IDataTable.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "IResourceMgr.h"

namespace {
// Table and row that LoadConfig reads: the four material ids at bytes 18, 6, 14 and 2, the third
// item id at byte 10, and the two prize list keys at bytes 22 and 26.
constexpr int kConfigTable = 92;
constexpr uint16_t kConfigRow = 21;
// Row 21 is read up to the key of list 2, its int at byte 26.
constexpr size_t kConfigRecordSize = 30;
constexpr int kPrizeTable = 78;
// A 5-byte head, then kListSize entries of 5 bytes each. FillList reads entry k's id at 5 + 5k and
// its count byte at 9 + 5k, so entry 31 ends at byte 165, the full record size.
constexpr size_t kPrizeRecordSize = 5 + 32 * 5;
// SpeedUpMove adds 2 per call starting from 1 (1, 3, 5 … 15), so seven calls reach this cap.
constexpr int kMaxMoveSpeed = 15;
// ScrollList moves once for each time the accumulated frame time passes this step.
constexpr int kScrollStepMs = 20;
// TickToggle fires once the time it has accumulated while open exceeds this.
constexpr int kToggleMs = 5000;
// The list's x offset is kept in [451 - list width, 0]. For a list 800 wide that is [-349, 0]; a
// list narrower than 451 stays at 0.
constexpr int kListViewWidth = 451;
constexpr const char* kViewRect = "UI.gameui.FairySmelt.ViewRect";
constexpr const char* kListWindows[2] = {
    "UI.gameui.FairySmelt.ViewRect.ItemList1",
    "UI.gameui.FairySmelt.ViewRect.ItemList2",
};
}  // namespace

// Window property 34 holds the layout: index 0 the x position, 2 the width.
double CFairyCall::ReadLayout(IUIWindow* pWindow, int nIndex)
{
    stUIVar var;
    var.nVarId = kVarLayout;
    var.nValue = nIndex;
    // The result comes back through var.dValue; with a null window, GetVar is not called.
    if (pWindow != nullptr)
        pWindow->GetVar(var);
    return var.dValue;
}

void CFairyCall::WriteLayout(IUIWindow* pWindow, int nIndex, double dValue)
{
    if (pWindow == nullptr)
        return;
    stUIVar var;
    var.nVarId = kVarLayout;
    var.nValue = nIndex;
    var.dValue = dValue;
    pWindow->SetVar(var);
}

CFairyCall::~CFairyCall() = default;

void CFairyCall::Init()
{
    // With no core, every module pointer stays null and the later methods return early on their
    // own checks.
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pItemLogic = pCore->GetItemLogic();
    m_pItemSystem = pCore->GetItemSystem();
    m_pResourceMgr = pCore->GetResourceMgr();
    m_pActorMgr = pCore->GetActorMgr();
    m_pRemindSystem = pCore->GetRemindSystem();
    m_pScript = pCore->GetScript();
    m_pDisplay = pCore->GetDisplay();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_pFileSystem = pCore->GetFileSystem();
    // Left starts the move with direction +1 and Right with -1. Both Do*Move functions only speed
    // up, keeping the direction StartMove chose.
    static const LuaFunctionRow kLuaFunctions[] = {
        {"lua_GetFairyInfo", lua_GetFairyInfo},
        {"lua_StartFairyLeft", [](lua_State*) { if (CFairyCall* p = GetSingletonPtr()) p->StartMove(1); return 0; }},
        {"lua_StartFairyRight", [](lua_State*) { if (CFairyCall* p = GetSingletonPtr()) p->StartMove(-1); return 0; }},
        {"lua_DoFairyLeftMove", LuaAction<CFairyCall, &CFairyCall::SpeedUpMove>},
        {"lua_DoFairyRightMove", LuaAction<CFairyCall, &CFairyCall::SpeedUpMove>},
        {"lua_StopFairyMove", LuaAction<CFairyCall, &CFairyCall::StopMove>},
        {"lua_CloseFairy", LuaAction<CFairyCall, &CFairyCall::Close>},
        {"lua_UseFairy", lua_UseFairy},
        {"lua_BatchUseItem", lua_BatchUseItem},
        {"lua_ShowFairyItemType", lua_ShowFairyItemType},
        {"lua_UnLockMask", [](lua_State*) { return 0; }},  // the script's mask needs nothing from us
        {"lua_MakeBroadCast", lua_MakeBroadCast},
    };
    // Registration needs m_pGameUI, so the modules are fetched first.
    RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CFairyCall");
    if (m_pDisplay != nullptr)
        m_pFrameImage = CreateIImageByPath(m_pDisplay, "res\\uires\\Activities\\FairySmelt\\图标框.gsa", 0, 0, 0);
    if (m_pResourceMgr != nullptr) {
        // LoadConfig runs after the table is fetched, because it reads row kConfigRow from
        // m_pConfigTable.
        m_pConfigTable = GetCheckedTable(m_pResourceMgr, kConfigTable, kConfigRecordSize);
        LoadConfig();
    }
    LoadFile();
}

// The list items and effects go back to the host; the broadcasts stay for
// the next run in the file.
void CFairyCall::Release()
{
    // The broadcasts are saved before anything is released. Close drops the effects but keeps the
    // list items, which the loop below releases.
    SaveFile();
    Close();
    for (int nList = 0; nList < 2; ++nList) {
        for (IItemObject*& pItem : m_apListItem[nList]) {
            if (pItem != nullptr)
                pItem->Release();
            pItem = nullptr;
        }
        // With the count reset to 0, the next OpenDialog fills the list again.
        m_anListCount[nList] = 0;
    }
    if (m_pFrameImage != nullptr)
        m_pFrameImage->Release();
    m_pFrameImage = nullptr;
}

void CFairyCall::LoadConfig()
{
    // The row key is searched as two bytes, so it must stay uint16_t.
    const uint16_t uKey = kConfigRow;
    const BodyReader row(m_pConfigTable ? m_pConfigTable->Find(&uKey, sizeof(uKey)) : nullptr, kConfigRecordSize);
    m_anMaterialId[0] = row.I32(18);
    m_anMaterialId[1] = row.I32(6);
    m_anMaterialId[2] = row.I32(14);
    m_anMaterialId[3] = row.I32(2);
    m_nThirdItemId = row.I32(10);
    m_anListKey[0] = row.I32(22);
    m_anListKey[1] = row.I32(26);
}

void CFairyCall::Step(int nElapsedMs)
{
    // Scrolling and toggling run only while the dialog is open; refining and the broadcast bar
    // keep running after it closes.
    if (m_bOpen) {
        ScrollList(nElapsedMs);
        TickToggle(nElapsedMs);
    }
    UpdateRefine(nElapsedMs);
    ScrollBroadcast(nElapsedMs);
}

// ---- Script functions ----

int CFairyCall::lua_GetFairyInfo(lua_State* L)
{
    CFairyCall* pFairy = GetSingletonPtr();
    return pFairy ? pFairy->OpenDialog(L) : 0;
}

int CFairyCall::lua_UseFairy(lua_State* L)
{
    CFairyCall* pFairy = GetSingletonPtr();
    // A call with any number of arguments other than exactly one is ignored.
    if (pFairy != nullptr && lua_gettop(L) == 1)
        pFairy->SingleRefine(LuaArgInt(L, 1));
    return 0;
}

int CFairyCall::lua_BatchUseItem(lua_State* L)
{
    CFairyCall* pFairy = GetSingletonPtr();
    if (pFairy != nullptr && lua_gettop(L) == 1)
        pFairy->BatchRefine(LuaArgInt(L, 1));
    return 0;
}

int CFairyCall::lua_ShowFairyItemType(lua_State* L)
{
    CFairyCall* pFairy = GetSingletonPtr();
    // Any value is stored. ScrollList moves nothing unless it is 0 or 1.
    if (pFairy != nullptr && lua_gettop(L) == 1)
        pFairy->m_nShowList = LuaArgInt(L, 1);
    return 0;
}

void CFairyCall::StartMove(int nDir)
{
    m_nMoveDir = nDir;
    m_nMoveSpeed = 1;
}

void CFairyCall::SpeedUpMove()
{
    m_nMoveSpeed = std::min(m_nMoveSpeed + 2, kMaxMoveSpeed);
}

void CFairyCall::StopMove()
{
    m_nMoveSpeed = 0;
    m_nMoveDir = 0;
}

void CFairyCall::Close()
{
    StopMove();
    m_bOpen = false;
    for (int i = 0; i < 2; ++i) {
        // Each pair is removed and its handle set to -1, so a later PlayEffect or DrawEffects
        // finds nothing to act on.
        RemoveEffect(m_ahFairyEffect[i], m_apFairyEffect[i]);
        RemoveEffect(m_ahRefineEffect[i], m_apRefineEffect[i]);
    }
}

// ---- The dialog ----

int CFairyCall::OpenDialog(lua_State* L)
{
    if (m_pScript == nullptr || m_pResourceMgr == nullptr || m_pItemLogic == nullptr)
        return 0;
    // The dialog is marked open and its effects start before the prize table is checked. If the
    // table is missing, they stay on while the script gets no values.
    m_bOpen = true;
    PlayEffect(m_ahFairyEffect[0], m_apFairyEffect[0], "TX60_31160.eff", 1);
    PlayEffect(m_ahFairyEffect[1], m_apFairyEffect[1], "TX62_31160.eff", 1);
    IDataTable* pPrizes = GetCheckedTable(m_pResourceMgr, kPrizeTable, kPrizeRecordSize);
    if (pPrizes == nullptr)
        return 0;
    // A list is filled only while its count is 0. A list whose first entry has id 0 stays empty
    // and is read again at each open.
    for (int nList = 0; nList < 2; ++nList)
        if (m_anListCount[nList] == 0)
            FillList(nList, *pPrizes);
    int counts[3] = {};
    CountRefineItems(counts);
    // The fields are set on this new table at the top of the stack, and returning 1 hands it to
    // the script.
    lua_createtable(L, 0, 0);
    m_pScript->SetNumberField(L, "nCount1", m_anListCount[0], -1);
    m_pScript->SetNumberField(L, "nCount2", m_anListCount[1], -1);
    m_pScript->SetNumberField(L, "nCountItem1", counts[0], -1);
    m_pScript->SetNumberField(L, "nCountItem2", counts[1], -1);
    m_pScript->SetNumberField(L, "nCountItem3", counts[2], -1);
    return 1;
}

// A prize list: 32 entries of {int item type id, byte count} from byte 5,
// up to the first id 0.
void CFairyCall::FillList(int nList, IDataTable& prizes)
{
    const int32_t nKey = m_anListKey[nList];
    const BodyReader record(prizes.Find(&nKey, sizeof(nKey)), kPrizeRecordSize);
    // The loop stops at kListSize, and since filling starts from a count of 0, the index never
    // passes the array.
    for (size_t k = 0; k < kListSize; ++k) {
        const int nId = record.I32(5 + 5 * k);
        if (nId == 0)
            break;
        IItemObject* pItem = m_pItemLogic->CreateItemObject(nId);
        if (pItem != nullptr)
            pItem->SetProp(2, record.U8(9 + 5 * k));
        // A failed CreateItemObject still takes a cell and counts. ListItem then returns null for
        // it, and drawing and tips skip it.
        m_apListItem[nList][m_anListCount[nList]++] = pItem;
    }
}

// An effect played again replaces the one still on the screen.
void CFairyCall::PlayEffect(int& nHandle, IEffect*& pEffect, const char* szFile, int nLoop)
{
    if (m_pEffectMgr == nullptr)
        return;
    // The old effect is removed first. Without this, the effect and handle being overwritten would
    // stay alive.
    RemoveEffect(nHandle, pEffect);
    pEffect = m_pEffectMgr->CreateEffect(szFile, 0, nLoop, 0, 0.0f, 80);
    IEffectFunc* pFunc = pEffect ? m_pEffectMgr->GetEffectFunc(pEffect) : nullptr;
    if (pFunc == nullptr)
        return;
    pFunc->Start();
    // If no effect func is found, the handle stays -1 but pEffect is kept; the next RemoveEffect
    // releases it.
    nHandle = m_pEffectMgr->PlayEffect(pEffect, 0, 0, 0);
}

void CFairyCall::RemoveEffect(int& nHandle, IEffect*& pEffect)
{
    if (nHandle != -1 && m_pEffectMgr != nullptr)
        m_pEffectMgr->RemoveEffect(nHandle);
    nHandle = -1;
    if (pEffect != nullptr)
        pEffect->Release();
    pEffect = nullptr;
}

// At most one move a frame; the list stays inside its 451-pixel view.
void CFairyCall::ScrollList(int nElapsedMs)
{
    if (m_nMoveDir == 0 || m_nMoveSpeed == 0 || (m_nShowList != 0 && m_nShowList != 1))
        return;
    // This is an accumulator. With 16 ms frames, 16 does nothing, 32 moves once and leaves 12;
    // exactly 20 still waits, because the test is strict.
    m_nStepMs += nElapsedMs;
    if (m_nStepMs <= kScrollStepMs)
        return;
    m_nStepMs -= kScrollStepMs;
    if (m_pGameUI == nullptr)
        return;
    IUIWindow* pList = m_pGameUI->FindWindow(kListWindows[m_nShowList]);
    // The width is truncated and the difference computed in 64 bits, then clamped into int.
    const int nMin = ClampToInt(int64_t{kListViewWidth} - TruncateToInt(ReadLayout(pList, kLayoutWidth)));
    int& nOffset = m_anListOffset[m_nShowList];
    // Example: offset -340, direction -1, speed 15 gives -355, which is raised to nMin -349. A
    // positive sum is lowered to 0.
    nOffset = std::min(0, std::max(nMin, ClampToInt(int64_t{nOffset} + m_nMoveDir * m_nMoveSpeed)));
    const double dViewX = ReadLayout(m_pGameUI->FindWindow(kViewRect), kLayoutX);
    // The list is placed relative to the view's own x, so the offset is a shift within the view.
    WriteLayout(pList, kLayoutX, dViewX + nOffset);
}

void CFairyCall::TickToggle(int nElapsedMs)
{
    m_nToggleMs += nElapsedMs;
    if (m_nToggleMs <= kToggleMs)
        return;
    // Any time beyond 5000 ms is dropped, not carried over.
    m_nToggleMs = 0;
    if (m_pGameUI == nullptr)
        return;
    ++m_nToggleCount;
    // The second value alternates 1, 0, 1 … with each toggle.
    FireUIEvent(m_pGameUI, 611, "%d, %d", 4, m_nToggleCount % 2);
}

// ---- Drawing and tips ----

IItemObject* CFairyCall::ListItem(int nWidgetId, int nCell) const
{
    // Only the two list widgets map to a list. For any other widget the result is -1 and no item
    // is returned.
    const int nList = nWidgetId == kWidgetList1 ? 0 : nWidgetId == kWidgetList2 ? 1 : -1;
    if (nList < 0 || nCell < 0 || nCell >= m_anListCount[nList])
        return nullptr;
    return m_apListItem[nList][nCell];
}

void CFairyCall::OnDrawDialog(const stCellDrawCtx* pCell, IUIWindow*)
{
    if (pCell == nullptr)
        return;
    // Cells 0 to 2 of this widget only anchor effects; they draw no item.
    if (pCell->nWidgetId == kWidgetEffects) {
        DrawEffects(*pCell);
        return;
    }
    IItemObject* pItem = ListItem(pCell->nWidgetId, pCell->nCellIndex);
    IItemIcon* pView = pItem ? pItem->GetIcon() : nullptr;
    if (pView == nullptr)
        return;
    pView->DrawIcon(pCell, 0, 0, 0, 0, 0, 0, 0);
    // The frame image is drawn 5 pixels up and left of the cell's corner.
    if (m_pFrameImage != nullptr)
        m_pFrameImage->Draw(pCell->rect.x - 5, pCell->rect.y - 5, 0);
}

void CFairyCall::DrawEffects(const stCellDrawCtx& cell)
{
    if (m_pEffectMgr == nullptr || cell.nCellIndex < 0 || cell.nCellIndex > 2)
        return;
    // Effects are moved to the cell's centre; integer halves round down.
    const int nX = cell.rect.x + cell.rect.w / 2;
    const int nY = cell.rect.y + cell.rect.h / 2;
    auto move = [&](int nHandle) {
        if (nHandle != -1)
            m_pEffectMgr->MoveEffect(nHandle, nX, nY);
    };
    // Cell 0 carries fairy effect 0 and refine effect 0. Cell 1 carries fairy effect 0 again, plus
    // refine effect 1 while kind 1 has refines left. Cell 2 carries fairy effect 1.
    if (cell.nCellIndex == 0) {
        move(m_ahFairyEffect[0]);
        move(m_ahRefineEffect[0]);
    } else if (cell.nCellIndex == 1) {
        move(m_ahFairyEffect[0]);
        if (m_anRefineLeft[1] > 0)
            move(m_ahRefineEffect[1]);
    } else {
        move(m_ahFairyEffect[1]);
    }
}

int CFairyCall::HasSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr || (pTip->nWidgetId != kWidgetList1 && pTip->nWidgetId != kWidgetList2))
        return 0;
    const int nList = pTip->nWidgetId == kWidgetList1 ? 0 : 1;
    // Any list widget returns 1, but only a filled cell is marked as having a tip. Its text is
    // left empty here for GetSlotTip to supply.
    if (pTip->nCellIndex >= 0 && pTip->nCellIndex < m_anListCount[nList]) {
        pTip->bHasTip = 1;
        pTip->szTip[0] = '\0';
    }
    return 1;
}

int CFairyCall::GetSlotTip(stSlotTipCtx* pTip)
{
    if (pTip == nullptr)
        return 0;
    IItemObject* pItem = ListItem(pTip->nWidgetId, pTip->nCellIndex);
    IItemIcon* pView = pItem ? pItem->GetIcon() : nullptr;
    // The text is set only when the item, its icon and its tip text all exist; the result is 1
    // either way.
    if (const char* szText = pView ? pView->GetTipText(pTip, 0, 0) : nullptr)
        SetSlotTipText(*pTip, szText);
    return 1;
}
