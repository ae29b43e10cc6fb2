#pragma once
#include <cstdint>
#include "IItemLogic.h"
#include "hostsim/SimModule.h"

// The item data ("ItemLogic"): a settable gold balance.
class SimItemLogic : public TSimModule<IItemLogic>
{
public:
    SimItemLogic() : TSimModule<IItemLogic>("ItemLogic") {}
    uint32_t GetGold() override { return uGold; }

    uint32_t uGold = 0;
};
