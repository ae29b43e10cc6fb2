#pragma once

// The display device ("Device"), reached through its second face.
class IDevice
{
public:
    // The game window's handle.
    virtual void* GetWindowHandle() = 0;
};
