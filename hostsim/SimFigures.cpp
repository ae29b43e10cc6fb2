/*
 * Records what modules ask of host figures, both as text and as values, through the shared
 * Recorder. SimFigures owns each figure by id and gives it its class's settable answers (actions,
 * idle action, frame times), at Create or later through AnswerClass. Each SimFigure method keeps
 * its call inside a Record lambda and hands a DrawCall builder to ShowDraw. Pointers handed out by
 * Create, Find and Live stay valid only until Destroy erases that id.
 */
#include "hostsim/SimFigures.h"

#include <algorithm>
#include <cstdarg>
#include "hostsim/DrawCall.h"
#include "hostsim/SimGameUI.h"

int SimActionFrames::GetFrameTime(int nIndex)
{
    // An index outside the times answers 0; e.g. with times {40, 60}, index 1 gives 60, while 2
    // and -1 give 0.
    return nIndex >= 0 && nIndex < GetCount() ? times[static_cast<size_t>(nIndex)] : 0;
}

void SimFigure::SetModel(int nModelId)
{
    // The value and the call text are pushed in one Record lambda, so models and calls grow
    // together.
    m_recorder.Record([&] {
        models.push_back(nModelId);
        calls.push_back(Format("SetModel(%d)", nModelId));
    });
    m_recorder.ShowDraw([&] { return DrawCall("SetModel").Object("figure", nId).Number(nModelId); });
}

void SimFigure::SetPosition(int nX, int nY)
{
    m_recorder.Record([&] {
        positions.emplace_back(nX, nY);
        calls.push_back(Format("SetPosition(%d, %d)", nX, nY));
    });
    m_recorder.ShowDraw([&] { return DrawCall("SetPosition").Object("figure", nId).At(nX, nY); });
}

void SimFigure::DrawFrame(int a, int b, int c, int d, float e)
{
    m_recorder.Record([&] {
        frames.push_back({a, b, c, d, e});
        calls.push_back(Format("DrawFrame(%d, %d, %d, %d, %g)", a, b, c, d, static_cast<double>(e)));
    });
    m_recorder.ShowDraw(
        [&] { return DrawCall("DrawFrame").Object("figure", nId).Number(a).Number(b).Number(c).Number(d).Number(e); });
}

template <class... Values>
void SimFigure::KeepAndShow(const char* szCall, const char* szFormat, Values... values)
{
    // Through KeepCall's varargs a float is promoted to double, which is why SetDirection's %g
    // reads it correctly.
    KeepCall(szFormat, values...);
    // The fold adds one Number per value, in argument order, after the figure object.
    m_recorder.ShowDraw([&] {
        DrawCall call(szCall);
        call.Object("figure", nId);
        (call.Number(values), ...);
        return call;
    });
}

void SimFigure::ResetLook()
{
    KeepAndShow("ResetLook", "ResetLook()");
}

void SimFigure::SetState(int nState)
{
    KeepAndShow("SetState", "SetState(%d)", nState);
}

void SimFigure::SetLook(int nLook1, int nLook2)
{
    KeepAndShow("SetLook", "SetLook(%d, %d)", nLook1, nLook2);
}

void SimFigure::AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg)
{
    KeepAndShow("AddEquip", "AddEquip(%d, %d, %d, %d)", nModel, nLook2, nLook1, nEquipArg);
}

void SimFigure::SetShowFlags(int a, int b, int c)
{
    KeepAndShow("SetShowFlags", "SetShowFlags(%d, %d, %d)", a, b, c);
}

void SimFigure::SetDirection(float fDegrees)
{
    KeepAndShow("SetDirection", "SetDirection(%g)", fDegrees);
}

bool SimFigure::HasAction(int nAction)
{
    return std::find(actions.begin(), actions.end(), nAction) != actions.end();
}

// The variant argument is ignored; frames are found by action only. The pointer stays valid while
// the map entry and the figure live.
IActionFrames* SimFigure::GetActionFrames(int nAction, int)
{
    auto it = actionFrames.find(nAction);
    return it == actionFrames.end() ? nullptr : &it->second;
}

void SimFigure::Tick(uint32_t uElapsedMs)
{
    // Tick is kept as text only and never shown as a draw.
    KeepCall("Tick(%u)", uElapsedMs);
}

void SimFigure::KeepCall(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // args is read inside the lambda and ended right after, so the text can only be made while
    // Record runs the lambda.
    m_recorder.Record([&] { calls.push_back(FormatV(szFormat, args)); });
    va_end(args);
}

std::vector<std::string> SimFigure::CallsOf(const std::string& strPrefix) const
{
    std::vector<std::string> matching;
    // An empty prefix matches every call; "Set" matches both "SetModel(3)" and "SetPosition(1,
    // 2)".
    for (const std::string& strCall : calls)
        if (strCall.starts_with(strPrefix))
            matching.push_back(strCall);
    return matching;
}

SimFigure* SimFigures::Create(const char* szClassName)
{
    // A null class name becomes "", which is also the key its answers are looked up under.
    const std::string strClass = szClassName ? szClassName : "";
    // The name is kept before the bCanCreate check, so refused creations still show in
    // createdClasses.
    m_recorder.Record([&] { createdClasses.push_back(strClass); });
    if (!bCanCreate)
        return nullptr;
    // An id is taken only once creation is allowed, and m_nNextId only grows, so ids are never
    // reused.
    const int nId = m_nNextId++;
    auto& pFigure = m_figures[nId];
    pFigure = std::make_unique<SimFigure>(nId, strClass, m_recorder);
    auto it = m_classAnswers.find(pFigure->strClass);
    if (it != m_classAnswers.end())
        Answer(*pFigure, it->second);
    return pFigure.get();
}

void SimFigures::Answer(SimFigure& figure, const ClassAnswers& answers)
{
    // Actions and idle action are replaced outright; frame times overwrite only the listed
    // actions, leaving other frames and their reset counts as they were.
    figure.actions = answers.actions;
    figure.nIdleAction = answers.nIdleAction;
    for (const auto& [nAction, times] : answers.frameTimes)
        figure.actionFrames[nAction].times = times;
}

void SimFigures::AnswerClass(const std::string& strClass)
{
    // operator[] makes empty answers for a class never set, so its live figures lose their actions
    // and get idle action 0.
    const ClassAnswers& answers = m_classAnswers[strClass];
    for (const auto& entry : m_figures)
        if (entry.second->strClass == strClass)
            Answer(*entry.second, answers);
}

void SimFigures::Destroy(int nId)
{
    m_recorder.Record([&] { destroyed.push_back(nId); });
    // Erasing destroys the figure. An unknown id erases nothing but is still recorded.
    m_figures.erase(nId);
}

SimFigure* SimFigures::Find(int nId)
{
    auto it = m_figures.find(nId);
    return it == m_figures.end() ? nullptr : it->second.get();
}

std::vector<SimFigure*> SimFigures::Live() const
{
    std::vector<SimFigure*> out;
    // The map is ordered by id and ids only increase, so this lists the oldest first.
    for (const auto& entry : m_figures)
        out.push_back(entry.second.get());
    return out;
}
