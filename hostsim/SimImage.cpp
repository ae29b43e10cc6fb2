#include "hostsim/SimImage.h"

IImage* SimImageLibrary::Create(IDisplay* pDisplay, const char* szPath)
{
    if (szPath != nullptr && missing.count(szPath) != 0)
        return nullptr;
    m_images.push_back(std::make_unique<SimImage>(pDisplay, szPath ? szPath : ""));
    SimImage& image = *m_images.back();
    auto it = sizes.find(image.strPath);
    if (it != sizes.end()) {
        image.nWidth = it->second.first;
        image.nHeight = it->second.second;
    }
    image.pDraws = &draws;
    image.pRecorder = &m_recorder;
    if (m_recorder.Keeps())
        m_recorder.Line("image " + image.strPath);
    return &image;
}

int SimImageLibrary::LiveCount(const std::string& strPath) const
{
    int nCount = 0;
    for (const auto& pImage : m_images)
        if (pImage->strPath == strPath && !pImage->bReleased)
            ++nCount;
    return nCount;
}
