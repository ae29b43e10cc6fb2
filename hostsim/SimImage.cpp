/*
 * Makes every image that is handed out and owns each one until the library ends, so pointers given
 * to modules outlive Release. Make applies the missing set, size and frame count by path and wires
 * in the shared draw list and recorder; Create and CreateGray add transcript lines, and LiveCount
 * counts images not yet released.
 */
#include "hostsim/SimImage.h"

SimImage* SimImageLibrary::Make(IDisplay* pDisplay, const char* szPath)
{
    // A path listed as missing gives null before anything is made; a null path is never checked
    // and is stored as empty.
    if (szPath != nullptr && missing.count(szPath) != 0)
        return nullptr;
    m_images.push_back(std::make_unique<SimImage>(pDisplay, szPath ? szPath : ""));
    SimImage& image = *m_images.back();
    auto it = sizes.find(image.strPath);
    if (it != sizes.end()) {
        image.nWidth = it->second.first;
        image.nHeight = it->second.second;
    }
    auto itFrames = frameCounts.find(image.strPath);
    if (itFrames != frameCounts.end())
        image.nFrameCount = itFrames->second;
    image.pDraws = &draws;
    image.pRecorder = &m_recorder;
    return &image;
}

IImage* SimImageLibrary::Create(IDisplay* pDisplay, const char* szPath)
{
    SimImage* pImage = Make(pDisplay, szPath);
    if (pImage != nullptr && m_recorder.Keeps())
        m_recorder.Line("image " + pImage->strPath);
    return pImage;
}

IImage* SimImageLibrary::CreateGray(IDisplay* pDisplay, const char* szPath, int nLevel)
{
    SimImage* pImage = Make(pDisplay, szPath);
    if (pImage == nullptr)
        return nullptr;
    pImage->nGrayLevel = nLevel;
    if (m_recorder.Keeps())
        m_recorder.Line("grey-image " + pImage->strPath + " " + std::to_string(nLevel));
    return pImage;
}

int SimImageLibrary::LiveCount(const std::string& strPath) const
{
    int nCount = 0;
    for (const auto& pImage : m_images)
        if (pImage->strPath == strPath && !pImage->bReleased)
            ++nCount;
    return nCount;
}
