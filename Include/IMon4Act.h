#pragma once
#include "IModule.h"

// The sign-in and activity panel module of Orvanet.
class IMon4Act : public IModule, public IEventListener, public IUpdateAble
{
};
