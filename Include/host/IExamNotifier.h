#pragma once
#include "IModule.h"

// The host module told when an exam session begins (found by a name stored scrambled).
class IExamNotifier : public IModule
{
public:
    // Tell the host about the exam; the values are the host's.
    virtual void Notify(int nKind, int nValue) = 0;
};
