#include "KernelUtil.h"
#include "kernel.h"
#include "kernel/KernelSource.h"

// Deletes the object when the count reaches zero; a negative count is reported, and the object is
// not deleted.
void CRefCounted::Release()
{
    --m_RefCount;
    if (m_RefCount < 0)
        KernelAssert("m_RefCount >= 0", kKernelSource, 116);
    if (m_RefCount == 0)
        delete this;
}
