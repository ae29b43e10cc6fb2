/*
 * A fixed-size byte ring that stores length-prefixed records. PushRecord writes a 4-byte length
 * and then the payload. PopRecord peeks at the length and consumes the record only when all of it
 * is present and it fits the caller's buffer. One slot always stays empty, so equal begin and end
 * positions mean the ring is empty.
 */
#include "RingBuffer.h"

#include <cstdint>
#include <cstring>
#include "kernel.h"
#include "kernel/KernelSource.h"

namespace {
constexpr int kLenPrefix = static_cast<int>(sizeof(int32_t));
}  // namespace

CRingBuffer::CRingBuffer(int nCapacity)
    : m_nCapacity(nCapacity < 1 ? 1 : nCapacity)
{
    // A capacity of n holds at most n-1 bytes, so a capacity of 1 holds nothing.
    m_pData = new char[m_nCapacity];
}

CRingBuffer::~CRingBuffer()
{
    delete[] m_pData;
}

int CRingBuffer::GetDataLen() const
{
    if (m_EndPos >= m_BeginPos)
        return m_EndPos - m_BeginPos;
    // In the wrapped case, capacity 8 with begin 6 and end 1 gives 8-6+1 = 3 bytes.
    return m_nCapacity - m_BeginPos + m_EndPos;
}

int CRingBuffer::GetFreeLen() const
{
    if (m_EndPos < m_BeginPos)
        return m_BeginPos - m_EndPos - 1;
    return m_nCapacity - m_EndPos + m_BeginPos - 1;
}

bool CRingBuffer::HasFreeLen(int nLen) const
{
    return GetFreeLen() >= nLen;
}

void CRingBuffer::WriteRaw(const void* pData, int nLen)
{
    // A longer write would overwrite unread bytes or run past the array.
    if (nLen <= 0 || nLen > GetFreeLen())
        return;
    const char* pBytes = static_cast<const char*>(pData);
    const int nTail = m_nCapacity - m_EndPos;
    // The test is strict: when nLen equals nTail, the second copy below is empty and end wraps to
    // 0.
    if (nLen < nTail) {
        std::memcpy(m_pData + m_EndPos, pBytes, nLen);
        m_EndPos += nLen;
        return;
    }
    std::memcpy(m_pData + m_EndPos, pBytes, nTail);
    std::memcpy(m_pData, pBytes + nTail, nLen - nTail);
    // With capacity 8, end 6 and nLen 3: nTail is 2, two bytes go to 6 and 7, one goes to 0, and
    // end becomes 1.
    m_EndPos = nLen - nTail;
}

void CRingBuffer::CopyOut(int nFrom, void* pDest, int nLen) const
{
    if (nLen <= 0)
        return;
    char* pBytes = static_cast<char*>(pDest);
    const int nTail = m_nCapacity - nFrom;
    if (nLen <= nTail) {
        std::memcpy(pBytes, m_pData + nFrom, nLen);
        return;
    }
    std::memcpy(pBytes, m_pData + nFrom, nTail);
    std::memcpy(pBytes + nTail, m_pData, nLen - nTail);
}

void CRingBuffer::ReadRaw(void* pDest, int nLen)
{
    if (nLen < 0)
        return;
    if (GetDataLen() < nLen) {
        KernelAssert("GetDataLen() >= datalen", kKernelSource, 229);
        return;
    }
    CopyOut(m_BeginPos, pDest, nLen);
    m_BeginPos = (m_BeginPos + nLen) % m_nCapacity;
}

bool CRingBuffer::PushRecord(const void* pData, int nLen)
{
    // Prefix and payload are checked together, so a prefix is never written without its payload; a
    // zero-length record stores only the prefix.
    if (nLen < 0 || static_cast<long long>(nLen) + kLenPrefix > GetFreeLen())
        return false;
    const int32_t nPrefix = nLen;
    WriteRaw(&nPrefix, kLenPrefix);
    WriteRaw(pData, nLen);
    return true;
}

int CRingBuffer::PopRecord(void* pDest, int nDestCapacity)
{
    if (m_BeginPos == m_EndPos)
        return -1;
    // A record that cannot be taken whole stays where it is.
    const int nStored = GetDataLen();
    if (nStored < kLenPrefix) {
        KernelAssert("GetDataLen() >= datalen", kKernelSource, 229);
        return -1;
    }
    int32_t nLen = 0;
    // The length is copied without moving begin, so every failure below leaves the record in
    // place.
    CopyOut(m_BeginPos, &nLen, kLenPrefix);
    if (nLen < 0)
        return -1;
    if (nLen > nDestCapacity) {
        KernelAssert("datalen <= maxdatalen", kKernelSource, 265);
        return -1;
    }
    if (nStored - kLenPrefix < nLen) {
        KernelAssert("GetDataLen() >= datalen", kKernelSource, 229);
        return -1;
    }
    m_BeginPos = (m_BeginPos + kLenPrefix) % m_nCapacity;
    ReadRaw(pDest, nLen);
    return nLen;
}

void CRingBuffer::Clear()
{
    m_BeginPos = 0;
    m_EndPos = 0;
}
