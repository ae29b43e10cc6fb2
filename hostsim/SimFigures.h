#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "IAvatar.h"
#include "hostsim/Recorder.h"

// The frames of an action with settable frame times; resets are counted.
class SimActionFrames : public IActionFrames
{
public:
    std::vector<int> times;
    int nResets = 0;

    void Reset() override
    {
        RecordOnHost([&] { ++nResets; });
    }
    int GetCount() override { return static_cast<int>(times.size()); }
    int GetFrameTime(int nIndex) override;
};

// A host figure: what was asked of it, in order, while the recorder keeps.
// Every call is kept as text, e.g. "SetPosition(200, 320)"; models,
// positions and frames also as values. The calls that decide what it shows,
// all but Tick, are also shown as draws.
class SimFigure final : public IAvatar
{
public:
    // The five values of a DrawFrame, whose meaning is the host's.
    struct Frame
    {
        int a, b, c, d;
        float e;
    };

    SimFigure(int nId, std::string strClass, Recorder& recorder)
        : nId(nId), strClass(std::move(strClass)), m_recorder(recorder)
    {
    }
    int GetId() override { return nId; }
    void SetModel(int nModelId) override;
    void SetPosition(int nX, int nY) override;
    void DrawFrame(int a, int b, int c, int d, float e) override;
    void ResetLook() override;
    void SetState(int nState) override;
    void SetLook(int nLook1, int nLook2) override;
    void AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg) override;
    void SetShowFlags(int a, int b, int c) override;
    void SetDirection(float fDegrees) override;
    bool HasAction(int nAction) override;
    int GetIdleAction() override { return nIdleAction; }
    IActionFrames* GetActionFrames(int nAction, int nVariant) override;
    void Tick(uint32_t uElapsedMs) override;

    // The calls whose text starts with the prefix.
    std::vector<std::string> CallsOf(const std::string& strPrefix) const;

    int nId;
    std::string strClass;
    std::vector<int> models;
    std::vector<std::pair<int, int>> positions;
    std::vector<Frame> frames;
    std::vector<std::string> calls;
    // Settable answers: actions the figure has, its idle action, the frames by action.
    std::vector<int> actions;
    int nIdleAction = 0;
    std::map<int, SimActionFrames> actionFrames;

private:
    // Keeps the call's text, formatted only then.
    void KeepCall(const char* szFormat, ...);
    // KeepCall, and shows the call as a draw of the figure with the values.
    template <class... Values>
    void KeepAndShow(const char* szCall, const char* szFormat, Values... values);

    Recorder& m_recorder;
};

// The figures made on the module manager, by id; ids start at 1 and are never reused.
class SimFigures
{
public:
    // What every figure of one class answers: the actions it has, its idle
    // action and the frame times by action.
    struct ClassAnswers
    {
        std::vector<int> actions;
        int nIdleAction = 0;
        std::map<int, std::vector<int>> frameTimes;
    };

    explicit SimFigures(Recorder& recorder) : m_recorder(recorder) {}
    // A new figure, or null while making them is switched off.
    SimFigure* Create(const char* szClassName);
    void Destroy(int nId);
    SimFigure* Find(int nId);
    // The live figures, oldest first.
    std::vector<SimFigure*> Live() const;
    // The answers of the class's figures, to change; AnswerClass then gives
    // them to the live figures of the class, as Create does to new ones.
    ClassAnswers& AnswersOf(const std::string& strClass) { return m_classAnswers[strClass]; }
    void AnswerClass(const std::string& strClass);

    bool bCanCreate = true;
    // While the recorder keeps: every CreateObject class name and every
    // DestroyObject id, in order.
    std::vector<std::string> createdClasses;
    std::vector<int> destroyed;

private:
    static void Answer(SimFigure& figure, const ClassAnswers& answers);

    Recorder& m_recorder;
    int m_nNextId = 1;
    std::map<int, std::unique_ptr<SimFigure>> m_figures;
    std::map<std::string, ClassAnswers> m_classAnswers;
};
