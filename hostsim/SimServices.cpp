/*
 * Gives the simulated services their out-of-line methods. The clock and the device read the host's
 * hooked tick count, and the input module asks the host for the cursor. Each AddTo registers its
 * group of modules with a module manager.
 */
#include "hostsim/SimServices.h"

#include "hostsim/SimActivityServices.h"
#include "hostsim/SimHost.h"
#include "hostsim/SimModuleManager.h"

int SimClock::GetTimeMs()
{
    return static_cast<int>(SimHost::HookTickCount());
}

uint32_t SimDevice::GetTickMs()
{
    return SimHost::HookTickCount();
}

void SimInputMgr::GetCursorPos(int* pnX, int* pnY)
{
    // When the host gives no cursor, both outputs become 0, so callers never read unset
    // coordinates; both pointers are written, so neither may be null.
    if (!SimHost::HookCursorPos(pnX, pnY)) {
        *pnX = 0;
        *pnY = 0;
    }
}

void SimKeptServices::AddTo(SimModuleManager& manager)
{
    // Second-face modules join through AsModule(), the rest as themselves; a member missing from
    // this array is never registered.
    IModule* const kModules[] = {
        &sceneMgr, &estimation, clock.AsModule(), screenInfo.AsModule(),
        &itemSystem, &pworldNotice, &gameLogic, &teamLogic, &bosomBuddy, &autoNavi, gameMap.AsModule(),
        &participant, &rideSystem, inputMgr.AsModule(), &zephTalk, &family, device.AsModule(), &examNotifier,
        &npcSystem,
    };
    for (IModule* pModule : kModules)
        manager.AddHostModule(pModule->GetName(), pModule);
}

void SimActivityServices::AddTo(SimModuleManager& manager)
{
    IModule* const kModules[] = {&petLogic, resTemplateMgr.AsModule(), reportGate.AsModule()};
    for (IModule* pModule : kModules)
        manager.AddHostModule(pModule->GetName(), pModule);
}
