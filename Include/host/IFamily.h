#pragma once
#include <cstdint>
#include "IModule.h"

// The host's family module ("FamilySystem.Family").
class IFamily : public IModule
{
public:
    // The id of the player's family; 0 when none.
    virtual int64_t GetFamilyId() = 0;
};
