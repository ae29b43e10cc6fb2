#pragma once
#include "IDisplay.h"
#include "hostsim/SimModule.h"

// The 2-D display ("Display").
class SimDisplay : public TSimModule<IDisplay>
{
public:
    SimDisplay() : TSimModule<IDisplay>("Display") {}
};
