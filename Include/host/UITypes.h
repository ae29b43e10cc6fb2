#pragma once
#include <string>

// A window property value for IUIWindow::SetVar / GetVar.
struct stUIVar
{
    int nVarId = 10;
    int nValue = 0;
    double dValue = -1.0;
    std::string strValue;
};

// Four ints x, y, width, height.
struct stUIRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
