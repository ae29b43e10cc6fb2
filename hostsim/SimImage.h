#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "IImage.h"
#include "hostsim/Recorder.h"

class IDisplay;
class SimImageLibrary;

// An image the image library made: the display and path it was made with.
class SimImage : public IImage
{
public:
    SimImage(SimImageLibrary& library, IDisplay* pDisplay, std::string strPath)
        : pDisplay(pDisplay), strPath(std::move(strPath)), m_library(library)
    {
    }
    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Draw(int nX, int nY, int nFrame) override;

    IDisplay* pDisplay;
    std::string strPath;
    int nWidth = 16;
    int nHeight = 12;

private:
    SimImageLibrary& m_library;
};

// The image library: every image made, kept until the host ends, and every draw.
class SimImageLibrary
{
public:
    struct Drawn
    {
        std::string strPath;
        int nX, nY, nFrame;
    };

    explicit SimImageLibrary(Recorder& recorder) : m_recorder(recorder) {}

    IImage* Create(IDisplay* pDisplay, const char* szPath);
    const std::vector<std::unique_ptr<SimImage>>& Images() const { return m_images; }
    // Paths whose image files the library cannot load.
    std::set<std::string> missing;
    // Images drawn, in order.
    std::vector<Drawn> draws;

private:
    Recorder& m_recorder;
    std::vector<std::unique_ptr<SimImage>> m_images;
};
