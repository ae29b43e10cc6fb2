#include "hostsim/DrawCall.h"

#include <cstdio>

DrawCall& DrawCall::Colour(uint32_t uColor)
{
    char szColour[16];
    std::snprintf(szColour, sizeof(szColour), "0x%08x", static_cast<unsigned>(uColor));
    return Word(szColour);
}
