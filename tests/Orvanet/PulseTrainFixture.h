#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "BodyBytes.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"

// A pulse entry: pulse id and its grade-0, grade-1 and grade-2 stars.
using PulseEntry = std::array<int, 4>;

// One 38-byte page record; nCount overrides the pulse count byte when set.
struct PageRecord
{
    int nPage = 1;
    int nLeft = 10;
    std::vector<PulseEntry> pulses;
    int nHoleFlag = 0;
    int nHoleValue = 0;
    int nCount = -100;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes(38, 0);
        bytes[0] = static_cast<uint8_t>(nPage);
        bytes[1] = static_cast<uint8_t>(nLeft);
        bytes[2] = static_cast<uint8_t>(nCount != -100 ? nCount : static_cast<int>(pulses.size()));
        for (size_t k = 0; k < pulses.size() && k < 8; ++k)
            for (size_t i = 0; i < 4; ++i)
                bytes[3 + 4 * k + i] = static_cast<uint8_t>(pulses[k][i]);
        bytes[35] = static_cast<uint8_t>(nHoleFlag);
        bytes[36] = static_cast<uint8_t>(nHoleValue);
        bytes[37] = static_cast<uint8_t>(nHoleValue >> 8);
        return bytes;
    }
};

inline std::vector<uint8_t> PulseReply(int nOp, const std::vector<uint8_t>& rest)
{
    return WithHead({58, static_cast<uint8_t>(nOp)}, rest);
}

inline std::vector<uint8_t> QueryReply(const std::vector<PageRecord>& pages)
{
    std::vector<uint8_t> rest = {static_cast<uint8_t>(pages.size())};
    for (const PageRecord& page : pages) {
        const std::vector<uint8_t> bytes = page.Bytes();
        rest.insert(rest.end(), bytes.begin(), bytes.end());
    }
    return PulseReply(1, rest);
}

// The core with pulse rows 1-8 (attribute kind pulse % 3 + 1, values
// 10 x pulse + grade), page rows 1-3 and the gem, cost and undo-cost tables.
class PulseTrainTest : public HostTest
{
protected:
    static constexpr int kGem = 9001;

    void SetUp() override
    {
        SimDataTable& pulses = host.resourceMgr.AddTable(121, 47);
        for (int nPulse = 1; nPulse <= 8; ++nPulse) {
            std::vector<uint8_t> row(47, 0);
            row[0] = static_cast<uint8_t>(nPulse);
            const std::string strName = "脉" + std::to_string(nPulse);
            std::copy(strName.begin(), strName.end(), row.begin() + 1);
            row[33] = static_cast<uint8_t>(nPulse % 3 + 1);
            for (int g = 0; g < 3; ++g)
                row[35 + 4 * static_cast<size_t>(g)] = static_cast<uint8_t>(10 * nPulse + g);
            pulses.AddRecord(row);
        }
        SimDataTable& pages = host.resourceMgr.AddTable(122, 8);
        for (int nPage = 1; nPage <= 3; ++nPage)
            pageRows[nPage - 1] = pages.AddRecord({static_cast<uint8_t>(nPage), 2, 0, 0x2c, 0x01, 12, 0, 50});
        SimDataTable& gems = host.resourceMgr.AddTable(123, 7);
        gems.AddRecord({0x29, 0x23, 0, 0, 4, 5, 0});  // kGem: 4 hole value, 5 points a piece
        SimDataTable& undoCosts = host.resourceMgr.AddTable(124, 15);
        for (int nStars = 0; nStars <= 7; ++nStars)
            undoCosts.AddRecord({static_cast<uint8_t>(nStars), static_cast<uint8_t>(nStars), 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0,
                                 static_cast<uint8_t>(nStars + 1), 0});
        for (const char* szName : {"力量", "敏捷", "体质"})
            host.itemLogic.attrNames[static_cast<int>(host.itemLogic.attrNames.size()) + 1] = szName;
        SimDataTable& costs = host.resourceMgr.AddTable(92, 42);
        std::vector<uint8_t> row40 = {40, 0}, row39 = {39, 0};
        for (uint8_t i = 0; i < 10; ++i) {
            row40.insert(row40.end(), {static_cast<uint8_t>(100 + i), 0, 0, 0});
            row39.insert(row39.end(), {i, 0, 0, 0});
        }
        costs.AddRecord(row40);
        costs.AddRecord(row39);
        LoadAndInit(&CreateOrvanet, "Orvanet");
        initLines = host.recorder.lines;
        host.recorder.Clear();
    }

    CPulseTrain& Train() { return COrvanet::GetSingletonPtr()->GetPulseTrain(); }
    void Reply(const std::vector<uint8_t>& body) { EXPECT_EQ(host.Message(15, WithMiscResult(body)), 1); }
    void StorePages(const std::vector<PageRecord>& pages)
    {
        Reply(QueryReply(pages));
        host.recorder.Clear();
    }
    // The sends and UI events in the order they crossed, as transcript lines.
    std::vector<std::string> SendsAndEvents() const
    {
        std::vector<std::string> lines;
        for (const std::string& strLine : host.recorder.lines)
            if (strLine.rfind("send", 0) == 0 || strLine.rfind("ui ", 0) == 0)
                lines.push_back(strLine);
        return lines;
    }
    // Every result of a Lua call, each through tostring, joined by commas.
    std::string Results(const std::string& strCall)
    {
        return host
            .EvalLua("(function(...) local n = select('#', ...) local t = {...}"
                     " for i = 1, n do t[i] = tostring(t[i]) end return table.concat(t, ',', 1, n) end)(" +
                     strCall + ")")
            .strText;
    }

    std::vector<std::string> initLines;  // the transcript of the core's init
    // Page rows 1-3: hole kind 2, full value 300, 12 stars named, 50 grade-0 stars open the hole.
    uint8_t* pageRows[3] = {};
};
