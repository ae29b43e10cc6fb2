#pragma once

// The host's millisecond clock, reached through its second face.
class IClock
{
public:
    // The current time in milliseconds.
    virtual int GetTimeMs() = 0;
};
