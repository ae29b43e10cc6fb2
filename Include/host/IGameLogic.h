#pragma once
#include "IModule.h"

// The game logic ("GameLogic").
class IGameLogic : public IModule
{
};
