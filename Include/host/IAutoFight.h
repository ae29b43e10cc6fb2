#pragma once
#include "IModule.h"

// The host's automatic combat ("ActorSystem.AutoFight").
class IAutoFight : public IModule
{
public:
    // True while the host's auto-fight runs.
    virtual bool IsRunning() = 0;
};
