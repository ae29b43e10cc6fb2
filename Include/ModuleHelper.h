#pragma once
#include <new>
#include <string>
#include "IModule.h"
#include "host/IKernel.h"
#include "host/IModuleManager.h"

// Implements the seventeen IModule operations once for every module interface T.
template <class T>
class TModuleHelper : public T
{
public:
    TModuleHelper() = default;
    virtual ~TModuleHelper() = default;

    int Init(IKernel* pKernel, IModuleManager* pOwner) override
    {
        m_pKernel = pKernel;
        m_pOwner = pOwner;
        m_nId = -1;
        return 0;
    }
    void Release() override
    {
        IModuleManager* pOwner = this->GetOwner();
        if (pOwner != nullptr && this->GetId() != -1)
            pOwner->UnloadModule(this->GetName(), this->GetId());  // the owner destroys us
        else
            this->Destroy();
    }
    void Destroy() override { delete this; }
    IModuleManager* GetOwner() override { return m_pOwner; }
    void SetName(const char* szName) override { m_strName = szName ? szName : ""; }
    const char* GetName() override { return m_strName.c_str(); }
    void SetId(int nId) override { m_nId = nId; }
    int GetId() override { return m_nId; }
    int GetModuleType() override { return 1; }
    int GetModuleVersion() override { return 256; }
    int SendToOwner(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) override
    {
        IModuleManager* pOwner = this->GetOwner();
        if (pOwner == nullptr)
            return -1;
        return pOwner->SendEvent(this->GetId(), nCategory, nEventId, p1, p2, p3, p4, bFlag);
    }
    int PostToOwner(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override
    {
        IModuleManager* pOwner = this->GetOwner();
        if (pOwner == nullptr)
            return -1;
        return pOwner->PostEvent(this->GetId(), nCategory, nEventId, p1, p2, p3, p4);
    }
    int SendEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4, bool bFlag) override
    {
        IModuleManager* pManager = KernelManager();
        if (pManager == nullptr)
            return -1;
        return pManager->SendEvent(this->GetId(), nCategory, nEventId, p1, p2, p3, p4, bFlag);
    }
    int PostEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override
    {
        IModuleManager* pManager = KernelManager();
        if (pManager == nullptr)
            return -1;
        return pManager->PostEvent(this->GetId(), nCategory, nEventId, p1, p2, p3, p4);
    }
    int SendToKernel(intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7, bool bFlag) override
    {
        if (m_pKernel == nullptr)
            return -1;
        return m_pKernel->Send(this->GetId(), v1, v2, v3, v4, v5, v6, v7, bFlag);
    }
    int PostToKernel(intptr_t v1, intptr_t v2, intptr_t v3, intptr_t v4, intptr_t v5, intptr_t v6, intptr_t v7) override
    {
        if (m_pKernel == nullptr)
            return -1;
        return m_pKernel->Post(this->GetId(), v1, v2, v3, v4, v5, v6, v7);
    }
    int HandleCommand(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return 0; }

protected:
    int m_nId = -1;
    std::string m_strName;
    IModuleManager* m_pOwner = nullptr;
    IKernel* m_pKernel = nullptr;

private:
    IModuleManager* KernelManager() { return m_pKernel ? m_pKernel->GetModuleManager() : nullptr; }
};

// The factory protocol: construct, Init (destroy on failure), name.
template <class C>
C* CreateModule(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    C* pModule = new (std::nothrow) C();
    if (pModule == nullptr)
        return nullptr;
    if (pModule->Init(pKernel, pOwner) < 0) {
        delete pModule;
        return nullptr;
    }
    pModule->SetName(szName);
    return pModule;
}

// The only symbols a plug-in exports are its factories.
//
// A stand-alone module, made by a factory of its own (CreateTianYuan), is
// registered in these places:
// - Include/I<Name>.h: its interface, the host's three faces (IModule,
//   IEventListener, IUpdateAble) and what other modules ask of it;
// - GameLogic/Orvanet/<Name>.h and .cpp: its class and the factory
//   Create<Name>, declared and defined with MODULE_FACTORY (CreateModule);
// - hostsim/PluginLoader.cpp: its row of kFactories, by which the stand-in
//   host, the harnesses, the fuzzer and the benchmark create it; the row's
//   place is its creation order and so its module id;
// - tests/CMakeLists.txt: Create<Name> among its library's expected exports;
// - tests/harness/PluginLoaderTest.cpp: the number of known factories.
// The build finds the new files by itself, and GameLogic/PluginExports.map
// exports every Create... symbol already. A member of the core is wired in
// elsewhere: see the comment above COrvanet (GameLogic/Orvanet/Orvanet.h).
// What else every module gets: README.md, "Adding a module".
#define MODULE_FACTORY extern "C" __attribute__((visibility("default")))
