#pragma once

// The map module's information record.
struct stMapInfo
{
    int nHeader;
    int nWidth;
    int nHeight;
};

// The map module ("GameMap"), reached through its second face.
class IGameMap
{
public:
    // The current map's information, or null.
    virtual const stMapInfo* GetMapInfo() = 0;
};
