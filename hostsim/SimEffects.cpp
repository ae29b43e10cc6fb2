#include "hostsim/SimEffects.h"

IEffect* SimEffectMgr::CreateEffect(const char* szFile, int, int, int, float, int)
{
    if (!bCanCreate)
        return nullptr;
    created.push_back(szFile ? szFile : "");
    // A deque keeps its elements in place, so the address stays the effect's.
    effects.emplace_back(created.back());
    return &effects.back();
}

int SimEffectMgr::PlayEffect(IEffect* pEffect, int, int, int)
{
    if (pEffect == nullptr)
        return -1;
    const int nHandle = m_nNextHandle++;
    playing[nHandle] = {FileOf(pEffect), 0, 0};
    return nHandle;
}

void SimEffectMgr::MoveEffect(int nHandle, int nX, int nY)
{
    auto it = playing.find(nHandle);
    if (it == playing.end())
        return;
    it->second.nX = nX;
    it->second.nY = nY;
}

void SimEffectMgr::RemoveEffect(int nHandle)
{
    playing.erase(nHandle);
}

std::string SimEffectMgr::FileOf(const IEffect* pEffect) const
{
    for (const SimEffect& effect : effects)
        if (&effect == pEffect)
            return effect.strFile;
    return std::string();
}

int SimEffectBinder::PlayOnSceneObject(IEffect* pEffect, int nSceneObjectId, int nMode, int, int, int)
{
    const std::string strFile = m_effectMgr.FileOf(pEffect);
    plays.push_back({strFile, nSceneObjectId, nMode});
    m_recorder.Line("effect " + strFile + " on " + std::to_string(nSceneObjectId));
    return static_cast<int>(plays.size());
}
