#pragma once
#include <cstdint>

class IDisplay;

// An image made by the host's image library Lumora for a display.
class IImage
{
public:
    // The image's width in pixels.
    virtual int GetWidth() = 0;
    // The image's height in pixels.
    virtual int GetHeight() = 0;
    // Draw one frame of the image with its top-left corner at (x, y).
    virtual void Draw(int nX, int nY, int nFrame) = 0;
    // The number of frames in the image.
    virtual int GetFrameCount() = 0;
    // Switch tinted drawing's blending on or off.
    virtual void SetBlendMode(bool bOn) = 0;
    // Draw one frame tinted with a colour 0xAARRGGBB.
    virtual void DrawTinted(int nX, int nY, uint32_t uColor, int nFrame) = 0;
    // Give the image back to the library; the pointer is dead afterwards.
    virtual void Release() = 0;
    // The scale of the next draws (1.0: the image's own size).
    virtual void SetScale(float fScale) = 0;
    // The point of the image that scaling keeps in place.
    virtual void SetCenter(int nX, int nY) = 0;
    // Draw one frame with drawing flags and a colour 0xAARRGGBB.
    virtual void DrawEx(int nX, int nY, int nFrame, int nFlags, uint32_t uColor) = 0;
};

// The image library's loader: the image file at the path for the display, or null.
IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c);
// The same file made grey, at a grey level; null when it cannot be loaded.
IImage* CreateGrayIImageByPath(IDisplay* pDisplay, const char* szPath, int nLevel);
