#pragma once
#include "IModule.h"

// The text-output module ("InfoSystem").
class IInfoSystem : public IModule
{
public:
    // One printf-style line in the window.
    virtual void Print(const char* szFormat, ...) = 0;
};
