#pragma once
#include <cstdint>

class IModule;
class IEventListener;
class IAvatar;

// A group of host modules that the manager keeps under one name.
class IModuleGroup
{
public:
    // The named module of the group, or null.
    virtual IModule* GetModule(const char* szName) = 0;
};

// The host's module manager; also the type of a module's owner.
class IModuleManager
{
public:
    // The named host module, or null.
    virtual IModule* GetModule(const char* szName) = 0;
    // Deliver events of (category, id) to the listener; 0 in a row means any value.
    virtual int Subscribe(int nCategory, int nEventId, int nModuleId, IEventListener* pListener) = 0;
    // Stop delivering (category, id) to the module.
    virtual int Unsubscribe(int nCategory, int nEventId, int nModuleId) = 0;
    // Raise a host event at once.
    virtual int SendEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) = 0;
    // Queue a host event; it is delivered before the next frame's updates.
    virtual int PostEvent(int nSenderId, int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) = 0;
    // Unload and destroy the module.
    virtual int UnloadModule(const char* szName, int nModuleId) = 0;
    // A new host figure of that class, or null.
    virtual IAvatar* CreateObject(const char* szClassName) = 0;
    // Destroy a figure made by CreateObject.
    virtual void DestroyObject(int nFigureId) = 0;
    // The named group of host modules, or null.
    virtual IModuleGroup* GetModuleGroup(const char* szName) = 0;
};
