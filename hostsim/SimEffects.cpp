#include "hostsim/SimEffects.h"

#include "hostsim/DrawCall.h"

IEffect* SimEffectMgr::CreateEffect(const char* szFile, int, int, int, float, int)
{
    if (!bCanCreate || (szFile != nullptr && missing.count(szFile) != 0))
        return nullptr;
    created.push_back(szFile ? szFile : "");
    funcs.emplace_back();
    // A deque keeps its elements in place, so the address stays the effect's.
    SimEffect& effect = effects.emplace_back();
    auto it = m_fileAnswers.find(created.back());
    if (it != m_fileAnswers.end())
        Answer(effect, it->second);
    return &effect;
}

void SimEffectMgr::Answer(SimEffect& effect, const FileAnswers& answers)
{
    if (answers.nLengthMs)
        effect.nLengthMs = *answers.nLengthMs;
    if (answers.bFinished)
        effect.bFinished = *answers.bFinished;
}

void SimEffectMgr::AnswerMadeFrom(const std::string& strFile)
{
    const FileAnswers& answers = m_fileAnswers[strFile];
    for (size_t i = 0; i < effects.size(); ++i)
        if (created[i] == strFile)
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
    return nIndex < 0 ? std::string() : created[static_cast<size_t>(nIndex)];
}

// From the newest: the effects a module works with are its recent ones, and
// a long fuzzing run makes many.
int SimEffectMgr::IndexOf(const IEffect* pEffect) const
{
    for (size_t i = effects.size(); i-- > 0;)
        if (&effects[i] == pEffect)
            return static_cast<int>(i);
    return -1;
}

int SimEffectMgr::PlayEffect(IEffect* pEffect, int nX, int nY, int c)
{
    m_recorder.ShowDraw(
        [&] { return DrawCall("PlayEffect").Path(pEffect ? FileOf(pEffect) : "null").At(nX, nY).Number(c); });
    const int nIndex = IndexOf(pEffect);
    if (nIndex < 0 || unplayable.count(created[static_cast<size_t>(nIndex)]) != 0)
        return -1;
    Shown effect;
    effect.strFile = FileOf(pEffect);
    effect.nHandle = static_cast<int>(shown.size()) + 1;
    effect.nX = nX;
    effect.nY = nY;
    shown.push_back(effect);
    if (m_recorder.Keeps())
        m_recorder.Line("effect play " + effect.strFile + " as " + std::to_string(effect.nHandle));
    return effect.nHandle;
}

SimEffectMgr::Shown* SimEffectMgr::Find(int nHandle)
{
    if (nHandle < 1 || static_cast<size_t>(nHandle) > shown.size())
        return nullptr;
    return &shown[static_cast<size_t>(nHandle) - 1];
}

const SimEffectMgr::Shown* SimEffectMgr::ShownAs(int nHandle) const
{
    return const_cast<SimEffectMgr*>(this)->Find(nHandle);
}

void SimEffectMgr::MoveEffect(int nHandle, int nX, int nY)
{
    m_recorder.ShowDraw([&] { return DrawCall("MoveEffect").Number(nHandle).At(nX, nY); });
    if (Shown* pEffect = Find(nHandle)) {
        pEffect->nX = nX;
        pEffect->nY = nY;
    }
}

void SimEffectMgr::RemoveEffect(int nHandle)
{
    Shown* pEffect = Find(nHandle);
    if (pEffect == nullptr || pEffect->bRemoved)
        return;
    pEffect->bRemoved = true;
    if (m_recorder.Keeps())
        m_recorder.Line("effect remove " + std::to_string(nHandle));
}

IEffectFunc* SimEffectMgr::GetEffectFunc(IEffect* pEffect)
{
    const int nIndex = IndexOf(pEffect);
    if (nIndex < 0 || faceless.count(created[static_cast<size_t>(nIndex)]) != 0)
        return nullptr;
    return &funcs[static_cast<size_t>(nIndex)];
}

std::vector<SimEffectMgr::Shown> SimEffectMgr::OnScreen() const
{
    std::vector<Shown> live;
    for (const Shown& effect : shown)
        if (!effect.bRemoved)
            live.push_back(effect);
    return live;
}
