#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "IImage.h"
#include "hostsim/DrawCall.h"
#include "hostsim/Recorder.h"

class IDisplay;

// A draw of an image: its path, position and frame.
struct ImageDraw
{
    std::string strPath;
    int nX = 0;
    int nY = 0;
    int nFrame = 0;
    bool bTinted = false;
    uint32_t uColor = 0;
    bool bBlending = false;  // the blend mode at the time of the draw
    float fScale = 1.0f;     // the scale, centre and rotation at the time of the draw
    int nCenterX = 0;
    int nCenterY = 0;
    float fRotation = 0.0f;
    bool bEx = false;        // drawn with DrawEx, its flags and colour
    int nFlags = 0;
    int nGrayLevel = -1;     // the grey level of a grey image; -1 for a colour one
};

// An image the image library made: the display and path it was made with,
// the size the library gave it, and whether the module released it (how
// often, while the recorder keeps).
class SimImage final : public IImage
{
public:
    SimImage(IDisplay* pDisplay, std::string strPath) : pDisplay(pDisplay), strPath(std::move(strPath)) {}

    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Draw(int nX, int nY, int nFrame) override
    {
        Note([&] { return Recorded(nX, nY, nFrame, false, 0, false, 0); },
             [&] { return DrawCall("Draw").Path(strPath).At(nX, nY).Number(nFrame); });
    }
    void Release() override
    {
        bReleased = true;
        RecordOnHost([&] { ++nReleases; });
    }
    int GetFrameCount() override { return nFrameCount; }
    void SetBlendMode(bool bOn) override { bBlending = bOn; }
    void DrawTinted(int nX, int nY, uint32_t uTint, int nFrame) override
    {
        Note([&] { return Recorded(nX, nY, nFrame, true, uTint, false, 0); },
             [&] { return DrawCall("DrawTinted").Path(strPath).At(nX, nY).Colour(uTint).Number(nFrame); });
    }
    void SetScale(float fNewScale) override { fScale = fNewScale; }
    void SetCenter(int nX, int nY) override
    {
        nCenterX = nX;
        nCenterY = nY;
    }
    void DrawEx(int nX, int nY, int nFrame, int nDrawFlags, uint32_t uColor) override
    {
        Note([&] { return Recorded(nX, nY, nFrame, false, uColor, true, nDrawFlags); },
             [&] { return DrawCall("DrawEx").Path(strPath).At(nX, nY).Number(nFrame).Number(nDrawFlags).Colour(uColor); });
    }
    void SetRotation(float fDegrees) override { fRotation = fDegrees; }

    IDisplay* pDisplay;
    std::string strPath;
    int nWidth = 0;
    int nHeight = 0;
    int nFrameCount = 1;
    int nGrayLevel = -1;  // the grey level of a grey image; -1 for a colour one
    bool bBlending = false;
    float fScale = 1.0f;
    int nCenterX = 0;
    int nCenterY = 0;
    float fRotation = 0.0f;
    bool bReleased = false;
    int nReleases = 0;
    std::vector<ImageDraw>* pDraws = nullptr;  // with pRecorder, set together
    Recorder* pRecorder = nullptr;

private:
    // Keeps the draw makeDraw() gives when the recorder keeps and shows the
    // one makeCall() gives, with the image's state.
    template <class MakeDraw, class MakeCall>
    void Note(MakeDraw makeDraw, MakeCall makeCall)
    {
        if (pDraws == nullptr)
            return;
        if (pRecorder->Keeps())
            pDraws->push_back(makeDraw());
        pRecorder->ShowDraw([&] {
            DrawCall call = makeCall();
            call.Setting("scale", fScale, 1.0f).Point("centre", nCenterX, nCenterY).Setting("rotation", fRotation, 0.0f)
                .Switch("blend", bBlending).Switch("grey", nGrayLevel >= 0);
            return call;
        });
    }
    ImageDraw Recorded(int nX, int nY, int nFrame, bool bTinted, uint32_t uColor, bool bEx, int nDrawFlags) const
    {
        return {strPath, nX, nY, nFrame, bTinted, uColor, bBlending, fScale, nCenterX, nCenterY, fRotation, bEx, nDrawFlags, nGrayLevel};
    }
};

// The image library: every image made, kept until the host ends.
class SimImageLibrary
{
public:
    explicit SimImageLibrary(Recorder& recorder) : m_recorder(recorder) {}

    IImage* Create(IDisplay* pDisplay, const char* szPath);
    // An image the host itself holds (a picture a scenario gives): made and
    // drawn as the others, but no module made it, so the transcript shows no
    // image line for it.
    IImage* CreateHostImage(IDisplay* pDisplay, const char* szPath) { return Make(pDisplay, szPath); }
    // A grey image of the file at the grey level.
    IImage* CreateGray(IDisplay* pDisplay, const char* szPath, int nLevel);
    const std::vector<std::unique_ptr<SimImage>>& Images() const { return m_images; }
    // Paths whose image files the library cannot load.
    std::set<std::string> missing;
    // Width and height of the image files by path; other files are 0 x 0.
    std::map<std::string, std::pair<int, int>> sizes;
    // Frame counts of the image files by path; other files have one frame.
    std::map<std::string, int> frameCounts;
    // Every draw of an image, in order.
    std::vector<ImageDraw> draws;
    // The images made from a path that the module has not released.
    int LiveCount(const std::string& strPath) const;

private:
    SimImage* Make(IDisplay* pDisplay, const char* szPath);

    Recorder& m_recorder;
    std::vector<std::unique_ptr<SimImage>> m_images;
};
