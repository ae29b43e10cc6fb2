#pragma once
#include <cstddef>
#include <cstdint>
#include "INetwork.h"

// A request body written into the network module's shared send buffer, packed
// and little-endian, from offset 0 on. The buffer is asked for anew by every
// request and never kept beyond it. Without a network module or buffer the
// request is invalid: it writes nothing and sends nothing.
//
// Writes that would pass the end of the buffer are cut at its end; a request
// that had to be cut is not sent, since the server would get a wrong body.
class Request
{
public:
    enum ClearMode
    {
        kClearAll,  // zero the whole buffer first
        kKeepRest,  // write only our own bytes; the rest keeps the previous request
    };

    Request(ILoginMgr* pLoginMgr, ClearMode eMode);
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    // A send buffer was available.
    bool IsValid() const { return m_pBuffer != nullptr; }

    Request& U8(uint8_t uValue) { return PutLE(uValue, 1); }
    Request& I8(int8_t nValue) { return PutLE(static_cast<uint8_t>(nValue), 1); }
    Request& U16(uint16_t uValue) { return PutLE(uValue, 2); }
    Request& I16(int16_t nValue) { return PutLE(static_cast<uint16_t>(nValue), 2); }
    Request& U32(uint32_t uValue) { return PutLE(uValue, 4); }
    Request& I32(int32_t nValue) { return PutLE(static_cast<uint32_t>(nValue), 4); }
    Request& U64(uint64_t uValue) { return PutLE(uValue, 8); }
    Request& I64(int64_t nValue) { return PutLE(static_cast<uint64_t>(nValue), 8); }
    // Raw bytes; a null source writes zeros.
    Request& Bytes(const void* pData, size_t nCount);
    // A fixed-width text field: at most nWidth - 1 bytes of the text, ending on
    // a whole GBK character, then zeros up to the width, so the field is always terminated.
    Request& Text(const char* szText, size_t nWidth);
    Request& Zeros(size_t nCount);
    // Moves the write position; later writes continue from there.
    Request& At(size_t nOffset);

    // One past the furthest byte written (capped at the buffer size).
    size_t Length() const { return m_nLength; }

    // ILoginMgr::SendMessage(id, 10000, 0, 0); true when the module sent it.
    bool Send(int nMsgId);
    // The same buffer through the second sender: Send(kind, id, buffer, 1, -1, -1).
    bool SendVia(INetSender* pSender, int nKind, int nMsgId);

private:
    Request& PutLE(uint64_t uValue, size_t nBytes);
    // Room left at the write position, at most nCount; marks the request as cut when short.
    size_t Reserve(size_t nCount);
    void Advance(size_t nCount);
    bool CanSend() const { return m_pBuffer != nullptr && !m_bCut; }

    ILoginMgr* m_pLoginMgr = nullptr;
    unsigned char* m_pBuffer = nullptr;
    size_t m_nPos = 0;
    size_t m_nLength = 0;
    bool m_bCut = false;
};
