#pragma once

class IEffect;

// Binds effects to scene objects, reached through its second face.
class IEffectBinder
{
public:
    // Plays the effect on a scene object; the play handle, -1 when none.
    virtual int PlayOnSceneObject(IEffect* pEffect, int nSceneObjectId, int nMode, int a, int b, int c) = 0;
};
