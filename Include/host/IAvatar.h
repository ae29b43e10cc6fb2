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

// A host figure made by IModuleManager::CreateObject and found again by its
// id through IKernel::GetAvatar: a picture of a model, or a character dressed
// from an appearance record.
class IAvatar
{
public:
    // The figure's id, the handle it is found by and destroyed with.
    virtual int GetId() = 0;
    // Show the model of that id.
    virtual void SetModel(int nModelId) = 0;
    // Place the figure at a screen position.
    virtual void SetPosition(int nX, int nY) = 0;
    // Draw one frame, with five values whose meaning is the host's but where
    // named: a picture passes 0, 0, -1, -1 and 0.0; a character 0, -1, its
    // action, the action's frame index and 90.0.
    virtual void DrawFrame(int a, int b, int c, int d, float e) = 0;
    virtual void ResetLook() = 0;
    virtual void SetState(int nState) = 0;
    virtual void SetLook(int nLook1, int nLook2) = 0;
    virtual void AddEquip(int nModel, int nLook2, int nLook1, int nEquipArg) = 0;
    virtual void SetShowFlags(int a, int b, int c) = 0;
    virtual void SetDirection(float fDegrees) = 0;
    virtual bool HasAction(int nAction) = 0;
    virtual int GetIdleAction() = 0;
    // The frames of an action, or null.
    virtual IActionFrames* GetActionFrames(int nAction, int nVariant) = 0;
    // Advances the figure's own animation clock.
    virtual void Tick(uint32_t uElapsedMs) = 0;
};
