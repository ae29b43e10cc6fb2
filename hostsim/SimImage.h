#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "IImage.h"
#include "hostsim/Recorder.h"

class IDisplay;

// An image the image library made: the display and path it was made with.
class SimImage : public IImage
{
public:
    SimImage(IDisplay* pDisplay, std::string strPath) : pDisplay(pDisplay), strPath(std::move(strPath)) {}

    IDisplay* pDisplay;
    std::string strPath;
};

// The image library: every image made, kept until the host ends.
class SimImageLibrary
{
public:
    explicit SimImageLibrary(Recorder& recorder) : m_recorder(recorder) {}

    IImage* Create(IDisplay* pDisplay, const char* szPath);
    const std::vector<std::unique_ptr<SimImage>>& Images() const { return m_images; }
    // Paths whose image files the library cannot load.
    std::set<std::string> missing;

private:
    Recorder& m_recorder;
    std::vector<std::unique_ptr<SimImage>> m_images;
};
