#pragma once
#include "IModule.h"

// The host's text-output window ("InfoSystem").
class IInfoSystem : public IModule
{
public:
    // One printf-style line in the window.
    virtual void Print(const char* szFormat, ...) = 0;
    // Show a text in the notice line.
    virtual void PrintNotice(const char* szText) = 0;
};
