#include "hostsim/SimInfoSystem.h"

#include <cstdarg>
#include "hostsim/SimGameUI.h"

void SimInfoSystem::Print(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    printed.push_back(szFormat ? FormatV(szFormat, args) : std::string());
    va_end(args);
    m_recorder.Line("info " + printed.back());
}
