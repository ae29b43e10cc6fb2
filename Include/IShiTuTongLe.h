#pragma once
#include "IModule.h"

// The experience gain of map group 29: the three host faces and no
// operations of its own.
class IShiTuTongLe : public IModule, public IEventListener, public IUpdateAble
{
};
