/*
 * Writes request bodies into the network module's shared send buffer and sends them. The
 * constructor fetches the buffer and may zero it first. Every write first calls Reserve, which
 * cuts the count to the room left and marks the request as cut when short. It then calls Advance,
 * which moves the position by the full count asked for and raises Length, capped at the buffer's
 * end. Send and SendVia refuse when there was no buffer or any write was cut.
 */
#include "GameLogic/Shared/Request.h"

#include <cstring>
#include <string_view>
#include "GameLogic/Shared/GbkText.h"

namespace {
constexpr size_t kBufferSize = static_cast<size_t>(kSendBufferSize);
}  // namespace

Request::Request(ILoginMgr* pLoginMgr, ClearMode eMode) : m_pLoginMgr(pLoginMgr)
{
    if (m_pLoginMgr == nullptr)
        return;
    m_pBuffer = m_pLoginMgr->GetSendBuffer();
    if (m_pBuffer != nullptr && eMode == kClearAll)
        std::memset(m_pBuffer, 0, kBufferSize);
}

size_t Request::Reserve(size_t nCount)
{
    // After At or a cut write the position can lie past the end, so the room is 0 there instead of
    // a wrapped difference.
    const size_t nRoom = m_nPos < kBufferSize ? kBufferSize - m_nPos : 0;
    if (nCount <= nRoom)
        return nCount;
    m_bCut = true;
    return nRoom;
}

void Request::Advance(size_t nCount)
{
    // Saturates instead of wrapping. The position moves by the whole count even when the write was
    // cut, so every later write also finds no room.
    m_nPos = nCount <= SIZE_MAX - m_nPos ? m_nPos + nCount : SIZE_MAX;
    const size_t nEnd = m_nPos < kBufferSize ? m_nPos : kBufferSize;
    if (nEnd > m_nLength)
        m_nLength = nEnd;
}

Request& Request::PutLE(uint64_t uValue, size_t nBytes)
{
    if (m_pBuffer == nullptr)
        return *this;
    const size_t nFit = Reserve(nBytes);
    // Least significant byte first: U16(0x1234) writes 0x34, then 0x12.
    for (size_t i = 0; i < nFit; ++i)
        m_pBuffer[m_nPos + i] = static_cast<unsigned char>(uValue >> (8 * i));
    Advance(nBytes);
    return *this;
}

Request& Request::Bytes(const void* pData, size_t nCount)
{
    if (m_pBuffer == nullptr)
        return *this;
    const size_t nFit = Reserve(nCount);
    if (nFit != 0) {
        if (pData != nullptr)
            std::memcpy(m_pBuffer + m_nPos, pData, nFit);
        else
            std::memset(m_pBuffer + m_nPos, 0, nFit);
    }
    Advance(nCount);
    return *this;
}

Request& Request::Text(const char* szText, size_t nWidth)
{
    if (m_pBuffer == nullptr || nWidth == 0)
        return *this;
    // strnlen reads at most nWidth bytes, so a text with no terminator inside the width is not
    // read any further.
    const size_t nText = szText ? GbkFitLength(std::string_view(szText, strnlen(szText, nWidth)), nWidth - 1) : 0;
    Bytes(szText, nText);
    return Zeros(nWidth - nText);
}

Request& Request::Zeros(size_t nCount)
{
    return Bytes(nullptr, nCount);
}

Request& Request::At(size_t nOffset)
{
    // Length is left alone: going back to rewrite a field keeps the furthest end already written.
    m_nPos = nOffset;
    return *this;
}

bool Request::Send(int nMsgId)
{
    if (!CanSend())
        return false;
    return m_pLoginMgr->SendMessage(nMsgId, 10000, 0, 0) != 0;
}

bool Request::SendVia(INetSender* pSender, int nKind, int nMsgId)
{
    if (!CanSend() || pSender == nullptr)
        return false;
    return pSender->Send(nKind, nMsgId, m_pBuffer, 1, -1, -1) != 0;
}
