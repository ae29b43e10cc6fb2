/*
 * Keeps every created effect and its playing face at the same index in two lists, so a pointer's
 * index links it to its file and face. Plays get rising handles and are kept as Shown entries,
 * which moves and removals look up by handle. A scenario's per-file length or finished answers are
 * given to effects on creation and again to those already made when they change. Releasing an
 * effect marks it and notes its handles still on the screen.
 */
#include "hostsim/SimEffects.h"

#include <algorithm>
#include "hostsim/DrawCall.h"

void SimEffect::Release()
{
    // The mark is set whatever the recorder does. Only the scan of the screen depends on it, and
    // an effect with no maker has nothing to scan.
    bReleased = true;
    RecordOnHost([&] {
        if (pMadeBy == nullptr)
            return;
        for (const SimEffectMgr::Shown& instance : pMadeBy->OnScreen())
            if (instance.pEffect == this)
                releasedWhilePlaying.push_back(instance.nHandle);
    });
}

IEffect* SimEffectMgr::CreateEffect(const char* szFile, int, int, int, float, int)
{
    // A missing file, or creation switched off, gives null before anything is kept. A null file
    // name is never in missing.
    if (!bCanCreate || (szFile != nullptr && missing.count(szFile) != 0))
        return nullptr;
    const char* szMadeFrom = szFile ? szFile : "";
    m_recorder.Record([&] { created.push_back(szMadeFrom); });
    // The face must be added with the effect so the two lists stay at the same index, which
    // GetEffectFunc relies on.
    funcs.emplace_back();
    // A deque keeps its elements in place, so the address stays the effect's.
    SimEffect& effect = effects.emplace_back();
    effect.strFile = szMadeFrom;
    effect.pMadeBy = this;
    // Answers set before creation apply at once: SetFileLength("a", 500) and then
    // CreateEffect("a") gives a length of 500.
    auto it = m_fileAnswers.find(effect.strFile);
    if (it != m_fileAnswers.end())
        Answer(effect, it->second);
    return &effect;
}

void SimEffectMgr::Answer(SimEffect& effect, const FileAnswers& answers)
{
    // An unset answer leaves the effect's own value, by default 1000 ms and not finished.
    if (answers.nLengthMs)
        effect.nLengthMs = *answers.nLengthMs;
    if (answers.bFinished)
        effect.bFinished = *answers.bFinished;
}

void SimEffectMgr::AnswerMadeFrom(const std::string& strFile)
{
    const FileAnswers& answers = m_fileAnswers[strFile];
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i].strFile == strFile)
            Answer(effects[i], answers);
}

void SimEffectMgr::SetFileLength(const std::string& strFile, int nLengthMs)
{
    m_fileAnswers[strFile].nLengthMs = nLengthMs;
    AnswerMadeFrom(strFile);
}

void SimEffectMgr::SetFileFinished(const std::string& strFile, bool bFinished)
{
    m_fileAnswers[strFile].bFinished = bFinished;
    AnswerMadeFrom(strFile);
}

std::string SimEffectMgr::FileOf(const IEffect* pEffect) const
{
    const int nIndex = IndexOf(pEffect);
    return nIndex < 0 ? std::string() : effects[static_cast<size_t>(nIndex)].strFile;
}

// From the newest: the effects a module works with are its recent ones, and
// a long fuzzing run makes many.
int SimEffectMgr::IndexOf(const IEffect* pEffect) const
{
    // A pointer that this manager did not make gives -1.
    for (size_t i = effects.size(); i-- > 0;)
        if (&effects[i] == pEffect)
            return static_cast<int>(i);
    return -1;
}

int SimEffectMgr::PlayEffect(IEffect* pEffect, int nX, int nY, int nFlag)
{
    // The draw is shown before any check, so plays of unknown or unplayable effects appear too.
    m_recorder.ShowDraw(
        [&] { return DrawCall("PlayEffect").Path(pEffect ? FileOf(pEffect) : "null").At(nX, nY).Number(nFlag); });
    const int nIndex = IndexOf(pEffect);
    if (nIndex < 0) {
        m_recorder.Record([&] { ++nPlaysOfNothing; });
        return -1;
    }
    // An unplayable file uses no handle.
    if (unplayable.count(effects[static_cast<size_t>(nIndex)].strFile) != 0)
        return -1;
    // The handle rises even when the play is not kept, and kept plays are appended in rising
    // handle order, which keeps shown sorted for Find.
    const int nHandle = ++m_nLastHandle;
    m_recorder.Record([&] {
        Shown effect;
        effect.strFile = effects[static_cast<size_t>(nIndex)].strFile;
        effect.pEffect = pEffect;
        effect.nHandle = nHandle;
        effect.nX = nX;
        effect.nY = nY;
        shown.push_back(effect);
        m_recorder.Line("effect play " + effect.strFile + " as " + std::to_string(nHandle));
    });
    return nHandle;
}

// Effects played while the recorder was quiet are not kept, so the handles
// kept have gaps.
SimEffectMgr::Shown* SimEffectMgr::Find(int nHandle)
{
    // The binary search depends on shown being ordered by handle.
    auto it = std::lower_bound(shown.begin(), shown.end(), nHandle,
                               [](const Shown& effect, int nWanted) { return effect.nHandle < nWanted; });
    return it != shown.end() && it->nHandle == nHandle ? &*it : nullptr;
}

const SimEffectMgr::Shown* SimEffectMgr::ShownAs(int nHandle) const
{
    return const_cast<SimEffectMgr*>(this)->Find(nHandle);
}

void SimEffectMgr::MoveEffect(int nHandle, int nX, int nY)
{
    m_recorder.ShowDraw([&] { return DrawCall("MoveEffect").Number(nHandle).At(nX, nY); });
    m_recorder.Record([&] {
        // Only handles outside 1 to the last one given are counted. A handle given while nothing
        // was kept is in range but not found, so it is neither counted nor moved.
        if (nHandle < 1 || nHandle > m_nLastHandle)
            movesOfNothing.push_back(nHandle);
        if (Shown* pEffect = Find(nHandle)) {
            pEffect->nX = nX;
            pEffect->nY = nY;
        }
    });
}

void SimEffectMgr::RemoveEffect(int nHandle)
{
    m_recorder.Record([&] {
        Shown* pEffect = Find(nHandle);
        // A second removal, or a handle that was not kept, writes no transcript line.
        if (pEffect == nullptr || pEffect->bRemoved)
            return;
        pEffect->bRemoved = true;
        m_recorder.Line("effect remove " + std::to_string(nHandle));
    });
}

IEffectFunc* SimEffectMgr::GetEffectFunc(IEffect* pEffect)
{
    const int nIndex = IndexOf(pEffect);
    // An unknown pointer, or an effect whose file is faceless, has no playing face.
    if (nIndex < 0 || faceless.count(effects[static_cast<size_t>(nIndex)].strFile) != 0)
        return nullptr;
    return &funcs[static_cast<size_t>(nIndex)];
}

std::vector<SimEffectMgr::Shown> SimEffectMgr::OnScreen() const
{
    // Returns copies, so changing them changes nothing kept.
    std::vector<Shown> live;
    for (const Shown& effect : shown)
        if (!effect.bRemoved)
            live.push_back(effect);
    return live;
}
