#pragma once

class IEffect;

// The attach point query of a character's model object (its second face).
class IModelObject
{
public:
    // The attach point that the four values name.
    virtual int GetAttachPoint(int a, int b, int c, int d) = 0;
    // True once the model is loaded and shown.
    virtual bool IsReady() = 0;
};

// Attaches effects to characters, reached through its second face.
class IActorAttach
{
public:
    // Play the effect on a character at an attach point of its model.
    virtual void AttachEffect(IEffect* pEffect, int nAttachPoint) = 0;
};
