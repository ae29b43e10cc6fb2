#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "IDisplay.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

// The 2-D display ("Display"): the texts, filled boxes and lines the modules draw, in order.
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
    struct Mask
    {
        int nX, nY, nWidth, nHeight;
    };
    struct Line
    {
        int nX1, nY1, nX2, nY2;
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
    void DrawLine(int nX1, int nY1, int nX2, int nY2, uint32_t uColor) override
    {
        lines.push_back({nX1, nY1, nX2, nY2, uColor});
    }

    void BeginMask(int nX, int nY, int nWidth, int nHeight) override
    {
        masks.push_back({nX, nY, nWidth, nHeight});
        ++nOpenMasks;
    }
    void EndMask() override { --nOpenMasks; }

    uint16_t GetScreenWidth() override { return uScreenWidth; }
    uint16_t GetScreenHeight() override { return uScreenHeight; }

    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Line> lines;
    // Every mask box begun, in order, and how many are still open.
    std::vector<Mask> masks;
    int nOpenMasks = 0;
    uint16_t uScreenWidth = 1024;
    uint16_t uScreenHeight = 768;

private:
    Recorder& m_recorder;
};
