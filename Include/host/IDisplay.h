#pragma once
#include <cstdint>
#include "IModule.h"

// The host's 2-D display ("Display"); images are made for it by the image library.
class IDisplay : public IModule
{
public:
    // Draw a text into a box with a font size, a value whose meaning is the host's
    // (the modules pass 0), a colour (0xAARRGGBB) and an alignment (the modules
    // pass 0, 1, 4 or 5; what each does is the host's).
    virtual void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int nSize, int nValue, uint32_t uColor, int nAlign) = 0;
    // Fill the box (x, y, w, h) with a colour 0xAARRGGBB.
    virtual void FillRect(int nX, int nY, int nWidth, int nHeight, uint32_t uColor) = 0;
    // The screen's width in pixels.
    virtual uint16_t GetScreenWidth() = 0;
    // The screen's height in pixels.
    virtual uint16_t GetScreenHeight() = 0;
    // Draw a line from (x1, y1) to (x2, y2) in a colour 0xAARRGGBB.
    virtual void DrawLine(int nX1, int nY1, int nX2, int nY2, uint32_t uColor) = 0;
    // Later draws show only inside the box until EndMask.
    virtual void BeginMask(int nX, int nY, int nWidth, int nHeight) = 0;
    // Show everything drawn again.
    virtual void EndMask() = 0;
    // The point, from a drawn file's top-left corner, that rotated file draws turn about.
    virtual void SetRotationCenter(float fX, float fY) = 0;
    // Turn the following image-file draws by the angle in degrees (0: upright).
    virtual void SetRotation(float fDegrees) = 0;
    // Draw the image file at the path at (x, y) with a colour 0xAARRGGBB; the
    // two values around the colour are the host's (the modules pass 0 and 0).
    virtual void DrawImageFile(const char* szPath, int nX, int nY, int nValueA, uint32_t uColor, int nValueB) = 0;
    // An operation whose meaning is the host's; the lottery countdown calls it with 1 before its text.
    virtual void Operation71(int nValue) = 0;
    // An operation whose meaning is the host's; the evaluation's prize icon asks
    // it of its path, and is centred in its cell only when it answers false.
    virtual bool Operation91(const char* szPath) = 0;
};
