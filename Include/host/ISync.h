#pragma once

// The host's server clock ("Sync"), reached through its second face.
class ISync
{
public:
    // Whole seconds since 1970-01-01 00:00 UTC and microseconds.
    virtual void GetServerTime(int* pnSeconds, int* pnMicroseconds) = 0;
};
