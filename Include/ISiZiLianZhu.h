#pragma once
#include "IModule.h"

// The point and experience gain of map group 997: the three host faces and
// no operations of its own.
class ISiZiLianZhu : public IModule, public IEventListener, public IUpdateAble
{
};
