#pragma once
#include <cstdint>
#include "IModule.h"

// The player's own entry in the family.
class IFamilyMember
{
public:
    // The entry's record, or null; its layout is the family module's.
    virtual const void* GetRecord() = 0;
};

// The player's family data as the family module keeps it.
class IFamilyData
{
public:
    // True when the player belongs to a family.
    virtual bool IsInFamily() = 0;
    // The id of the player's own family; 0 when none.
    virtual int64_t GetOwnFamilyId() = 0;
    // The player's own entry, or null.
    virtual IFamilyMember* GetSelf() = 0;
    // The family's record, or null; its layout is the family module's.
    virtual const void* GetFamilyRecord() = 0;
};

// The host's family module ("FamilySystem.Family").
class IFamily : public IModule
{
public:
    // The id of the player's family; 0 when none.
    virtual int64_t GetFamilyId() = 0;
    // The player's family data, or null.
    virtual IFamilyData* GetFamilyData() = 0;
};
