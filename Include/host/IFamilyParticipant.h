#pragma once
#include "IModule.h"

// The host's participant information of the family battle.
class IFamilyParticipant : public IModule
{
public:
    // The text shown for a member standing in that map group, or null.
    virtual const char* GetMapGroupText(int nMapGroup) = 0;
};
