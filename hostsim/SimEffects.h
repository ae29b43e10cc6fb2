#pragma once
#include <deque>
#include <string>
#include <vector>
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The effect manager ("EffectMgr"): an effect is the file it was made from.
class SimEffectMgr : public TSimSecondFace<IEffectMgr>
{
public:
    SimEffectMgr() : TSimSecondFace<IEffectMgr>("EffectMgr") {}
    IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float fDelay, int nScale) override;

    // The file of an effect this manager made; empty for any other pointer.
    std::string FileOf(const IEffect* pEffect) const;

    bool bCanCreate = true;
    std::deque<std::string> created;  // files, in creation order
};

// The effect binder ("EffectSystem.EffectBinder"): every effect played on a
// scene object is recorded; a transcript line "effect <file> on <scene object>".
class SimEffectBinder : public TSimSecondFace<IEffectBinder>
{
public:
    struct Play
    {
        std::string strFile;
        int nSceneObjectId;
        int nMode;
    };

    SimEffectBinder(Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimSecondFace<IEffectBinder>("EffectSystem.EffectBinder"), m_recorder(recorder), m_effectMgr(effectMgr)
    {
    }
    int PlayOnSceneObject(IEffect* pEffect, int nSceneObjectId, int nMode, int a, int b, int c) override;

    std::vector<Play> plays;

private:
    Recorder& m_recorder;
    const SimEffectMgr& m_effectMgr;
};
