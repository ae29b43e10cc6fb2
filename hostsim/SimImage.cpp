#include "hostsim/SimImage.h"

IImage* SimImageLibrary::Create(IDisplay* pDisplay, const char* szPath)
{
    if (szPath != nullptr && missing.count(szPath) != 0)
        return nullptr;
    m_images.push_back(std::make_unique<SimImage>(pDisplay, szPath ? szPath : ""));
    m_recorder.Line("image " + m_images.back()->strPath);
    return m_images.back().get();
}
