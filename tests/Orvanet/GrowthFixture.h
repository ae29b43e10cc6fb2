/*
 * Loads the growth guide with LoadAndInit and encodes the bodies of replies 21 and 22 byte by byte
 * at fixed offsets, with helpers that evaluate Lua expressions for their number or text.
 */
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/GrowthHelper.h"
#include "GameLogic/Shared/DateTime.h"
#include "HostTest.h"
#include "RecordBytes.h"
#include "hostsim/SimVelmark.h"

// The growth guide on the stand-in host with a recording achievement module
// and the library clock on the host's server clock.
class GrowthFixture : public HostTest
{
protected:
    static constexpr const char* kActListPath = "resbin\\pxm\\zk7_act_list_desc.bin";
    static constexpr const char* kMarkPath = "res\\uires\\sketchmap\\objectyellow_s.gsa";

    // Both hooks must be in place before Start; TearDown clears the clock again so later tests do
    // not read this fixture's host.
    void SetUp() override
    {
        stDateTime::SetClock(&host.sync);
        host.manager.AddHostModule("Velmark", &velmark);
    }
    void TearDown() override { stDateTime::SetClock(nullptr); }

    IModule* Start() { return LoadAndInit(&CreateGrowthHelper, "GrowthHelper"); }
    void SetNow(int nYear, int nMon, int nDay, int nHour, int nMin)
    {
        // The time becomes the host's server time, which the date library reads through the clock
        // set in SetUp.
        host.SetServerTime(stDateTime().Set(nYear, nMon, nDay, nHour, nMin, 0).ToTime());
    }

    // A reply 21: ten values, a GID, two texts of up to 32 bytes and a number.
    static std::vector<uint8_t> BattlePowerReply(const std::vector<int>& values, int64_t nGid = 0,
                                                 const std::string& strFirst = "", const std::string& strSecond = "",
                                                 int nNumber = 0, int nResult = 0)
    {
        // Of the 97 bytes: kind at 0, result at 1 (2 bytes), values at 3 + 2i up to byte 22, GID
        // low half at 23 and high half at 27, texts of 32 bytes at 31 and 63, and the number at
        // 95. Fewer than ten values leave the rest zero.
        RecordBytes body(97);
        body.Int(0, 21, 1).Int(1, nResult, 2);
        for (size_t i = 0; i < values.size(); ++i)
            body.Int(3 + 2 * i, values[i], 2);
        body.Int(23, static_cast<int>(nGid), 4).Int(27, static_cast<int>(nGid >> 32), 4);
        body.Text(31, strFirst).Text(63, strSecond).Int(95, nNumber, 2);
        return body.Bytes();
    }

    struct Progress
    {
        int nId, nGet, nValue;
    };
    static std::vector<uint8_t> ProgressReply(const std::vector<Progress>& entries, int nResult = 0)
    {
        // Each entry takes 6 bytes from offset 4: id (2), nGet (1), one unwritten byte, then the
        // value (2). The entry count is a single byte at 3.
        RecordBytes body(4 + 6 * entries.size());
        body.Int(0, 22, 1).Int(1, nResult, 2).Int(3, static_cast<int>(entries.size()), 1);
        for (size_t k = 0; k < entries.size(); ++k)
            body.Int(4 + 6 * k, entries[k].nId, 2).Int(6 + 6 * k, entries[k].nGet, 1).Int(8 + 6 * k, entries[k].nValue, 2);
        return body.Bytes();
    }

    double Number(const std::string& strExpr) { return host.EvalLua(strExpr).dNumber; }
    std::string Text(const std::string& strExpr) { return host.EvalLua(strExpr).strText; }

    SimVelmark velmark;
};
