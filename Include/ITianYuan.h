#pragma once
#include "IModule.h"

// The partner quiz module: the three host faces and no operations of its own.
class ITianYuan : public IModule, public IEventListener, public IUpdateAble
{
};
