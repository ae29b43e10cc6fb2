#pragma once
#include "IModule.h"

// The game logic ("GameLogic").
class IGameLogic : public IModule
{
public:
    // Milliseconds the game logic counts for the current map.
    virtual int GetElapsedTime() = 0;
    // The client area's width and height in pixels.
    virtual void GetClientSize(int& nWidth, int& nHeight) = 0;
};
