/*
 * Runs the experience-fish submission window. A bag item passes CanSubmitItem, and then
 * AddSubmitItem puts a template copy of it in a cell, records its bag slot and stack count, and
 * marks the bag item with that amount so it cannot go in twice. RemoveSubmitItem clears that mark
 * and releases the copy. Each change to the cells ends in RefreshSubmitValue, which sends the UI a
 * total computed from table 101. Drags (OnItemMoved) and clicks (OnItemClick to OnSubmitClick) act
 * only while m_bFishSubmitOpen is set. CommitFish sends the filled cells in message 15, and
 * closing the window empties every cell.
 */
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

// The experience-fish submission window 1703: fish moved from the bag into
// its 30 cells, their value from table 101, and the commit (message 15).
namespace {
constexpr int kOpenCommand = 123;
constexpr int kFishSubKind = 256;
constexpr int kPropStack = 2;
constexpr int kPropSubmitted = 4;  // the amount of a bag item put into the window
constexpr int kCommitFish = 53;    // sub-command of message 15
constexpr int kFlaggedTip = 20158;

constexpr int kFishTable = 101;
// A table 101 record is an i16 key at byte 0 followed by nine i32 value columns from byte 6, so 6
// + 36 = 42 bytes; GetCheckedTable is given this size.
constexpr size_t kFishRecordSize = 6 + 9 * 4;
constexpr int kFishColumns = 9;
}  // namespace

// "OnOpenFishSubmitDlg" (1 open, 0 after a commit) and "SetFishSubmitText" (0 and the value).
void CZK7VIP::FireSubmitDlg(int nOpen)
{
    FireUIEvent(m_pGameUI, 479, "%d", nOpen);
}

// Returns 1 for the open command even when there is no UI, and 0 for every other event; the window
// is opened and marked open only when m_pGameUI exists.
int CZK7VIP::OnCommandEvent(const stEvent* pEvent)
{
    if (pEvent == nullptr || pEvent->nParam2 != kOpenCommand)
        return 0;
    if (m_pGameUI != nullptr) {
        FireSubmitDlg(1);
        SetFishSubmitOpen(true);
    }
    return 1;
}

void CZK7VIP::SetFishSubmitOpen(bool bOpen)
{
    m_bFishSubmitOpen = bOpen ? 1 : 0;
    // Closing removes every cell, which also resets each bag item's submitted amount to 0.
    if (!bOpen)
        ClearSubmitItems();
}

void CZK7VIP::ClearSubmitItems()
{
    // Every cell is removed before the single refresh, so the UI receives one total, which is 0
    // here.
    for (int nCell = 0; nCell < kSubmitCellCount; ++nCell)
        RemoveSubmitItem(nCell);
    RefreshSubmitValue();
}

// Accepts only kind-1 items of sub-kind 256 that have no submitted amount. A flagged item gets tip
// 20158 instead of the refusal text. A fish already in a cell gets its own refusal, and anything
// else gets the general refusal.
bool CZK7VIP::CanSubmitItem(int nBagSlot)
{
    IItemObject* pItem = m_pItemLogic ? m_pItemLogic->GetItem(kBagContainer, nBagSlot) : nullptr;
    if (pItem == nullptr)
        return false;
    const char* szRefusal = "我不收购这个物品";
    if (pItem->GetKind() == 1) {
        if (m_pItemLogic->QueryItemFlag(pItem) == 1) {
            if (m_pRemindSystem != nullptr)
                m_pRemindSystem->ShowTip(kFlaggedTip, 0);
            return false;
        }
        // An item without template data reads as kFishSubKind, because that is the default passed
        // here.
        const int nSubKind = ItemTemplateInt(pItem, kItemSubKindOffset, 2, kFishSubKind);
        if (nSubKind == kFishSubKind) {
            if (pItem->GetProp(kPropSubmitted) == 0)
                return true;
            szRefusal = "这里的经验鱼已经提交了";
        }
    }
    ShowTipText(szRefusal);
    return false;
}

