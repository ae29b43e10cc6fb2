#pragma once
#include "Event.h"

class IKernel;
class IModuleManager;

// The host-facing module interface; the slot order is what the host calls.
class IModule
{
public:
    // Keep the kernel and the owner, set the id to -1; a negative result fails the factory.
    virtual int Init(IKernel* pKernel, IModuleManager* pOwner) = 0;
    // Ask the owner to unload the module, or destroy it when it has no owner or id.
    virtual void Release() = 0;
    // Delete the object through its virtual destructor.
    virtual void Destroy() = 0;
    // The module manager that owns the module.
    virtual IModuleManager* GetOwner() = 0;
    // Store the module name.
    virtual void SetName(const char* szName) = 0;
    // The module name, empty until SetName.
    virtual const char* GetName() = 0;
    // Store the id the host gives.
    virtual void SetId(int nId) = 0;
    // The module id, -1 until SetId.
    virtual int GetId() = 0;
    // Always 1.
    virtual int GetModuleType() = 0;
    // Always 256.
    virtual int GetModuleVersion() = 0;
    // Raise an event through the owner at once.
    virtual int SendToOwner(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) = 0;
    // Queue an event through the owner.
    virtual int PostToOwner(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) = 0;
    // Raise a host event at once through the kernel's module manager.
    virtual int SendEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) = 0;
    // Queue a host event through the kernel's module manager.
    virtual int PostEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) = 0;
    // Pass eight values to the kernel at once.
    virtual int SendToKernel(intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7, bool bFlag) = 0;
    // Queue seven values to the kernel.
    virtual int PostToKernel(intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7) = 0;
    // Ignored; always 0.
    virtual int HandleCommand(intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6) = 0;
};

// Second base of every module class.
class IEventListener
{
public:
    // Subscribe every row of the module's event map under its id.
    virtual int RegisterEvents(IModuleManager* pManager) = 0;
    // Unsubscribe every row of the module's event map.
    virtual int UnregisterEvents(IModuleManager* pManager) = 0;
    // Walk the event map; the result of the last handler that ran.
    virtual int OnEvent(const stEvent* pEvent) = 0;
};

// Third base of every module class.
class IUpdateAble
{
public:
    // Once per frame with the elapsed milliseconds.
    virtual int Update(int nElapsedMs) = 0;
};

// Exported factory shape: Create<Name>(kernel, owner, name).
using ModuleFactory = IModule* (*)(IKernel* pKernel, IModuleManager* pOwner, const char* szName);
