#pragma once

// An effect object made by the effect manager.
class IEffect;

// The playing face some effects have.
class IEffectFunc
{
public:
    // Start the effect's animation from its first frame.
    virtual void Start() = 0;
};

// The effect manager ("EffectMgr"), reached through its second face.
class IEffectMgr
{
public:
    // An effect from an effect file, or null.
    virtual IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float fDelay, int nScale) = 0;
    // Show an effect on the screen; its handle, or -1 when it is not shown.
    virtual int PlayEffect(IEffect* pEffect, int nX, int nY, int nLayer) = 0;
    // Move a shown effect to a screen position.
    virtual void MoveEffect(int nHandle, int nX, int nY) = 0;
    // Take a shown effect off the screen; unknown handles are ignored.
    virtual void RemoveEffect(int nHandle) = 0;
    // The effect's playing face, or null when it has none.
    virtual IEffectFunc* GetEffectFunc(IEffect* pEffect) = 0;
};
