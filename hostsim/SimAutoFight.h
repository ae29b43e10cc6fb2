#pragma once
#include "IAutoFight.h"
#include "hostsim/SimModule.h"

// The host's auto-fight ("ActorSystem.AutoFight"): a settable running state.
class SimAutoFight : public TSimModule<IAutoFight>
{
public:
    SimAutoFight() : TSimModule<IAutoFight>("ActorSystem.AutoFight") {}
    bool IsRunning() override { return bRunning; }

    bool bRunning = false;
};
