#pragma once

class IEffect;

// Plays effects on character figures, reached through its second face.
class IFigureEffectMgr
{
public:
    // Play the effect on the figure of the handle; the play handle, -1 when none.
    virtual int PlayOnFigure(IEffect* pEffect, int nFigureHandle, int nMode, int a, int b, int c) = 0;
};
