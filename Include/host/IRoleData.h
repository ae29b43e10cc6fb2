#pragma once
#include <vector>
#include "IModule.h"

// The host's character-data module ("ActorSystem.RoleData"): the player's
// reputations and the reputation records.
class IRoleData : public IModule
{
public:
    // The player's values of reputation ids 0 to 99 (100 int32 values).
    virtual const int* GetRepuValues() = 0;
    // The category key of a reputation id.
    virtual int GetRepuCategory(int nRepuId) = 0;
    // Fills the list with the player's reputation ids.
    virtual void GetRepuIds(std::vector<int>& ids) = 0;
    // The reputation record of an id (1,552 bytes), or null.
    virtual const void* GetRepuRecord(int nRepuId) = 0;
};
