#pragma once
#include <dlfcn.h>
#include <cstdint>

class IDisplay;
class IGameUI;
class IImage;

// The hooks a host process may export for the plug-ins: functions with C
// linkage, found by name anywhere in the process (dlsym(RTLD_DEFAULT, name)),
// each looked up once, at its first use below, and never again. Only the
// stand-in host (hostsim) exports them. A host exports none of these unless
// it means to: any process symbol of one of these names is called with the
// signature given here. A host that exports none gets the machine's own
// clocks, no cursor position and no key down, no images from the image
// library's stand-in, and its registrations alone.
namespace host_hooks {

// What the host answers in place of the machine; a null entry answers as
// without the hooks.
struct stPlatformHooks
{
    uint32_t (*pfnTickCount)();                // milliseconds, wraps at 2^32
    bool (*pfnCursorPos)(int* pnX, int* pnY);  // cursor in the game window's client area
    short (*pfnKeyState)(int nVirtualKey);     // high bit set while the key is down
    int64_t (*pfnWallTime)();                  // seconds since 1970
};

// Looked up at the first question of a clock, the cursor or a key
// (platform/HostHooks.cpp); called once then, and the table it returns is
// kept and used for the rest of the process. Null: the machine answers.
inline constexpr char kPlatformHooks[] = "HostPlatformHooks";
extern "C" using PlatformHooksGetter = const stPlatformHooks* (*)();

// Looked up at the first image made from a file (platform/ImageLibrary.cpp);
// called for every image made from then on, with the display and the path
// (never null) and the three values the module passed. Null: no image.
inline constexpr char kCreateImage[] = "HostCreateIImageByPath";
extern "C" using ImageMaker = IImage* (*)(IDisplay* pDisplay, const char* szPath, int a, int b, int c);

// As kCreateImage, for the grey images, with their grey level.
inline constexpr char kCreateGrayImage[] = "HostCreateGrayIImageByPath";
extern "C" using GrayImageMaker = IImage* (*)(IDisplay* pDisplay, const char* szPath, int nLevel);

// Looked up at the first registration that names a member of the core
// (GameLogic/Shared/Registration.cpp); called right after each such Lua
// function or UI callback is handed to the UI module, with that UI module and
// the member's class name (never null), so that a host can list them by member.
inline constexpr char kRegistrationMember[] = "HostRegistrationMember";
extern "C" using RegistrationMemberHook = void (*)(IGameUI* pGameUI, const char* szMember);

// The hook of that name in the process; null when the host exports none.
template <class Hook>
Hook Find(const char* szName)
{
    return reinterpret_cast<Hook>(dlsym(RTLD_DEFAULT, szName));
}

}  // namespace host_hooks
