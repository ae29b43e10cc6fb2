#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "BodyBytes.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"

// The 166-byte marriage record as the server sends it.
struct MarriageRecord
{
    int nMarried = 1;
    uint64_t uPartnerGid = 0;
    std::string strPartner;
    int nDivorceTime = 0;
    int nWeddingTime = 0;
    int nLoveValue = 0;
    std::string strLoveMsg;
    int nMarryMap = 0;
    int nMarryFashion = 0;

    std::vector<uint8_t> Bytes() const
    {
        BodyBytes body;
        body.U8(nMarried).U64(uPartnerGid).Text(strPartner, 32).I32(nDivorceTime).I32(nWeddingTime).U8(0);
        body.I32(nLoveValue).Text(strLoveMsg, 101).U16(nMarryMap).I32(nMarryFashion).Zeros(5);
        return body.bytes;
    }
};

// The core with its marriage member, through the stand-in host: a player
// "Alice" of gender 1 and the helper module's value 7. Tests that need
// host state before the core starts set it in PrepareHost.
class MarriageTest : public HostTest
{
protected:
    static constexpr uint64_t kOwnGid = 0x0000000500000001ull;
    static constexpr uint64_t kPartnerGid = 0x0000000100000002ull;

    void SetUp() override
    {
        host.kept.estimation.nEnterId = 7;
        host.actorMgr.mainActor.strName = "Alice";
        host.actorMgr.mainActor.nGid = static_cast<int64_t>(kOwnGid);
        host.actorMgr.mainActor.nGender = 1;
        host.SetServerTime(1342665015);  // 2012-07-19 10:30:15 at UTC+8
        PrepareHost();
        host.effectMgr.missing.insert("TX62_16800.eff");  // the prayer tree's lasting highlight stays out of the effects seen
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }
    virtual void PrepareHost() {}

    CMarriage& Marriage() { return COrvanet::GetSingletonPtr()->GetMarriage(); }

    // A message-124 reply of the type with its payload.
    void Reply(int nType, const std::vector<uint8_t>& payload, int nResult = 0)
    {
        host.Message(124, BodyBytes().U16(nResult).U8(nType).Append(payload).bytes);
    }
    void ReceiveRecord(const MarriageRecord& record) { Reply(5, record.Bytes()); }

    // The marriage request of message 31 as sent: the channel, the helper's value and 124, then the request.
    static std::string MarryRequest(const std::string& strRequestHex)
    {
        return "31 64 07 00 00 00 7c " + strRequestHex;
    }

    // An item of the function code held in a bag slot of the item system.
    void HoldInBag(int nSlot, int nTypeId, int nCode)
    {
        host.itemLogic.SetTemplate(nTypeId, nCode);
        host.kept.itemSystem.containers[1].Hold(nSlot, nTypeId, &host.itemLogic.templates[nTypeId]);
    }
};
