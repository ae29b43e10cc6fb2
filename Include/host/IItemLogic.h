#pragma once
#include <cstdint>
#include "IModule.h"

// The host's item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The player's gold balance.
    virtual uint32_t GetGold() = 0;
};
