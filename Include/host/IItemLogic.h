#pragma once
#include "IModule.h"

// The item data ("ItemLogic").
class IItemLogic : public IModule
{
public:
    // The two small values of the player that a customized message carries.
    virtual void GetMessageValues(int* pnFirst, int* pnSecond) = 0;
};
