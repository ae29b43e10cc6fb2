#pragma once
#include <cstdint>

// The frames of one action of a figure.
class IActionFrames
{
public:
    // Rewind to the first frame.
    virtual void Reset() = 0;
    virtual int GetCount() = 0;
    // Milliseconds the frame is shown.
    virtual int GetFrameTime(int nIndex) = 0;
};

// A host figure made by IModuleManager::CreateObject: a character dressed
// from an appearance record and drawn into a window.
class IAvatar
{
public:
    virtual void ResetLook() = 0;
    virtual void SetState(int nState) = 0;
    virtual void SetLook(int nLook1, int nLook2) = 0;
    virtual void AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg) = 0;
    virtual void SetShowFlags(int a, int b, int c) = 0;
    virtual void SetDirection(float fDegrees) = 0;
    virtual void SetPosition(int nX, int nY) = 0;
    virtual bool HasAction(int nAction) = 0;
    virtual int GetIdleAction() = 0;
    // The frames of an action, or null.
    virtual IActionFrames* GetActionFrames(int nAction, int nVariant) = 0;
    virtual void DrawFrame(int a, int b, int nAction, int nFrame, float fDegrees) = 0;
    // The figure's id, accepted by IKernel::GetAvatar and IModuleManager::DestroyObject.
    virtual int GetId() = 0;
    // Advances the figure's own animation clock.
    virtual void Tick(uint32_t uElapsedMs) = 0;
};
