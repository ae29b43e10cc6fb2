#pragma once
#include "IModule.h"

// The harvest and world-cup module: the three host faces and no operations of its own.
class IPBufActivities : public IModule, public IEventListener, public IUpdateAble
{
};
