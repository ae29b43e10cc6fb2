#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

// The core with its carnival, the player "Alice" with GID 77.
class CarnivalTest : public HostTest
{
protected:
    static constexpr int64_t kOwnGid = 77;
    static constexpr int64_t kOpponentGid = 0x100000005;

    void SetUp() override
    {
        CCarnival::ResetLoadState();
        host.actorMgr.mainActor.strName = "Alice";
        host.actorMgr.mainActor.nGid = kOwnGid;
        PrepareHost();
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }

    // What the host holds before the core starts.
    virtual void PrepareHost() {}

    // A reply of activity 123 with its payload from byte 6.
    static BodyBuilder Reply(int nOp, int nResult = 0)
    {
        BodyBuilder body;
        body.U8(0, 4).I16(1, static_cast<int16_t>(nResult)).U16(3, 123).U8(5, static_cast<uint8_t>(nOp));
        return body;
    }
    void Send(const BodyBuilder& body) { host.Message(112, body.Bytes()); }

    // The server's record of one throw, as the payload of op 3.
    static BodyBuilder DiceReply(int nRound, int64_t nGid, const std::vector<int>& faces, int nWon = 0, int nCheats = 0)
    {
        BodyBuilder body = Reply(3);
        body.U8(6, static_cast<uint8_t>(nRound)).U8(7, static_cast<uint8_t>(nWon)).I64(8, nGid);
        for (size_t i = 0; i < faces.size(); ++i)
            body.U8(16 + i, static_cast<uint8_t>(faces[i]));
        body.U8(22, static_cast<uint8_t>(nCheats)).U8(6 + 48, 0);
        return body;
    }
    // A re-throw: the record from its GID on.
    static BodyBuilder CheatReply(int64_t nGid, const std::vector<int>& faces, int nCheats)
    {
        BodyBuilder body = Reply(4);
        body.I64(6, nGid);
        for (size_t i = 0; i < faces.size(); ++i)
            body.U8(14 + i, static_cast<uint8_t>(faces[i]));
        body.U8(20, static_cast<uint8_t>(nCheats)).U8(6 + 46, 0);
        return body;
    }
    static BodyBuilder PKInfo(int64_t nGid, const std::string& strName, int nType)
    {
        return Reply(10).I64(6, nGid).Text(14, strName).U8(46, static_cast<uint8_t>(nType));
    }
    void SetPoints(int nPoints, int nCoupons = 0)
    {
        Send(Reply(5).I32(6, nPoints).I32(10, nCoupons));
    }

    // The UI events of these ids fired so far, as "<id> <text>".
    std::vector<std::string> Fired(std::initializer_list<int> ids) const
    {
        std::vector<std::string> lines;
        for (const FiredUIEvent& event : host.recorder.ui)
            for (int nId : ids)
                if (event.nId == nId)
                    lines.push_back(std::to_string(event.nId) + " " + event.strText);
        return lines;
    }
    std::vector<std::string> TipTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownTip& tip : host.recorder.tips)
            texts.push_back(tip.bText ? tip.strText : std::to_string(tip.nStringId));
        return texts;
    }
    // The send buffer's first bytes of each message 112 sent, as hex.
    std::vector<std::string> SentHeads(size_t nBytes) const
    {
        std::vector<std::string> heads;
        for (const SentMessage& msg : host.recorder.sent)
            if (msg.nMsgId == 112)
                heads.push_back(HexBytes(msg.body.data(), std::min(nBytes, msg.body.size())));
        return heads;
    }
    void Clear()
    {
        host.recorder.Clear();
        host.infoSystem.printed.clear();
    }
};
