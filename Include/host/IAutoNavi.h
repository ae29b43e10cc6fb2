#pragma once
#include "IModule.h"

// The auto-navigation ("AutoNavi").
class IAutoNavi : public IModule
{
};
