#pragma once
#include <cstdint>
#include "IModule.h"

// The host's 2-D display ("Display"); images are made for it by the image library.
class IDisplay : public IModule
{
public:
    // Draw a text into a box with a font size, a style, a colour (0xAARRGGBB) and an alignment.
    virtual void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int nSize, int nStyle, uint32_t uColor, int nAlign) = 0;
};
