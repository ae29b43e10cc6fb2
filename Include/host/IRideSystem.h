#pragma once
#include "IModule.h"

// The mounts ("RideSystem").
class IRideSystem : public IModule
{
};
