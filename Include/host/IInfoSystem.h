#pragma once
#include "IModule.h"

// The host's text-output window ("InfoSystem").
class IInfoSystem : public IModule
{
public:
    // Show a text in the notice line.
    virtual void PrintNotice(const char* szText) = 0;
};
