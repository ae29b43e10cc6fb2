#pragma once
#include <cstdint>
#include "IFamily.h"
#include "hostsim/SimModule.h"

// The family module ("FamilySystem.Family"): the family id tests set.
class SimFamily : public TSimModule<IFamily>
{
public:
    SimFamily() : TSimModule<IFamily>("FamilySystem.Family") {}
    int64_t GetFamilyId() override { return nFamilyId; }

    int64_t nFamilyId = 0;
};
