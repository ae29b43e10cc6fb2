#pragma once
#include <cstdint>

// The display device ("Device"), reached through its second face.
class IDevice
{
public:
    // The game window's handle.
    virtual void* GetWindowHandle() = 0;
    // The device clock in milliseconds.
    virtual uint32_t GetTickMs() = 0;
};
