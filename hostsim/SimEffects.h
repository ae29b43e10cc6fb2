#pragma once
#include <deque>
#include <string>
#include <vector>
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "IFigureEffectMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// An effect object: a settable length and end; the module releases it.
class SimEffect : public IEffect
{
public:
    void Release() override { bReleased = true; }
    int GetLength() override { return nLengthMs; }
    bool IsFinished() override { return bFinished; }

    int nLengthMs = 1000;
    bool bFinished = false;
    bool bReleased = false;
};

// The playing face of an effect: whether it was started.
class SimEffectFunc : public IEffectFunc
{
public:
    void Start() override { ++nStarts; }

    int nStarts = 0;
};

// The effect manager ("EffectMgr"): an effect is the file it was made from.
// Shown effects get handles from 1 on; a transcript line "effect play <file>
// as <handle>" and "effect remove <handle>" for each change on the screen.
class SimEffectMgr : public TSimSecondFace<IEffectMgr>
{
public:
    // An effect on the screen.
    struct Shown
    {
        std::string strFile;
        int nHandle = -1;
        int nX = 0;
        int nY = 0;
        bool bRemoved = false;
    };

    explicit SimEffectMgr(Recorder& recorder) : TSimSecondFace<IEffectMgr>("EffectMgr"), m_recorder(recorder) {}
    IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float fDelay, int nScale) override;
    int PlayEffect(IEffect* pEffect, int a, int b, int c) override;
    void MoveEffect(int nHandle, int nX, int nY) override;
    void RemoveEffect(int nHandle) override;
    IEffectFunc* GetEffectFunc(IEffect* pEffect) override;

    // The file of an effect this manager made; empty for any other pointer.
    std::string FileOf(const IEffect* pEffect) const;
    // The effect shown under a handle, or null.
    const Shown* ShownAs(int nHandle) const;
    // The effects still on the screen.
    std::vector<Shown> OnScreen() const;

    bool bCanCreate = true;
    std::deque<std::string> created;  // files, in creation order
    std::deque<SimEffectFunc> funcs;  // the playing face of each created effect
    std::deque<SimEffect> effects;    // the effect objects, in creation order (kept in place)
    std::vector<Shown> shown;         // every effect shown, in order

private:
    int IndexOf(const IEffect* pEffect) const;
    Shown* Find(int nHandle);

    Recorder& m_recorder;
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

// The figure-effect module of the "EffectSystem" group: every effect played on
// a figure is recorded; a transcript line "effect <file> on figure <handle>".
class SimFigureEffectMgr : public TSimSecondFace<IFigureEffectMgr>
{
public:
    struct Play
    {
        std::string strFile;
        int nFigureHandle;
        int nMode;
    };

    SimFigureEffectMgr(Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimSecondFace<IFigureEffectMgr>("FigureEffect"), m_recorder(recorder), m_effectMgr(effectMgr)
    {
    }
    int PlayOnFigure(IEffect* pEffect, int nFigureHandle, int nMode, int a, int b, int c) override;

    std::vector<Play> plays;

private:
    Recorder& m_recorder;
    const SimEffectMgr& m_effectMgr;
};
