#pragma once
#include <cstdint>
#include "IItemLogic.h"
#include "hostsim/SimModule.h"

// The item data ("ItemLogic"): a settable gold balance and message values.
class SimItemLogic : public TSimModule<IItemLogic>
{
public:
    SimItemLogic() : TSimModule<IItemLogic>("ItemLogic") {}
    uint32_t GetGold() override { return uGold; }
    void GetMessageValues(int* pnFirst, int* pnSecond) override
    {
        *pnFirst = nMessageFirst;
        *pnSecond = nMessageSecond;
    }

    uint32_t uGold = 0;
    int nMessageFirst = 0;
    int nMessageSecond = 0;
};
