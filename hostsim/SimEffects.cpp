#include "hostsim/SimEffects.h"

IEffect* SimEffectMgr::CreateEffect(const char* szFile, int, int, int, float, int)
{
    if (!bCanCreate)
        return nullptr;
    created.push_back(szFile ? szFile : "");
    // A deque keeps its elements in place, so the address stays the effect's.
    return reinterpret_cast<IEffect*>(&created.back());
}

std::string SimEffectMgr::FileOf(const IEffect* pEffect) const
{
    for (const std::string& strFile : created)
        if (reinterpret_cast<const IEffect*>(&strFile) == pEffect)
            return strFile;
    return std::string();
}

int SimEffectBinder::PlayOnSceneObject(IEffect* pEffect, int nSceneObjectId, int nMode, int, int, int)
{
    const std::string strFile = m_effectMgr.FileOf(pEffect);
    plays.push_back({strFile, nSceneObjectId, nMode});
    m_recorder.Line("effect " + strFile + " on " + std::to_string(nSceneObjectId));
    return static_cast<int>(plays.size());
}
