#pragma once
#include "IModule.h"

// The guardian-altar timing of map group 26; its own operation follows the
// seventeen IModule operations.
class IHuShenTai : public IModule, public IEventListener, public IUpdateAble
{
public:
    // The host's info value and flag; the report dialog opens once the host allows it.
    virtual void SetInfo(int nValue, bool bFlag) = 0;
};
