/*
 * Holds the award items of one dialog row, each made from a type id and bound to a cell counted
 * from the row's first cell. Create makes the items, and Release hands them back. Tip and draw
 * calls map a cell to its item through ItemAt, so a cell outside the row gets no tip and no icon.
 */
#include "GameLogic/Orvanet/AwardItemRow.h"

#include "GameLogic/Shared/UIContexts.h"
#include "IItemLogic.h"

namespace {
constexpr size_t kTipTextLimit = 1280;
}  // namespace

CAwardItemRow::CAwardItemRow(int nFirstCell, std::initializer_list<int> typeIds) : m_nFirstCell(nFirstCell)
{
    // Type ids past kMaxItems are dropped: a list of 12 ids keeps only the first 10.
    for (int nTypeId : typeIds)
        if (m_nCount < kMaxItems)
            m_TypeIds[m_nCount++] = nTypeId;
}

void CAwardItemRow::Create(IItemLogic* pItemLogic)
{
    if (pItemLogic == nullptr)
        return;
    for (int i = 0; i < m_nCount; ++i)
        if (m_Items[i] == nullptr)
            m_Items[i] = pItemLogic->CreateItemObject(m_TypeIds[i]);
}

void CAwardItemRow::Release()
{
    for (IItemObject*& pItem : m_Items) {
        if (pItem != nullptr)
            pItem->Release();
        // The slot is set to null even when it already was, so a later Create makes every item
        // again.
        pItem = nullptr;
    }
}

IItemObject* CAwardItemRow::ItemAt(int nCell) const
{
    // With first cell 4 and three items, cells 4 to 6 map to slots 0 to 2. Cell 7 gives 7 - 4 = 3,
    // which is not below 3, so it answers null.
    if (nCell < m_nFirstCell || nCell - m_nFirstCell >= m_nCount)
        return nullptr;
    return m_Items[nCell - m_nFirstCell];
}

int CAwardItemRow::HasTip(stSlotTipCtx& tip) const
{
    if (ItemAt(tip.nCellIndex) == nullptr)
        return 0;
    tip.bHasTip = 1;
    return 1;
}

int CAwardItemRow::GetTip(stSlotTipCtx& tip) const
{
    IItemObject* pItem = ItemAt(tip.nCellIndex);
    if (pItem == nullptr)
        return 0;
    IItemIcon* pIcon = pItem->GetIcon();
    if (const char* szTip = pIcon ? pIcon->GetTipText(nullptr, 0, 0) : nullptr)
        SetSlotTipText(tip, szTip, kTipTextLimit);
    return 1;
}

void CAwardItemRow::Draw(const stCellDrawCtx& cell) const
{
    IItemObject* pItem = ItemAt(cell.nCellIndex);
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    if (pIcon != nullptr)
        pIcon->DrawIcon(&cell, 0, 0, 0, 0, 0, 0, 0);
}
