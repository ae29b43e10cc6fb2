#pragma once
#include "IModule.h"

// The 2-D display ("Display").
class IDisplay : public IModule
{
};
