#pragma once
#include <cstdint>
#include "IModule.h"

// Size of the network module's shared send buffer.
constexpr int kSendBufferSize = 15210;

// The host's network module ("LoginMgr").
class ILoginMgr : public IModule
{
public:
    // The one shared send buffer, valid until the next send.
    virtual unsigned char* GetSendBuffer() = 0;
    // Send the buffer's body under the message id; non-zero when sent.
    virtual int SendMessage(int nMsgId, int nConst, int a, int b) = 0;
    // The display text of a one-byte kind code in ranking rows and lists.
    virtual const char* GetKindName(signed char cCode) = 0;
    // The zone's name, or null.
    virtual const char* GetZoneName(int nZoneCode) = 0;
    // The server's name, or null.
    virtual const char* GetServerName(int nZoneId) = 0;
    // The equipment model of an item template.
    virtual int GetItemModel(int nTemplateId) = 0;
    // Raise a host event through the network module.
    virtual int PostHostEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) = 0;
};

// The second sender ("NetSender"): a prepared body with a send kind.
class INetSender : public IModule
{
public:
    // Send the body under the message id with a send kind.
    virtual int Send(int nKind, int nMsgId, const unsigned char* pBody, int a, int b, int c) = 0;
};
