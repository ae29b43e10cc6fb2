#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "IAvatar.h"

// The frames of an action with settable frame times; resets are counted.
class SimActionFrames : public IActionFrames
{
public:
    std::vector<int> times;
    int nResets = 0;

    void Reset() override { ++nResets; }
    int GetCount() override { return static_cast<int>(times.size()); }
    int GetFrameTime(int nIndex) override;
};

// A figure: every call is recorded as text, e.g. "SetPosition(200, 320)".
class SimAvatar : public IAvatar
{
public:
    explicit SimAvatar(int nId) : m_nId(nId) {}

    void ResetLook() override;
    void SetState(int nState) override;
    void SetLook(int nLook1, int nLook2) override;
    void AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg) override;
    void SetShowFlags(int a, int b, int c) override;
    void SetDirection(float fDegrees) override;
    void SetPosition(int nX, int nY) override;
    bool HasAction(int nAction) override;
    int GetIdleAction() override { return nIdleAction; }
    IActionFrames* GetActionFrames(int nAction, int nVariant) override;
    void DrawFrame(int a, int b, int nAction, int nFrame, float fDegrees) override;
    int GetId() override { return m_nId; }
    void Tick(uint32_t uElapsedMs) override;

    // Settable answers: actions the figure has, its idle action, the frames by action.
    std::vector<int> actions;
    int nIdleAction = 0;
    std::map<int, SimActionFrames> frames;
    std::vector<std::string> calls;
    // The calls whose text starts with the prefix.
    std::vector<std::string> CallsOf(const std::string& strPrefix) const;

private:
    int m_nId;
};

// The figures the module manager made: created, found by id, destroyed.
class SimFigures
{
public:
    IAvatar* Create(const char* szClassName);
    void Destroy(int nId);
    IAvatar* Find(int nId);
    SimAvatar* Figure(int nId);

    // CreateObject answers null while set.
    bool bCreateFails = false;
    // Every class name asked for and every destroyed id, in order.
    std::vector<std::string> createdClasses;
    std::vector<int> destroyed;
    size_t LiveCount() const { return m_live.size(); }

private:
    std::map<int, std::unique_ptr<SimAvatar>> m_live;
    int m_nNextId = 1;
};
