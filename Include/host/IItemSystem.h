#pragma once
#include "IItemLogic.h"
#include "IModule.h"

class IItemContainer;

// One slot of an item container.
class IItemSlot
{
public:
    // The item held in the slot, or null.
    virtual IItemObject* GetItem() = 0;
};

// The item containers ("ItemSystem").
class IItemSystem : public IModule
{
public:
    // The container with the number (1: the bag), or null.
    virtual IItemContainer* GetContainer(int nContainer, int nZero) = 0;
    // The slot of the container, or null.
    virtual IItemSlot* GetSlot(int nContainer, int nZero, int nSlot) = 0;
};
