#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "IDisplay.h"
#include "hostsim/SimModule.h"

// The 2-D display ("Display"): the texts drawn on it.
class SimDisplay : public TSimModule<IDisplay>
{
public:
    struct DrawnText
    {
        int nX, nY, nWidth, nHeight;
        std::string strText;
        uint32_t uColor;
    };

    SimDisplay() : TSimModule<IDisplay>("Display") {}
    void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int, int, uint32_t uColor, int) override
    {
        texts.push_back({nX, nY, nWidth, nHeight, szText ? szText : "", uColor});
    }

    std::vector<DrawnText> texts;
};
