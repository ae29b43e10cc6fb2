#pragma once
#include "IItemLogic.h"
#include "IModule.h"

class IItemContainer;

// The item containers ("ItemSystem").
class IItemSystem : public IModule
{
public:
    // The container with the number (1: the bag), or null.
    virtual IItemContainer* GetContainer(int nContainer, int nZero) = 0;
};
