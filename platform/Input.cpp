/*
 * Reads the cursor position and key state through the host's hooks, answering zeros when no host
 * supplies them.
 */
#include "platform/Platform.h"

namespace platform {

bool GetCursorClientPos(int* pnX, int* pnY)
{
    int nX = 0;
    int nY = 0;
    const host_hooks::stPlatformHooks* pHooks = GetHostHooks();
    const bool bKnown = pHooks != nullptr && pHooks->pfnCursorPos != nullptr && pHooks->pfnCursorPos(&nX, &nY);
    // Anything a failing hook wrote is discarded, so callers see 0,0.
    if (!bKnown) {
        nX = 0;
        nY = 0;
    }
    // Either output pointer may be null.
    if (pnX != nullptr)
        *pnX = nX;
    if (pnY != nullptr)
        *pnY = nY;
    return bKnown;
}

short GetAsyncKeyState(int nVirtualKey)
{
    const host_hooks::stPlatformHooks* pHooks = GetHostHooks();
    if (pHooks != nullptr && pHooks->pfnKeyState != nullptr)
        return pHooks->pfnKeyState(nVirtualKey);
    return 0;
}

}  // namespace platform
