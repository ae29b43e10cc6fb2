/*
 * Supplies the UI callbacks for the module's three item windows and for its confirmation boxes.
 * GetWindowItem maps a widget and cell to the item shown there: the shop entries, the rare item
 * list or the fixed submission array. The tip and drawing callbacks reach that item through the
 * singleton, so they show nothing while it is absent. Each of them returns 1 on a null context and
 * 0 for a widget that is not one of the three. OnConfirm sends an accepted answer to a member
 * handler chosen by box id.
 */
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/UIContexts.h"
#include "IImage.h"
#include "IItemLogic.h"

// The item windows 1700 (shop), 1701 (rare items) and 1703 (fish submission)
// and the answers of the module's confirmation boxes.
namespace {

// The callbacks below answer 0 for any widget this rejects.
bool IsItemWindow(int nWidget)
{
    return nWidget == CZK7VIP::kShopWidget || nWidget == CZK7VIP::kRareWidget || nWidget == CZK7VIP::kSubmitWidget;
}

// The sign test comes first, so the conversion to size_t only ever sees a non-negative cell.
bool IsCellOf(int nCell, size_t nCount)
{
    return nCell >= 0 && size_t(nCell) < nCount;
}
}  // namespace

// Null for an unknown widget or a cell past the list; with two shop entries, cell 2 gives null.
// Shop entries carry their item in pItem, the rare list holds pointers directly, and the
// submission array always has kSubmitCellCount cells, any of which may hold null.
IItemObject* CZK7VIP::GetWindowItem(int nWidget, int nCell)
{
    switch (nWidget) {
    case kShopWidget: return IsCellOf(nCell, m_ShopItems.size()) ? m_ShopItems[size_t(nCell)].pItem : nullptr;
    case kRareWidget: return IsCellOf(nCell, m_RareItems.size()) ? m_RareItems[size_t(nCell)] : nullptr;
    case kSubmitWidget: return IsCellOf(nCell, kSubmitCellCount) ? m_SubmitItems[nCell] : nullptr;
    default: return nullptr;
    }
}

int CZK7VIP::HasSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    if (pContext == nullptr)
        return 1;
    auto& ctx = *static_cast<stSlotTipCtx*>(pContext);
    if (!IsItemWindow(ctx.nWidgetId))
        return 0;
    // The submission cells also ask for the two further flags.
    const uint8_t uFlags = ctx.nWidgetId == kSubmitWidget ? 1 : 0;
    // Every cell of the three windows reports a tip. Shop and rare cells get 0 in both further
    // fields, submission cells 1.
    ctx.bHasTip = 1;
    ctx.bFlag26 = uFlags;
    ctx.szTip[0] = static_cast<char>(uFlags);
    return 1;
}

int CZK7VIP::OnDrawDialog(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    if (pContext == nullptr)
        return 1;
    const auto& ctx = *static_cast<const stCellDrawCtx*>(pContext);
    if (!IsItemWindow(ctx.nWidgetId))
        return 0;
    CZK7VIP* pVip = GetSingletonPtr();
    IItemObject* pItem = pVip ? pVip->GetWindowItem(ctx.nWidgetId, ctx.nCellIndex) : nullptr;
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    // An empty cell, a cell out of range or a missing singleton draws nothing but still counts as
    // handled.
    if (pIcon == nullptr)
        return 1;
    // pVip cannot be null here, since a non-null icon needs a non-null item, and that needs the
    // singleton. Only rare cells get the frame, drawn one pixel up and left of the cell.
    if (ctx.nWidgetId == kRareWidget && pVip->m_pItemFrame != nullptr)
        pVip->m_pItemFrame->Draw(ctx.rect.x - 1, ctx.rect.y - 1, 0);
    pIcon->DrawIcon(&ctx, 0, 0, 0, 0, 0, 0, 0);
    return 1;
}

int CZK7VIP::GetSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    if (pContext == nullptr)
        return 1;
    auto& ctx = *static_cast<stSlotTipCtx*>(pContext);
    if (!IsItemWindow(ctx.nWidgetId))
        return 0;
    CZK7VIP* pVip = GetSingletonPtr();
    IItemObject* pItem = pVip ? pVip->GetWindowItem(ctx.nWidgetId, ctx.nCellIndex) : nullptr;
    IItemIcon* pIcon = pItem ? pItem->GetIcon() : nullptr;
    // The context's text is set only when the icon returns text; otherwise it is left as it came.
    if (const char* szTip = pIcon ? pIcon->GetTipText(&ctx, 0, 0) : nullptr)
        SetSlotTipText(ctx, szTip);
    return 1;
}

void CZK7VIP::OnConfirm(void*, unsigned char cAnswer, int nBoxId, int a, int, int, int)
{
    using ConfirmHandler = void (CZK7VIP::*)(int nSlot);
    static const struct {
        int nBoxId;
        ConfirmHandler pfn;
    } kBoxes[] = {
        {55323, &CZK7VIP::ResetConfirmed},
        {55326, &CZK7VIP::StopConfirmed},
        {55336, &CZK7VIP::SpeedUpConfirmed},
    };
    CZK7VIP* pVip = GetSingletonPtr();
    // A zero answer does nothing whatever the box.
    if (cAnswer == 0 || pVip == nullptr)
        return;
    for (const auto& box : kBoxes) {
        if (box.nBoxId == nBoxId) {
            (pVip->*box.pfn)(a);
            return;
        }
    }
}
