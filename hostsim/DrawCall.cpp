/*
 * Each method adds a space and one word to the line and returns the same DrawCall, so calls chain.
 */
#include "hostsim/DrawCall.h"

#include <cstdio>
#include "GameLogic/Shared/UIContexts.h"

DrawCall& DrawCall::Cell(const stCellDrawCtx* pCell)
{
    if (pCell == nullptr)
        return Word("null");
    return At(pCell->rect.x, pCell->rect.y).Number(pCell->rect.w).Number(pCell->rect.h);
}

DrawCall& DrawCall::Colour(uint32_t uColor)
{
    char szColour[16];
    // For example, 0xff00ff00 prints as "0xff00ff00".
    std::snprintf(szColour, sizeof(szColour), "0x%08x", static_cast<unsigned>(uColor));
    return Word(szColour);
}

DrawCall& DrawCall::Setting(const char* szName, float fValue, float fDefault)
{
    // Setting("alpha", 0.5, 1) adds "alpha=0.5"; a value equal to its default adds nothing.
    return fValue == fDefault ? *this : Word(szName + ('=' + NumberText(fValue)));
}

std::string DrawCall::NumberText(float fValue)
{
    char szNumber[32];
    std::snprintf(szNumber, sizeof(szNumber), "%g", static_cast<double>(fValue));
    return szNumber;
}
