#pragma once
#include <cstdint>
#include "IItem.h"
#include "IModule.h"

// The host's item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The player's gold balance.
    virtual uint32_t GetGold() = 0;
    // The two small values of the player that a customized message carries.
    virtual void GetMessageValues(int* pnFirst, int* pnSecond) = 0;
    // A new item object of that type id, or null; the caller releases it.
    virtual IItem* CreateItem(int nTypeId) = 0;
};
