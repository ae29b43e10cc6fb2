#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include "IDisplay.h"
#include "hostsim/DrawCall.h"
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
        int nFontSize, nValue;  // nValue: the value after the size, whose meaning is the host's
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
        int nOpenBefore;  // masks still open when this one began
    };
    struct Line
    {
        int nX1, nY1, nX2, nY2;
        uint32_t uColor;
    };
    // A draw of an image file, with the rotation and its centre at the time.
    struct FileDraw
    {
        std::string strPath;
        int nX, nY, nValueA;  // nValueA, nValueB: the values around the colour, whose meaning is the host's
        uint32_t uColor;
        int nValueB;
        float fRotation, fCenterX, fCenterY;
    };

    explicit SimDisplay(Recorder& recorder) : TSimModule<IDisplay>("Display"), m_recorder(recorder) {}
    void DrawText(int nX, int nY, int nWidth, int nHeight, const char* szText, int nFontSize, int nValue, uint32_t uColor, int nAlign) override
    {
        if (m_recorder.Keeps())
            texts.push_back({nX, nY, nWidth, nHeight, szText ? szText : "", nFontSize, nValue, uColor, nAlign});
        m_recorder.ShowDraw([&] { return DrawCall("DrawText").Text(szText ? szText : "").At(nX, nY).Number(nWidth).Number(nHeight)
                                    .Number(nFontSize).Number(nValue).Colour(uColor).Number(nAlign); });
    }
    void FillRect(int nX, int nY, int nWidth, int nHeight, uint32_t uColor) override
    {
        if (m_recorder.Keeps())
            fills.push_back({nX, nY, nWidth, nHeight, uColor});
        m_recorder.ShowDraw([&] { return DrawCall("FillRect").At(nX, nY).Number(nWidth).Number(nHeight).Colour(uColor); });
    }
    void DrawLine(int nX1, int nY1, int nX2, int nY2, uint32_t uColor) override
    {
        if (m_recorder.Keeps())
            lines.push_back({nX1, nY1, nX2, nY2, uColor});
        m_recorder.ShowDraw([&] { return DrawCall("DrawLine").At(nX1, nY1).At(nX2, nY2).Colour(uColor); });
    }

    void BeginMask(int nX, int nY, int nWidth, int nHeight) override
    {
        if (m_recorder.Keeps())
            masks.push_back({nX, nY, nWidth, nHeight, nOpenMasks});
        ++nOpenMasks;
        m_recorder.ShowDraw([&] { return DrawCall("BeginMask").At(nX, nY).Number(nWidth).Number(nHeight); });
    }
    void EndMask() override
    {
        --nOpenMasks;
        m_recorder.ShowDraw([] { return DrawCall("EndMask"); });
    }
    void SetRotationCenter(float fX, float fY) override
    {
        fCenterX = fX;
        fCenterY = fY;
    }
    void SetRotation(float fDegrees) override { fRotation = fDegrees; }
    void DrawImageFile(const char* szPath, int nX, int nY, int nValueA, uint32_t uColor, int nValueB) override
    {
        if (m_recorder.Keeps())
            fileDraws.push_back({szPath ? szPath : "", nX, nY, nValueA, uColor, nValueB, fRotation, fCenterX, fCenterY});
        m_recorder.ShowDraw([&] { return DrawCall("DrawImageFile").Path(szPath ? szPath : "").At(nX, nY).Number(nValueA)
                                    .Colour(uColor).Number(nValueB).Point("centre", fCenterX, fCenterY)
                                    .Setting("rotation", fRotation, 0.0f); });
    }
    // Kept and shown as the call it is: no draw after it takes anything from it.
    void Operation71(int nValue) override
    {
        m_recorder.Record([&] { operation71.push_back(nValue); });
        m_recorder.ShowDraw([&] { return DrawCall("DisplayOp").Number(71).Number(nValue); });
    }
    bool Operation91(const char* szPath) override { return szPath != nullptr && operation91Paths.count(szPath) != 0; }

    uint16_t GetScreenWidth() override { return uScreenWidth; }
    uint16_t GetScreenHeight() override { return uScreenHeight; }

    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<FileDraw> fileDraws;
    std::vector<int> operation71;  // the value of each call of operation 71
    // Every mask box begun, in order, and how many are still open.
    std::vector<Mask> masks;
    int nOpenMasks = 0;
    std::set<std::string> operation91Paths;  // the paths operation 91 answers true for
    float fRotation = 0.0f;
    float fCenterX = 0.0f;
    float fCenterY = 0.0f;
    uint16_t uScreenWidth = 1024;
    uint16_t uScreenHeight = 768;

private:
    Recorder& m_recorder;
};
