#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "IDisplay.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The 2-D display ("Display"): the texts and filled boxes the modules draw, in order.
class SimDisplay : public TSimModule<IDisplay>
{
public:
    struct Text
    {
        int nX, nY, nWidth, nHeight;
        std::string strText;
        int nFontSize, nStyle;
        uint32_t uColor;
        int nAlign;
    };
    struct Fill
    {
        int nX, nY, nWidth, nHeight;
        uint32_t uColor;
    };

    explicit SimDisplay(Recorder& recorder) : TSimModule<IDisplay>("Display"), m_recorder(recorder) {}
    void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int nFontSize, int nStyle, uint32_t uColor, int nAlign) override
    {
        if (m_recorder.Keeps())
            texts.push_back({nX, nY, nWidth, nHeight, szText ? szText : "", nFontSize, nStyle, uColor, nAlign});
    }
    void FillRect(int nX, int nY, int nWidth, int nHeight, uint32_t uColor) override
    {
        if (m_recorder.Keeps())
            fills.push_back({nX, nY, nWidth, nHeight, uColor});
    }

    uint16_t GetScreenWidth() override { return uScreenWidth; }
    uint16_t GetScreenHeight() override { return uScreenHeight; }

    std::vector<Text> texts;
    std::vector<Fill> fills;
    uint16_t uScreenWidth = 1024;
    uint16_t uScreenHeight = 768;

private:
    Recorder& m_recorder;
};
