#pragma once
#include <cstdint>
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
};
