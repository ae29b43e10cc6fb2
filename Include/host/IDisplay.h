#pragma once
#include <cstdint>
#include "IModule.h"

// The host's 2-D display ("Display"); images are made for it by the image library.
class IDisplay : public IModule
{
public:
    // Draw a text into a box with a font size, a style, a colour (0xAARRGGBB) and an alignment.
    virtual void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int nSize, int nStyle, uint32_t uColor, int nAlign) = 0;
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
    // Draw frame nFrame of the image file at the path with its top-left corner at (x, y), tinted with a colour 0xAARRGGBB.
    virtual void DrawImageFile(const char* szPath, int nX, int nY, int nFrame, uint32_t uColor, int nFlags) = 0;
    // An operation whose meaning is the host's; the lottery countdown calls it with 1 before its text.
    virtual void Operation71(int nValue) = 0;
    // True when the display keeps the image file at its own size: an icon that fills its cell.
    virtual bool IsFullSizeImage(const char* szPath) = 0;
};