void CZK7VIP::AddSubmitItem(int nBagSlot, int nCell)
{
    // A target of -1 means the first free cell. With cells 0 and 1 filled the fish goes to cell 2;
    // with every cell filled the tip is shown and nothing is added.
    if (nCell == -1) {
        nCell = 0;
        while (nCell < kSubmitCellCount && m_SubmitItems[nCell] != nullptr)
            ++nCell;
        if (nCell == kSubmitCellCount) {
            ShowTipText("无法继续收购");
            return;
        }
    }
    // Only a real cell takes an item; any other drop target adds nothing.
    if (nCell < 0 || nCell >= kSubmitCellCount || m_pItemLogic == nullptr || m_pItemSystem == nullptr)
        return;
    IItemObject* pBagItem = m_pItemLogic->GetItem(kBagContainer, nBagSlot);
    if (pBagItem == nullptr)
        return;
    // Dropping onto a filled cell replaces its fish, and the old fish's bag mark is cleared first.
    // This happens before the template lookup, so a failed lookup leaves the cell empty.
    RemoveSubmitItem(nCell);
    // The cell holds a new template object of the same type rather than the bag object; the cell
    // owns it until RemoveSubmitItem releases it.
    IItemObject* pCellItem = m_pItemLogic->GetItemTemplate(0, pBagItem->GetTypeId());
    if (pCellItem == nullptr)
        return;
    IItemIcon* pView = pCellItem->GetIcon();
    if (pView == nullptr) {
        // A cell that cannot show its fish would commit an empty entry.
        pCellItem->Release();
        return;
    }
    m_SubmitItems[nCell] = pCellItem;
    m_SubmitSlots[nCell] = nBagSlot;
    pView->Bind(kBagContainer, nBagSlot);
    // The whole stack is submitted. A stack of 12 puts 12 in m_SubmitCounts, 12 in the bag item's
    // submitted amount and 12 in the cell object's stack property.
    const int nCount = pBagItem->GetProp(kPropStack);
    m_SubmitCounts[nCell] = nCount;
    pBagItem->SetProp(kPropSubmitted, nCount);
    pCellItem->SetProp(kPropStack, nCount);
    RefreshSubmitValue();
}

void CZK7VIP::RemoveSubmitItem(int nCell)
{
    // Out-of-range and empty cells are ignored, which lets ClearSubmitItems call this for every
    // cell.
    if (nCell < 0 || nCell >= kSubmitCellCount || m_SubmitItems[nCell] == nullptr)
        return;
    if (m_pItemLogic != nullptr) {
        // If the bag slot no longer holds an item, only the cell is cleared.
        if (IItemObject* pBagItem = m_pItemLogic->GetItem(kBagContainer, m_SubmitSlots[nCell]))
            pBagItem->SetProp(kPropSubmitted, 0);
    }
    // The refresh and the commit test only the pointer; the slot of -1 and the count of 0 just
    // reset the cell's other fields.
    m_SubmitSlots[nCell] = -1;
    m_SubmitCounts[nCell] = 0;
    m_SubmitItems[nCell]->Release();
    m_SubmitItems[nCell] = nullptr;
}

// Sums value × count over the filled cells in 64 bits and clamps the result to the int range. For
// example, a cell holding 12 fish whose column gives 50 adds 600.
void CZK7VIP::RefreshSubmitValue()
{
    // The value GetLevelValue(0) returns selects the row of table 101 by that row's i16 key.
    const int nKey = GetLevelValue(0);
    int64_t nSum = 0;
    for (int nCell = 0; nCell < kSubmitCellCount; ++nCell) {
        IItemObject* pFish = m_SubmitItems[nCell];
        if (pFish == nullptr)
            continue;
        // A fish without template data has no value column: it counts nothing.
        const int nColumn = ItemTemplateInt(pFish, kItemValueColumnOffset, 4, -1);
        nSum += int64_t(GetFishValue(nKey, nColumn)) * m_SubmitCounts[nCell];
    }
    const int nValue = nSum > INT32_MAX ? INT32_MAX : nSum < INT32_MIN ? INT32_MIN : static_cast<int>(nSum);
    FireUIEvent(m_pGameUI, 480, "%d, %d", 0, nValue);
}

// Takes the first record whose key equals nKey, and bFound keeps later matches from overriding it.
// The value sits at 6 + 4 × column, so column 3 reads bytes 18 to 21. A column outside 0 to 8, no
// resource manager or no matching key gives 0.
int CZK7VIP::GetFishValue(int nKey, int nColumn)
{
    if (nColumn < 0 || nColumn >= kFishColumns || m_pResourceMgr == nullptr)
        return 0;
    int nValue = 0;
    bool bFound = false;
    ForEachRecord(GetCheckedTable(m_pResourceMgr, kFishTable, kFishRecordSize), [&](const void* pRecord) {
        const BodyReader record(pRecord, kFishRecordSize);
        if (bFound || record.I16(0) != nKey)
            return;
        nValue = record.I32(6 + 4 * size_t(nColumn));
        bFound = true;
    });
    return nValue;
}

