#pragma once
#include "UITypes.h"

// The host's screen information, reached through its second face.
class IScreenInfo
{
public:
    // The screen's rectangle; its width and height are the screen size.
    virtual const stUIRect* GetScreenRect() = 0;
};
