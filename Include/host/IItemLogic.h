#pragma once
#include <cstdint>
#include "IModule.h"

// The host's item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The player's gold balance.
    virtual uint32_t GetGold() = 0;
    // The two small values of the player that a customized message carries.
    virtual void GetMessageValues(int* pnFirst, int* pnSecond) = 0;
};
