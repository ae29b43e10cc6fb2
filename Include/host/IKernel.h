#pragma once
#include <cstdint>

class IModuleManager;
class ILogger;
class ITraceLog;
class IAvatar;

// The host kernel: first argument of every factory.
class IKernel
{
public:
    // The host's module manager, or null.
    virtual IModuleManager* GetModuleManager() = 0;
    // The host logger, or null.
    virtual ILogger* GetLogger() = 0;
    // The host's trace log, or null.
    virtual ITraceLog* GetTraceLog() = 0;
    // Module id and seven values, raised at once; the result passes back unchanged.
    virtual int Send(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7, bool bFlag) = 0;
    // Module id and seven values, queued.
    virtual int Post(int nModuleId, intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7) = 0;
    // The displayable figure with that id, or null.
    virtual IAvatar* GetAvatar(int nFigureId) = 0;
};
