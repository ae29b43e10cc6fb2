#pragma once

// The input module ("InputMgr"), reached through its second face.
class IInputMgr
{
public:
    // The cursor position in the game window.
    virtual void GetCursorPos(int* pnX, int* pnY) = 0;
};
