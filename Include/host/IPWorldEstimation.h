#pragma once
#include "IModule.h"

// The instance-evaluation service (looked up by role).
class IPWorldEstimation : public IModule
{
public:
    // The id the enter request of an instance run carries.
    virtual int GetEnterId() = 0;
};
