#pragma once
#include "IModule.h"

// The growth guide module: the three host faces and no operations of its own.
class IGrowthHelper : public IModule, public IEventListener, public IUpdateAble
{
};
