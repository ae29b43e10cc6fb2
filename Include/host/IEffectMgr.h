#pragma once

class IImage;

// An effect object made by the effect manager.
class IEffect
{
public:
    // Free the effect object.
    virtual void Release() = 0;
    // The effect's length in milliseconds.
    virtual int GetLength() = 0;
    // True once the effect has played to its end.
    virtual bool IsFinished() = 0;
    // Start building an empty effect's layers.
    virtual void Begin() = 0;
    // Add a layer showing the image centred on a screen point, scaled; its layer handle.
    virtual int AddImageLayer(int nKind, int nX, int nY, float fScaleX, float fScaleY, IImage* pImage) = 0;
    // Move a layer's centre to a screen point.
    virtual void SetLayerPos(int nLayer, int nX, int nY) = 0;
};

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
    // An effect from an effect file, or null; the values but the loop value
    // are the host's (the modules pass 0, 0, 0.0 and 80 or 100).
    virtual IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float c, int d) = 0;
    // Play the effect on the screen at (x, y) with a flag whose meaning is the
    // host's (the modules pass 0 or 1); its play handle, -1 when none.
    virtual int PlayEffect(IEffect* pEffect, int nX, int nY, int nFlag) = 0;
    // Move a playing effect to a screen point.
    virtual void MoveEffect(int nHandle, int nX, int nY) = 0;
    // Stop and drop a playing effect.
    virtual void RemoveEffect(int nHandle) = 0;
    // The effect's playing face, or null when it has none.
    virtual IEffectFunc* GetEffectFunc(IEffect* pEffect) = 0;
    // The host's own default screen effect, or null.
    virtual IEffect* NewDefaultEffect() = 0;
    // An effect without layers, to be given image layers; or null.
    virtual IEffect* CreateEmptyEffect() = 0;
};
