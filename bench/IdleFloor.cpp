// The floor's stand-ins for the modules: a module whose Update does nothing
// and a draw callback that draws nothing. Built into two libraries of their
// own, as the modules are, so the benchmark reaches them only through their
// tables and pays what a call into a module costs.
#include "IModule.h"
#include "ModuleHelper.h"
#include "host/IGameUI.h"

namespace {
class IIdleModule : public IModule, public IEventListener, public IUpdateAble
{
};

class CIdleModule : public TModuleHelper<IIdleModule>
{
public:
    int RegisterEvents(IModuleManager*) override { return 0; }
    int UnregisterEvents(IModuleManager*) override { return 0; }
    int OnEvent(const stEvent*) override { return 0; }
    int Update(int) override { return 0; }
};
}  // namespace

// A module that subscribes to nothing and does nothing each frame.
MODULE_FACTORY IModule* CreateIdleModule(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CIdleModule>(pKernel, pOwner, szName);
}

// A draw callback that takes no cell.
MODULE_FACTORY int DrawNothing(void*, IUIWindow*, intptr_t, intptr_t)
{
    return 0;
}
