#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "IEffectBinder.h"
#include "IEffectMgr.h"
#include "IFigureEffectMgr.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"
#include "hostsim/StableList.h"

class SimEffectMgr;

// An effect object: the file it was made from, a settable length and end, and
// the image layers a module gave it; the module releases it. Its begins and
// layer moves are counted while the recorder keeps, and so are the instances
// of it that still play when it is released.
class SimEffect final : public IEffect
{
public:
    struct Layer
    {
        int nKind;
        int nX;
        int nY;
        float fScaleX;
        float fScaleY;
        IImage* pImage;
    };

    void Release() override;
    int GetLength() override { return nLengthMs; }
    bool IsFinished() override { return bFinished; }
    void Begin() override
    {
        RecordOnHost([&] { ++nBegins; });
    }
    int AddImageLayer(int nKind, int nX, int nY, float fScaleX, float fScaleY, IImage* pImage) override
    {
        layers.push_back({nKind, nX, nY, fScaleX, fScaleY, pImage});
        return static_cast<int>(layers.size()) - 1;
    }
    void SetLayerPos(int nLayer, int nX, int nY) override
    {
        RecordOnHost([&] { ++nLayerMoves; });
        if (nLayer >= 0 && static_cast<size_t>(nLayer) < layers.size()) {
            layers[static_cast<size_t>(nLayer)].nX = nX;
            layers[static_cast<size_t>(nLayer)].nY = nY;
        }
    }

    std::string strFile;
    int nLengthMs = 1000;
    bool bFinished = false;
    bool bReleased = false;
    int nBegins = 0;
    std::vector<Layer> layers;
    int nLayerMoves = 0;  // every layer move, also of a layer it does not have
    // The handles of its instances still on the screen at a release: the
    // host would go on playing an effect given back.
    std::vector<int> releasedWhilePlaying;
    const SimEffectMgr* pMadeBy = nullptr;
};

// The playing face of an effect: how often it was started, while the recorder keeps.
class SimEffectFunc final : public IEffectFunc
{
public:
    void Start() override
    {
        RecordOnHost([&] { ++nStarts; });
    }

    int nStarts = 0;
};

// The effect manager ("EffectMgr"): an effect is the file it was made from.
// Shown effects get handles from 1 on. While the recorder keeps, the effects
// made and shown are kept, with a transcript line "effect play <file> as
// <handle>" and "effect remove <handle>" for each change on the screen.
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
        const IEffect* pEffect = nullptr;  // the object it plays
    };

    explicit SimEffectMgr(Recorder& recorder) : TSimSecondFace<IEffectMgr>("EffectMgr"), m_recorder(recorder) {}
    IEffect* CreateEffect(const char* szFile, int a, int nLoop, int b, float c, int d) override;
    int PlayEffect(IEffect* pEffect, int nX, int nY, int nFlag) override;
    void MoveEffect(int nHandle, int nX, int nY) override;
    void RemoveEffect(int nHandle) override;
    IEffectFunc* GetEffectFunc(IEffect* pEffect) override;
    // Made like a file effect, under the names "<default>" and "<empty>".
    IEffect* NewDefaultEffect() override { return CreateEffect(kDefaultEffect, 0, 0, 0, 0.0f, 100); }
    IEffect* CreateEmptyEffect() override { return CreateEffect(kEmptyEffect, 0, 0, 0, 0.0f, 100); }

    static constexpr const char* kDefaultEffect = "<default>";
    static constexpr const char* kEmptyEffect = "<empty>";

    // The file of an effect this manager made; empty for any other pointer.
    std::string FileOf(const IEffect* pEffect) const;
    // The effect kept as shown under a handle, or null.
    const Shown* ShownAs(int nHandle) const;
    // The effects kept as shown that are still on the screen.
    std::vector<Shown> OnScreen() const;
    // Every effect of the file, made already or later, answers that length
    // or whether it has finished.
    void SetFileLength(const std::string& strFile, int nLengthMs);
    void SetFileFinished(const std::string& strFile, bool bFinished);

    bool bCanCreate = true;
    std::set<std::string> missing;    // effect files it cannot make
    std::set<std::string> unplayable;  // effect files whose effects it does not play on the screen
    std::set<std::string> faceless;    // effect files whose effects have no playing face
    std::deque<std::string> created;  // files, in creation order
    StableList<SimEffectFunc> funcs;  // the playing face of each created effect
    StableList<SimEffect> effects;    // the effect objects, in creation order (kept in place)
    std::vector<Shown> shown;         // every effect shown, in order of their handles
    int nPlaysOfNothing = 0;          // plays of no effect this manager made
    std::vector<int> movesOfNothing;  // moves of handles no play gave

private:
    // What the effects of one file answer where a scenario set it.
    struct FileAnswers
    {
        std::optional<int> nLengthMs;
        std::optional<bool> bFinished;
    };

    int IndexOf(const IEffect* pEffect) const;
    Shown* Find(int nHandle);
    static void Answer(SimEffect& effect, const FileAnswers& answers);
    // Gives the file's answers to every effect already made from it.
    void AnswerMadeFrom(const std::string& strFile);

    std::map<std::string, FileAnswers> m_fileAnswers;
    int m_nLastHandle = 0;

    Recorder& m_recorder;
};

// A host module that plays effects on targets: while the recorder keeps,
// every play is kept, with a transcript line "effect <file> on <target
// prefix><target>".
template <class Face>
class TSimEffectPlayer : public TSimSecondFace<Face>
{
public:
    struct Play
    {
        std::string strFile;
        int nTarget;
        int nMode;
    };

    StableList<Play> plays;

protected:
    TSimEffectPlayer(const char* szName, const char* szTargetPrefix, Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimSecondFace<Face>(szName), m_szTargetPrefix(szTargetPrefix), m_recorder(recorder), m_effectMgr(effectMgr)
    {
    }
    // Plays the effect; its handle, counted from 1.
    int Play(IEffect* pEffect, int nTarget, int nMode)
    {
        m_recorder.Record([&] {
            const std::string strFile = m_effectMgr.FileOf(pEffect);
            plays.push_back({strFile, nTarget, nMode});
            m_recorder.Line("effect " + strFile + " on " + m_szTargetPrefix + std::to_string(nTarget));
        });
        return ++m_nLastHandle;
    }

private:
    const char* m_szTargetPrefix;
    int m_nLastHandle = 0;
    Recorder& m_recorder;
    const SimEffectMgr& m_effectMgr;
};

// The effect binder ("EffectSystem.EffectBinder"): effects on scene objects.
class SimEffectBinder : public TSimEffectPlayer<IEffectBinder>
{
public:
    SimEffectBinder(Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimEffectPlayer<IEffectBinder>("EffectSystem.EffectBinder", "", recorder, effectMgr)
    {
    }
    int PlayOnSceneObject(IEffect* pEffect, int nSceneObjectId, int nMode, int, int, int) override
    {
        return Play(pEffect, nSceneObjectId, nMode);
    }
};

// The figure-effect module of the "EffectSystem" group: effects on figures.
class SimFigureEffectMgr : public TSimEffectPlayer<IFigureEffectMgr>
{
public:
    SimFigureEffectMgr(Recorder& recorder, const SimEffectMgr& effectMgr)
        : TSimEffectPlayer<IFigureEffectMgr>("FigureEffect", "figure ", recorder, effectMgr)
    {
    }
    int PlayOnFigure(IEffect* pEffect, int nFigureHandle, int nMode, int, int, int) override
    {
        return Play(pEffect, nFigureHandle, nMode);
    }
};
