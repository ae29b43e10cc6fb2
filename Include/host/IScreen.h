#pragma once
#include "IModule.h"

// The host's screen.
class IScreen : public IModule
{
public:
    // The screen's width and height in pixels.
    virtual void GetScreenSize(int* pnWidth, int* pnHeight) = 0;
};
