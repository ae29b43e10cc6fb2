#pragma once
#include <cstdint>
#include "IFamily.h"
#include "hostsim/SimModule.h"

// The family module ("FamilySystem.Family"): the family id tests set; the
// player belongs to a family while the id is not 0.
class SimFamily : public TSimModule<IFamily>, public IFamilyData
{
public:
    SimFamily() : TSimModule<IFamily>("FamilySystem.Family") {}
    int64_t GetFamilyId() override { return nFamilyId; }
    IFamilyData* GetFamilyData() override { return bHasFamilyData ? this : nullptr; }
    bool IsInFamily() override { return nFamilyId != 0; }

    int64_t nFamilyId = 0;
    bool bHasFamilyData = true;
};
