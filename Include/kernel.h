#pragma once
#include <cstddef>
#include "host/IKernel.h"
#include "host/ILogger.h"

// The kernel's assertion report: expression, source file, line. Never stops.
void KernelAssert(const char* szExpr, const char* szFile, int nLine);

// Reports a missing host pointer or a failed condition to the host logger.
// The file and line are fixed per call site so the host's log stays stable.
inline void LogAssert(IKernel* pKernel, const char* szFile, int nLine)
{
    if (pKernel == nullptr)
        return;
    if (ILogger* pLogger = pKernel->GetLogger())
        pLogger->Log("NimbraLog", "Assert File:%s Line:%d", szFile, nLine);
}

// One instance per class, reachable from free functions.
template <class T>
class CSingleton
{
public:
    CSingleton() { m_pSingleton = this; }
    ~CSingleton()
    {
        if (m_pSingleton == nullptr)
            KernelAssert("m_pSingleton", "Include/kernel", 1149);
        m_pSingleton = nullptr;
    }
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

    // The whole object; converted on each call because the T part is not
    // yet built while the base's constructor runs.
    static T* GetSingletonPtr() { return static_cast<T*>(m_pSingleton); }

private:
    static inline CSingleton* m_pSingleton = nullptr;
};
