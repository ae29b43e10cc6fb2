#pragma once
#include <type_traits>
#include "IModule.h"

// Turns the IModule pointer GetModule gives into the face the caller needs.
// An interface that derives from IModule is that object itself; any other
// face is the object's second base, placed directly before its IModule face.
template <class T>
T* HostFace(IModule* pModule)
{
    if (pModule == nullptr)
        return nullptr;
    if constexpr (std::is_base_of_v<IModule, T>)
        return static_cast<T*>(pModule);
    else
        return reinterpret_cast<T*>(reinterpret_cast<char*>(pModule) - sizeof(void*));
}
