#pragma once
#include <vector>
#include "hostsim/SimEffects.h"

// The effects on the screen besides the recharge draw's two wheel effects,
// which the core starts at its init and nothing stops.
inline std::vector<SimEffectMgr::Shown> EffectsBesidesTheWheel(const SimEffectMgr& effectMgr)
{
    std::vector<SimEffectMgr::Shown> effects;
    for (const SimEffectMgr::Shown& effect : effectMgr.OnScreen())
        if (effect.strFile != "TX60_31140.eff" && effect.strFile != "TX60_31141.eff")
            effects.push_back(effect);
    return effects;
}
