#pragma once
#include "IModule.h"

// The messenger ("ZephTalkSystem").
class IZephTalkSystem : public IModule
{
};
