#include "platform/Platform.h"

namespace platform {

const host_hooks::stPlatformHooks* GetHostHooks()
{
    // Looked up once: a host either exports its hooks from the start or never,
    // and keeps them for its lifetime.
    static const auto s_pfnGetter = host_hooks::Find<host_hooks::PlatformHooksGetter>(host_hooks::kPlatformHooks);
    static const host_hooks::stPlatformHooks* const s_pHooks = s_pfnGetter != nullptr ? s_pfnGetter() : nullptr;
    return s_pHooks;
}

}  // namespace platform
