#pragma once
#include "IModule.h"

// The host's query of what lies at a map position.
class IPositionQuery : public IModule
{
public:
    // The kind of place at the map position.
    virtual int Query(int nX, int nY) = 0;
};
