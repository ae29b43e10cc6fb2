#pragma once

class IDisplay;

// An image made by the host's image library Lumora for a display.
class IImage
{
};

// The image library's loader: the image file at the path for the display, or null.
IImage* CreateIImageByPath(IDisplay* pDisplay, const char* szPath, int a, int b, int c);
