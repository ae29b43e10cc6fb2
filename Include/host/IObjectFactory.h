#pragma once
#include "IModule.h"

// The face of an object that IObjectFactory::Create hands out; the object's
// main face follows directly after it (one table pointer later).
class IFactoryObject
{
public:
    // The handle IObjectFactory::Destroy takes.
    virtual int GetHandle() = 0;
};

// A title picture made by the object factory.
class ITitlePicture
{
public:
    // Show the picture of that host resource id.
    virtual void SetResource(int nResourceId) = 0;
    // Draw the picture into the cell of an owner-draw context.
    virtual void DrawCell(const void* pDrawCtx, int a, int b, int c) = 0;
};

// Makes and destroys host objects by type name.
class IObjectFactory
{
public:
    // A new object of the type, or null.
    virtual IFactoryObject* Create(const char* szTypeName) = 0;
    // Destroy an object made by Create.
    virtual void Destroy(const char* szTypeName, int nHandle) = 0;
};

// The host module that holds the object factory.
class IObjFactoryHost : public IModule
{
public:
    // The factory, or null.
    virtual IObjectFactory* GetFactory() = 0;
};

// The main face of a factory-made object; null stays null.
template <class T>
T* FactoryObjectFace(IFactoryObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(pObject) + sizeof(void*));
}

// The handle face of a factory-made object from its main face; null stays null.
inline IFactoryObject* FactoryHandleOf(void* pMainFace)
{
    if (pMainFace == nullptr)
        return nullptr;
    return reinterpret_cast<IFactoryObject*>(reinterpret_cast<char*>(pMainFace) - sizeof(void*));
}
