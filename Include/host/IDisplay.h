#pragma once
#include "IModule.h"

// The host's 2-D display ("Display"); images are made for it by the image library.
class IDisplay : public IModule
{
};
