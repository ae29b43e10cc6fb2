#pragma once
#include "IModule.h"

// The host's popup hold: while it holds, new popups must wait.
class IPopupHold : public IModule
{
public:
    // True while the host is busy and popups must wait.
    virtual bool IsHolding() = 0;
};
