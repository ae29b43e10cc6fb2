#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// An effect object: the file it was made from, a settable length and end.
class SimEffect : public IEffect
{
public:
    explicit SimEffect(std::string strFile) : strFile(std::move(strFile)) {}
    void Release() override { bReleased = true; }
    int GetLength() override { return nLengthMs; }
    bool IsFinished() override { return bFinished; }

    std::string strFile;
    int nLengthMs = 1000;
    bool bFinished = false;
    bool bReleased = false;
};

// The effect manager ("EffectMgr"): an effect is the file it was made from.
class SimEffectMgr : public TSimSecondFace<IEffectMgr>
{
public:
    struct ScreenEffect
    {
        std::string strFile;
        int nX = 0;
        int nY = 0;
    };

    SimEffectMgr() : TSimSecondFace<IEffectMgr>("EffectMgr") {}
    IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float fDelay, int nScale) override;
    int PlayEffect(IEffect* pEffect, int a, int b, int c) override;
    void MoveEffect(int nHandle, int nX, int nY) override;
    void RemoveEffect(int nHandle) override;

    // The file of an effect this manager made; empty for any other pointer.
    std::string FileOf(const IEffect* pEffect) const;

    bool bCanCreate = true;
    std::deque<std::string> created;  // files, in creation order
    std::deque<SimEffect> effects;    // the objects, in creation order (kept in place)
    std::map<int, ScreenEffect> playing;  // effects on the screen by play handle

private:
    int m_nNextHandle = 501;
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
