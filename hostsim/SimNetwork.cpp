/*
 * Answers the game's network calls from settable maps and records each send, with a copy of its
 * whole body, through RecordSend; SimNetSender reaches the same recording.
 */
#include "hostsim/SimNetwork.h"

#include "hostsim/SimModuleManager.h"

namespace {
const char* Lookup(const std::map<int, std::string>& names, int nKey, const char* szMissing)
{
    auto it = names.find(nKey);
    // The pointer is into the map's own string, valid while that entry is left alone.
    return it == names.end() ? szMissing : it->second.c_str();
}
}  // namespace

SimLoginMgr::SimLoginMgr(Recorder& recorder, SimModuleManager& manager)
    : TSimModule<ILoginMgr>("LoginMgr"), m_recorder(recorder), m_manager(manager)
{
}

int SimLoginMgr::SendMessage(int nMsgId, int, int, int)
{
    // Kind -1 marks a send through the shared buffer; its contents are copied even when
    // GetSendBuffer answers null.
    RecordSend(-1, nMsgId, m_buffer);
    return nSendResult;
}

void SimLoginMgr::RecordSend(int nKind, int nMsgId, const unsigned char* pBody)
{
    if (!m_recorder.Keeps())
        return;
    SentMessage msg;
    msg.nMsgId = nMsgId;
    msg.nKind = nKind;
    // Every body, the shared buffer's or a sender's own, is send-buffer sized.
    if (pBody != nullptr)
        msg.body.assign(pBody, pBody + kSendBufferSize);
    m_recorder.sent.push_back(msg);
    const std::string strHex = msg.Hex();
    if (nKind < 0)
        m_recorder.Line("send " + std::to_string(nMsgId) + " " + strHex);
    else
        m_recorder.Line("send-kind " + std::to_string(nKind) + " " + std::to_string(nMsgId) + " " + strHex);
}

const char* SimLoginMgr::GetKindName(signed char cCode)
{
    // An unknown kind gives an empty name, while unknown zones and servers give null.
    return Lookup(kindNames, cCode, "");
}

const char* SimLoginMgr::GetZoneName(int nZoneCode)
{
    return Lookup(zoneNames, nZoneCode, nullptr);
}

const char* SimLoginMgr::GetServerName(int nZoneId)
{
    return Lookup(serverNames, nZoneId, nullptr);
}

int SimLoginMgr::GetItemModel(int nTemplateId)
{
    auto it = itemModels.find(nTemplateId);
    return it == itemModels.end() ? 0 : it->second;
}

int SimLoginMgr::PostHostEvent(int nCategory, int nEventId, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4)
{
    // Posted under this module's id; it reaches subscribers only at the next DeliverPosted.
    return m_manager.PostEvent(GetId(), nCategory, nEventId, p1, p2, p3, p4);
}
