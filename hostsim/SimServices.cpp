#include "hostsim/SimServices.h"

#include <cstdarg>

#include "hostsim/SimHost.h"
#include "hostsim/SimModuleManager.h"

int SimClock::GetTimeMs()
{
    return static_cast<int>(SimHost::HookTickCount());
}

void SimInputMgr::GetCursorPos(int* pnX, int* pnY)
{
    if (!SimHost::HookCursorPos(pnX, pnY)) {
        *pnX = 0;
        *pnY = 0;
    }
}

void SimKeptServices::AddTo(SimModuleManager& manager)
{
    IModule* const kModules[] = {
        &infoSystem, &sceneMgr, &estimation, clock.AsModule(), screenInfo.AsModule(),
        &itemSystem, &pworldNotice, &gameLogic, &teamLogic, &bosomBuddy, &autoNavi, gameMap.AsModule(),
        &participant, &rideSystem, inputMgr.AsModule(), &zephTalk, &fileSystem, &family, device.AsModule(),
    };
    for (IModule* pModule : kModules)
        manager.AddHostModule(pModule->GetName(), pModule);
}

void SimInfoSystem::PrintText(const char* szText)
{
    printed.push_back(szText ? szText : "");
    if (pRecorder != nullptr)
        pRecorder->Line("info " + printed.back());
}

void SimInfoSystem::PrintLine(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string strText = FormatV(szFormat, args);
    va_end(args);
    PrintText(strText.c_str());
}

int64_t SimInfoSystem::GetRoleIdByName(const char* szName, bool* pbFlag, int)
{
    if (pbFlag != nullptr)
        *pbFlag = false;
    auto it = roleIdsByName.find(szName ? szName : "");
    return it != roleIdsByName.end() ? it->second : 0;
}

int64_t SimInfoSystem::GetRoleIdByPair(int nFirst, int nSecond, bool* pbFlag)
{
    if (pbFlag != nullptr)
        *pbFlag = false;
    auto it = roleIdsByPair.find({nFirst, nSecond});
    return it != roleIdsByPair.end() ? it->second : 0;
}
