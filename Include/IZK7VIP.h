#pragma once
#include "IModule.h"

// The VIP services module: membership level and purchase, welfare, the
// privilege shop, the activity proxy, auto-fight and fishing.
class IZK7VIP : public IModule, public IEventListener, public IUpdateAble
{
public:
    // True while the experience-fish submission window is open.
    virtual bool IsFishSubmitOpen() = 0;
};
