#pragma once
#include "IModule.h"

// The VIP services module: membership level, purchase and renewal.
class IZK7VIP : public IModule, public IEventListener, public IUpdateAble
{
};
