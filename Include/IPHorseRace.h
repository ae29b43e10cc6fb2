#pragma once
#include "IModule.h"

// The horse-race module: the three host faces and no operations of its own.
class IPHorseRace : public IModule, public IEventListener, public IUpdateAble
{
};
