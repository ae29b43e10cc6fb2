#include "hostsim/SimImage.h"

IImage* SimImageLibrary::Create(IDisplay* pDisplay, const char* szPath)
{
    m_images.push_back(std::make_unique<SimImage>(pDisplay, szPath ? szPath : ""));
    m_recorder.Line("image " + m_images.back()->strPath);
    return m_images.back().get();
}
