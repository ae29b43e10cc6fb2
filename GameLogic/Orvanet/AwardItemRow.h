#pragma once
#include <initializer_list>

class IItemLogic;
class IItemObject;
struct stCellDrawCtx;
struct stSlotTipCtx;

// Award items shown as icons in consecutive cells of a dialog: made from
// their type ids while the dialog is open and given back when it closes.
// The owner checks the widget id; the row answers by cell index.
// Messages: none; its owners (CColorBall, CSchoolActivity) read theirs.
class CAwardItemRow
{
public:
    static constexpr int kMaxItems = 10;

    CAwardItemRow(int nFirstCell, std::initializer_list<int> typeIds);
    CAwardItemRow(const CAwardItemRow&) = delete;
    CAwardItemRow& operator=(const CAwardItemRow&) = delete;

    // Makes each missing item; nothing without an item module.
    void Create(IItemLogic* pItemLogic);
    // Gives every item back.
    void Release();
    // The item of the cell, or null (also for a cell outside the row).
    IItemObject* ItemAt(int nCell) const;
    // A cell with an item: sets the context's has-tip flag and answers 1; else 0.
    int HasTip(stSlotTipCtx& tip) const;
    // A cell with an item: copies its tip text (at most 1280 characters) and
    // answers 1, also when the item has no text; else 0.
    int GetTip(stSlotTipCtx& tip) const;
    // Draws the icon of a cell with an item.
    void Draw(const stCellDrawCtx& cell) const;

private:
    int m_nFirstCell;
    int m_nCount = 0;
    int m_TypeIds[kMaxItems] = {};
    IItemObject* m_Items[kMaxItems] = {};
};
