#pragma once

// A host figure made by IModuleManager::CreateObject and found again by its
// id through IKernel::GetAvatar.
class IAvatar
{
public:
    // The figure's id, the handle it is found by.
    virtual int GetId() = 0;
    // Show the model of that id.
    virtual void SetModel(int nModelId) = 0;
    // Place the figure at a screen position.
    virtual void SetPosition(int nX, int nY) = 0;
    // Draw one frame: a source box (0, 0, -1, -1 is the whole model) and a rotation.
    virtual void DrawFrame(int nLeft, int nTop, int nRight, int nBottom, float fAngle) = 0;
};