// The event carries the source container and slot in nParam1 and nParam2, and the target container
// and cell in nParam3 and nParam4.
int CZK7VIP::OnItemMoved(const stEvent* pEvent)
{
    if (pEvent == nullptr || !m_bFishSubmitOpen)
        return 0;
    const int nFrom = static_cast<int>(pEvent->nParam1);
    const int nFromCell = static_cast<int>(pEvent->nParam2);
    const int nTo = static_cast<int>(pEvent->nParam3);
    const int nToCell = static_cast<int>(pEvent->nParam4);
    // Any move from the bag to the window returns 1, whether the fish is accepted or not.
    if (nFrom == kBagContainer && nTo == kSubmitWidget) {
        const bool bRealCell = nToCell == -1 || (nToCell >= 0 && nToCell < kSubmitCellCount);
        if (bRealCell && CanSubmitItem(nFromCell))
            AddSubmitItem(nFromCell, nToCell);
        return 1;
    }
    // Dragging a cell out of the window to any other container empties that cell.
    if (nFrom == kSubmitWidget && nTo != kSubmitWidget) {
        RemoveSubmitItem(nFromCell);
        RefreshSubmitValue();
        return 1;
    }
    return 0;
}

// This is a static UI callback, so it reaches the module through the singleton. It is registered
// for both the submit widget and the bag (container 1) in ZK7VIPLua.cpp.
int CZK7VIP::OnItemClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    CZK7VIP* pVip = GetSingletonPtr();
    if (pContext == nullptr || pVip == nullptr || !pVip->m_bFishSubmitOpen)
        return 0;
    const auto& ctx = *static_cast<const stItemClickCtx*>(pContext);
    pVip->OnSubmitClick(ctx.nContainerId, ctx.nSlot);
    return 1;
}

void CZK7VIP::OnSubmitClick(int nContainer, int nSlot)
{
    // Clicking a cell empties it, and clicking a bag item puts it in the first free cell.
    if (nContainer == kSubmitWidget) {
        RemoveSubmitItem(nSlot);
        RefreshSubmitValue();
    } else if (nContainer == kBagContainer && CanSubmitItem(nSlot)) {
        AddSubmitItem(nSlot, -1);
    }
}

int CZK7VIP::OnHostValue1132(const stEvent*)
{
    RefreshSubmitValue();
    return 0;
}

// The entry count byte is the number of filled cells; with none, only the tip is shown.
void CZK7VIP::CommitFish()
{
    if (m_pLoginMgr == nullptr || m_pGameUI == nullptr)
        return;
    int nEntries = 0;
    for (IItemObject* pFish : m_SubmitItems)
        nEntries += pFish ? 1 : 0;
    if (nEntries == 0) {
        ShowTipText("请放入经验鱼后提交");
        return;
    }
    // Message 15: commit the fish, one 4-byte entry per filled cell from byte 2.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kCommitFish)                           // 0 u8: sub-command 53, commit fish
        .U8(static_cast<uint8_t>(nEntries));      // 1 u8: entries
    // This loop uses the same pointer test as the counting loop, so the entry byte matches the
    // entries written. With cells 0 and 4 filled the body is 53, 2 and two 4-byte entries, 10
    // bytes in all.
    for (int nCell = 0; nCell < kSubmitCellCount; ++nCell) {
        if (m_SubmitItems[nCell] == nullptr)
            continue;
        // Slots and counts go out as their low byte, as the server reads them.
        req.U8(kBagContainer)                                 // +0 u8: the bag container
            .U8(0xff)                                         // +1 u8: 255
            .U8(static_cast<uint8_t>(m_SubmitSlots[nCell]))   // +2 u8: bag slot
            .U8(static_cast<uint8_t>(m_SubmitCounts[nCell])); // +3 u8: count
    }
    req.Send(15);
    // The cells are not emptied here; they stay filled until the window is closed or cleared.
    FireSubmitDlg(0);
}
