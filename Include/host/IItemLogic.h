#pragma once
#include <cstdint>
#include <vector>
#include "IModule.h"

struct stCellDrawCtx;

// The picture and the description of an item.
class IItemIcon
{
public:
    // Draw the item's icon into an owner-drawn cell.
    virtual void DrawIcon(const stCellDrawCtx* pCell, int a, int b, int c, int d, int e, int f, int g) = 0;
    // The item's description text.
    virtual const char* GetTipText(int a, int b, int c) = 0;
};

// An item object the item data made; the caller releases it.
class IItemObject
{
public:
    // Free the item object.
    virtual void Release() = 0;
    // The item's icon and description, or null.
    virtual IItemIcon* GetIcon() = 0;
    // Set a property of the item object (2: the count shown on the icon).
    virtual void SetProp(int nProp, int nValue) = 0;
};

// A numbered item container of the host.
class IItemContainer
{
public:
    // Put the item object into the slot with the count; the container keeps it.
    virtual void SetItem(int nSlot, IItemObject* pItem, int nCount) = 0;
};

// The host's item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The player's gold balance.
    virtual uint32_t GetGold() = 0;
    // The two small values of the player that a customized message carries.
    virtual void GetMessageValues(int* pnFirst, int* pnSecond) = 0;
    // A new item object for the item id, or null.
    virtual IItemObject* CreateItemObject(int nItemId) = 0;
    // The item container with the number, or null.
    virtual IItemContainer* GetContainer(int nContainer) = 0;
    // Switch the bag's activity state.
    virtual void SetActivityState(int nState) = 0;
    // Switch the bag's second activity state.
    virtual void SetActivityStateEx(int nState) = 0;
    // True when the bag holds an item of the type; its slot goes to *pnSlot.
    virtual bool FindItemOfType(int nTypeId, int nFrom, int* pnSlot) = 0;
    // The name of the item template, or null.
    virtual const char* GetItemName(int nItemTemplateId) = 0;
    // The bag positions and counts of the items of a kind and function code; negative when there is none.
    virtual int FindItems(int nKind, int nCode, std::vector<int>& positions, std::vector<int>& counts, int a, int b, int c) = 0;
    // The player's silver-note balance.
    virtual uint32_t GetSilverNotes() = 0;
};
