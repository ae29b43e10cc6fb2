#pragma once
#include "IModule.h"

// The personal-world notice service (looked up by role).
class IPWorldNotice : public IModule
{
public:
    // Take a notice value of the running personal world and its flag.
    virtual void SetNotice(int nValue, bool bFlag) = 0;
};
