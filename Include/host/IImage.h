#pragma once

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
    // Give the image back to the library; the pointer is dead afterwards.
    virtual void Release() = 0;
};

// The image library's loader: the image file at the path for the display, or null.
IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c);
