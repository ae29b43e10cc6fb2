#pragma once
#include "IModule.h"

// The messenger ("ZephTalkSystem").
class IZephTalkSystem : public IModule
{
public:
    // Offer a text for sharing in the messenger.
    virtual void ShareText(int nKind, const char* szText, int nLength, const char* szLink, int nFlag) = 0;
};
