#pragma once
#include "IModule.h"

// The item containers ("ItemSystem").
class IItemSystem : public IModule
{
};
