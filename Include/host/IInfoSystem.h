#pragma once
#include "IModule.h"

// The text-output module ("InfoSystem").
class IInfoSystem : public IModule
{
};
