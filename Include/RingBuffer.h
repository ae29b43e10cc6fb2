#pragma once

// First-in first-out queue of length-prefixed records in one fixed array.
// One byte always stays free, so at most capacity - 1 bytes are stored.
class CRingBuffer
{
public:
    explicit CRingBuffer(int nCapacity);
    ~CRingBuffer();
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // Bytes stored.
    int GetDataLen() const;
    // Bytes that can still be written.
    int GetFreeLen() const;
    // Whether nLen more bytes fit.
    bool HasFreeLen(int nLen) const;
    // Append raw bytes, wrapping at the end of the array; refused when they do not fit.
    void WriteRaw(const void* pData, int nLen);
    // Take raw bytes, wrapping; refused when fewer are stored.
    void ReadRaw(void* pDest, int nLen);
    // Append one record (4-byte length, then the bytes); false when it does not fit.
    bool PushRecord(const void* pData, int nLen);
    // Take the oldest record into pDest; its length, or -1 when there is none
    // or it is broken or longer than nDestCapacity (then it stays queued).
    int PopRecord(void* pDest, int nDestCapacity);
    // Drop everything.
    void Clear();

private:
    void CopyOut(int nFrom, void* pDest, int nLen) const;

    char* m_pData;
    int m_nCapacity;
    int m_BeginPos = 0;
    int m_EndPos = 0;
};
