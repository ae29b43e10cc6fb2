#pragma once
#include "IModule.h"

// A pet of the player.
class IPet
{
public:
    // The pet's id.
    virtual int GetId() = 0;
};

// The pet logic ("PetSystem2.PetSystemLogic").
class IPetSystemLogic : public IModule
{
public:
    // The pet that is out, or null.
    virtual IPet* GetCurPet() = 0;
};
