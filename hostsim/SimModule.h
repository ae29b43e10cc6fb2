#pragma once
#include <string>
#include "IModule.h"

// The IModule face of a host module. Host modules are not unloaded by the
// game modules; these operations only need to answer sensibly.
template <class I>
class TSimModule : public I
{
public:
    explicit TSimModule(const char* szName = "") : m_strName(szName) {}
    virtual ~TSimModule() = default;

    int Init(IKernel*, IModuleManager*) override { return 0; }
    void Release() override {}
    void Destroy() override {}
    IModuleManager* GetOwner() override { return nullptr; }
    void SetName(const char* szName) override { m_strName = szName ? szName : ""; }
    const char* GetName() override { return m_strName.c_str(); }
    void SetId(int nId) override { m_nId = nId; }
    int GetId() override { return m_nId; }
    int GetModuleType() override { return 1; }
    int GetModuleVersion() override { return 256; }
    int SendToOwner(int, int, intptr_t, intptr_t, intptr_t, intptr_t, bool) override { return -1; }
    int PostToOwner(int, int, intptr_t, intptr_t, intptr_t, intptr_t) override { return -1; }
    int SendEvent(int, int, intptr_t, intptr_t, intptr_t, intptr_t, bool) override { return -1; }
    int PostEvent(int, int, intptr_t, intptr_t, intptr_t, intptr_t) override { return -1; }
    int SendToKernel(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, bool) override { return -1; }
    int PostToKernel(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return -1; }
    int HandleCommand(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return 0; }

private:
    std::string m_strName;
    int m_nId = -1;
};

// A host module reached through its second face: the face comes first and
// the IModule face directly after it, one table pointer later.
template <class Face>
class TSimSecondFace : public Face, public TSimModule<IModule>
{
public:
    explicit TSimSecondFace(const char* szName) : TSimModule<IModule>(szName)
    {
        static_assert(sizeof(Face) == sizeof(void*), "a second face holds only its table pointer");
    }
    IModule* AsModule() { return static_cast<IModule*>(this); }
};
