#pragma once
#include "GameLogic/Velmark/Velmark.h"
#include "HostTest.h"

// The factory in the shape the host keeps: the IModule face of the new module.
inline IModule* CreateVelmarkModule(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateVelmark(pKernel, pOwner, szName);
}

// The achievement module created and initialised by the stand-in host.
class VelmarkHostTest : public HostTest
{
protected:
    IModule* Load() { return LoadAndInit(&CreateVelmarkModule, "Velmark"); }
    CVelmark& Module() { return *CVelmark::GetSingletonPtr(); }
};
