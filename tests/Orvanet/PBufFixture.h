#pragma once
#include <string>
#include <vector>
#include "GameLogic/Orvanet/PBufActivities.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

// The harvest and world-cup module through the stand-in host; the player is actor 9001.
class PBufFixture : public HostTest
{
protected:
    static constexpr int kPlayerId = 9001;

    void SetUp() override { host.actorMgr.nMainActorId = kPlayerId; }

    CPBufActivities& Load()
    {
        EXPECT_NE(LoadAndInit(&CreatePBufActivities, "PBufActivities"), nullptr);
        host.recorder.Clear();
        return *CPBufActivities::GetSingletonPtr();
    }

    // The texts of UI event 399 since the last clear.
    std::vector<std::string> Panel() const
    {
        std::vector<std::string> texts;
        for (const FiredUIEvent& ui : host.recorder.ui)
            if (ui.nId == 399)
                texts.push_back(ui.strText);
        return texts;
    }

    std::vector<std::string> TakePanel()
    {
        std::vector<std::string> texts = Panel();
        host.recorder.Clear();
        return texts;
    }

    // Message 29 for the player with one status entry.
    int StatusMsg(int nStatusId, int nLevel, int nActorId = kPlayerId, int nBlock = 1)
    {
        BodyBuilder body(12 + 19);
        body.I32(0, nActorId).U8(4, uint8_t(nBlock)).U8(11, 1).I16(12, int16_t(nStatusId)).I16(14, int16_t(nLevel));
        return host.Message(29, body.Bytes());
    }

    // Message 155 with the two lists.
    int Notice(int nType, std::vector<int> list1, std::vector<int> list2)
    {
        BodyBuilder body(31);
        body.U8(0, uint8_t(nType)).U8(1, uint8_t(list1.size())).U8(22, uint8_t(list2.size()));
        for (size_t i = 0; i < list1.size(); ++i)
            body.I32(2 + 4 * i, list1[i]);
        for (size_t i = 0; i < list2.size(); ++i)
            body.I32(23 + 4 * i, list2[i]);
        return host.Message(155, body.Bytes());
    }

    // A world-cup reply of activity 23 with the operation's data from byte 6.
    int WorldCupReply(int nOp, const BodyBuilder& data = BodyBuilder(), int nResult = 0)
    {
        BodyBuilder body(6);
        body.U8(0, 4).I16(1, int16_t(nResult)).U16(3, 23).U8(5, uint8_t(nOp));
        for (size_t i = 0; i < data.Size(); ++i)
            body.U8(6 + i, data.Bytes()[i]);
        return host.Message(112, body.Bytes());
    }

    // Sent messages as "<id> <first n bytes>".
    std::vector<std::string> Sent(size_t nBytes) const
    {
        std::vector<std::string> lines;
        for (const SentMessage& msg : host.recorder.sent)
            lines.push_back(std::to_string(msg.nMsgId) + " " + HexBytes(msg.body.data(), nBytes));
        return lines;
    }

    double Field(const std::string& strCall, const char* szKey)
    {
        return host.EvalLua(strCall + "." + szKey).dNumber;
    }

    std::string TextField(const std::string& strCall, const char* szKey)
    {
        return host.EvalLua(strCall + "." + szKey).strText;
    }
};
