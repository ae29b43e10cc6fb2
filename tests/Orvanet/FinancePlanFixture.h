#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"
#include "Orvanet/LuaResults.h"
#include "Velmark/BodyBuilder.h"

// Server times in UTC+8. The pages: purchase from 2012-12-01, rebates from
// 12-10 to 12-24 in seven periods of two days, the celebrity page 12-26 to 12-28.
constexpr int64_t kBeforeEverything = 1353384000;  // 2012-11-20 12:00
constexpr int64_t kBuyPage = 1354680000;           // 2012-12-05 12:00
constexpr int64_t kPeriod1 = 1355198400;           // 2012-12-11 12:00
constexpr int64_t kPeriod2 = kPeriod1 + 2 * 86400;
constexpr int64_t kPeriod3 = kPeriod1 + 4 * 86400;
constexpr int64_t kAfterRebates = 1356408000;      // 2012-12-25 12:00
constexpr int64_t kDay = 86400;

// The core with its finance plan, the windows above set by the script.
class FinancePlanTest : public HostTest
{
protected:
    void SetUp() override
    {
        host.RunLua(
            "gFPBuyPageStartTime = 1212010000 gFPGetBounsPageStartTime = 1212100000 gFPGetBounsPageEndTime = 1212240000 "
            "gFPCelebrityPageStartTime = 1212260000 gFPCelebrityPageEndTime = 1212280000 "
            "gFPPhase1StartTime = 1212120000 gFPPhase2StartTime = 1212140000 gFPPhase3StartTime = 1212160000 "
            "gFPPhase4StartTime = 1212180000 gFPPhase5StartTime = 1212200000 gFPPhase6StartTime = 1212220000");
        host.itemLogic.itemNames[20747562] = "Plan3Ticket";
        host.itemLogic.itemTypeNames[20747562] = "Plan3Type";
        host.SetServerTime(kPeriod1);
        PrepareHost();
        LoadAndInit(&CreateOrvanet, "Orvanet");
        Clear();
    }
    // What the host holds before the core starts.
    virtual void PrepareHost() {}

    void Clear()
    {
        host.recorder.Clear();
        host.infoSystem.printed.clear();
        host.infoSystem.printedF.clear();
    }
    // Counter reply of activity 109 as the server sends it (category 19, byte 3 = 2).
    void CounterReply(std::initializer_list<std::pair<int, int>> entries, int nKind = 2, int nActivity = 109)
    {
        BodyBuilder body;
        body.U8(0, 19).U8(3, static_cast<uint8_t>(nKind)).U16(4, static_cast<uint16_t>(nActivity));
        body.U8(6, static_cast<uint8_t>(entries.size()));
        size_t nAt = 7;
        for (const auto& [nId, nValue] : entries) {
            body.U8(nAt, static_cast<uint8_t>(nId)).I32(nAt + 1, nValue);
            nAt += 5;
        }
        host.Message(112, body.Bytes());
    }
    // A system tip of kind 27 as message 32 brings it.
    void SystemTip(int nTipId, const std::string& strText, int nKind = 27)
    {
        BodyBuilder body;
        body.U16(0, static_cast<uint16_t>(nKind)).I32(47, nTipId).Text(53, strText).U8(53 + strText.size(), 0);
        host.Message(32, body.Bytes());
    }
    // The first bytes of every message sent, as "<id> <hex>".
    std::vector<std::string> SentHeads(size_t nBytes) const
    {
        std::vector<std::string> heads;
        for (const SentMessage& msg : host.recorder.sent)
            heads.push_back(std::to_string(msg.nMsgId) + " " + HexBytes(msg.body.data(), std::min(nBytes, msg.body.size())));
        return heads;
    }
    void SetMarker(bool bOn)
    {
        if (bOn)
            std::ofstream("#ZQRUNX#").put('1');
        else
            std::remove("#ZQRUNX#");
    }
    // The fields of the rebate table of the plan at that position.
    std::string ItemInfo(int nPosition)
    {
        return LuaTableFields(host, "lua_GetBounsItemInfo(" + std::to_string(nPosition) + ")",
                              {"Tpye", "times", "gold", "timeInterval", "canGet"});
    }
};
