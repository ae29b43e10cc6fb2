#pragma once
#include <cstddef>
#include "kernel.h"

// What the server sends while it cannot be shown waits in a queue, and a
// flood of it must not eat the memory. No real session has more than a few
// entries waiting, so past the cap the oldest go (the newest tell the present
// state) and the first drop of a queue is logged.
class QueueCap
{
public:
    static constexpr size_t kMaxEntries = 256;

    // Drops the oldest entries so that one more fits; the first time, the
    // kernel's logger hears of it under the caller's file and line.
    template <class Queue>
    void MakeRoom(Queue& queue, IKernel* pKernel, const char* szFile, int nLine)
    {
        if (queue.size() < kMaxEntries)
            return;
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queue.size() - kMaxEntries + 1));
        if (!m_bDropped)
            LogAssert(pKernel, szFile, nLine);
        m_bDropped = true;
    }

private:
    bool m_bDropped = false;
};
