#pragma once
#include <map>
#include <string>
#include "INetwork.h"
#include "hostsim/Recorder.h"
#include "hostsim/SimModule.h"

class SimModuleManager;

// The network module: one shared send buffer; every send is recorded with a
// snapshot of the whole buffer.
class SimLoginMgr : public TSimModule<ILoginMgr>
{
public:
    SimLoginMgr(Recorder& recorder, SimModuleManager& manager);

    unsigned char* GetSendBuffer() override { return m_bHasBuffer ? m_buffer : nullptr; }
    int SendMessage(int nMsgId, int nConst, int a, int b) override;
    const char* GetKindName(signed char cCode) override;
    const char* GetZoneName(int nZoneCode) override;
    const char* GetServerName(int nZoneId) override;
    int GetItemModel(int nTemplateId) override;
    int PostHostEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) override;

    // Settable answers.
    std::map<int, std::string> kindNames, zoneNames, serverNames;
    // Item template id to model; 0 for others.
    std::map<int, int> itemModels;
    void SetHasBuffer(bool bOn) { m_bHasBuffer = bOn; }
    // What a send answers, of either sender (not 0: sent); the send is recorded whatever it answers.
    int nSendResult = 1;
    // Records a send by the second sender of the shared buffer or a body of its own.
    void RecordSend(int nKind, int nMsgId, const unsigned char* pBody);

private:
    Recorder& m_recorder;
    SimModuleManager& m_manager;
    bool m_bHasBuffer = true;
    unsigned char m_buffer[kSendBufferSize] = {};
};

// The second sender, a plain module.
class SimNetSender : public TSimModule<INetSender>
{
public:
    explicit SimNetSender(SimLoginMgr& loginMgr) : TSimModule<INetSender>("NetSender"), m_loginMgr(loginMgr) {}
    int Send(int nKind, int nMsgId, const unsigned char* pBody, int, int, int) override
    {
        m_loginMgr.RecordSend(nKind, nMsgId, pBody);
        return m_loginMgr.nSendResult;
    }

private:
    SimLoginMgr& m_loginMgr;
};
