/*
 * Plays and removes effects through the host effect manager; a play handle of -1 means there is no
 * effect.
 */
#include "GameLogic/Orvanet/ScreenEffect.h"

#include "IEffectMgr.h"

int PlayScreenEffect(IEffectMgr& effects, const char* szFile, int nLoop, int nLast)
{
    IEffect* pEffect = effects.CreateEffect(szFile, 0, nLoop, 0, 0.0f, nLast);
    if (pEffect == nullptr)
        return -1;
    if (IEffectFunc* pFunc = effects.GetEffectFunc(pEffect))
        pFunc->Start();
    return effects.PlayEffect(pEffect, 0, 0, 1);
}

void RemoveScreenEffect(IEffectMgr* pEffects, int& nHandle)
{
    if (pEffects != nullptr && nHandle != -1)
        pEffects->RemoveEffect(nHandle);
    // The handle is reset even when there is no manager, so it never keeps pointing at a removed
    // effect.
    nHandle = -1;
}
