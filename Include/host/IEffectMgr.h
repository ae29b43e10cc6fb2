#pragma once

// An effect object made by the effect manager.
class IEffect;

// The effect manager ("EffectMgr"), reached through its second face.
class IEffectMgr
{
public:
    // An effect from an effect file, or null.
    virtual IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float fDelay, int nScale) = 0;
};
