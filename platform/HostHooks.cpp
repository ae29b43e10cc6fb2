#include <dlfcn.h>

#include "platform/Platform.h"

namespace platform {

namespace {
HostHooksGetter LookUpHostHooksGetter()
{
    return reinterpret_cast<HostHooksGetter>(dlsym(RTLD_DEFAULT, "HostPlatformHooks"));
}
}  // namespace

const HostHooks* GetHostHooks()
{
    // Looked up once: a host either exports its hooks from the start or never,
    // and keeps them for its lifetime.
    static const HostHooksGetter s_pfnGetter = LookUpHostHooksGetter();
    static const HostHooks* const s_pHooks = s_pfnGetter != nullptr ? s_pfnGetter() : nullptr;
    return s_pHooks;
}

}  // namespace platform
