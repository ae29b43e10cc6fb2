/*
 * Serves as the shared base of the VIP module tests. Helpers write binary records into host tables
 * 73 (VIP thresholds and per-level ints), 99 (welfare rows) and others. A test builds these tables
 * before LoadVip so the module finds them at init. SetUp fixes the server time at kNow. VipReply
 * wraps payloads as message-162 replies, and TipTexts and PostedEvents reduce the recorder to
 * plain lists.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "HostTest.h"

// The VIP module through the stand-in host, on 2023-11-15 06:13:20 local time.
class ZK7VIPFixture : public HostTest
{
protected:
    static constexpr int kNow = 1700000000;
    static constexpr int kDay = 86400;
    // kMidnight is kNow + 64000 seconds; the tests use it as the day boundary after kNow.
    static constexpr int kMidnight = 1700064000;  // 2023-11-16 00:00 local time

    // PutInt copies the int's four bytes in host order. PutI16 writes the low byte, then the next,
    // dropping any bits above 16.
    static void PutInt(uint8_t* pRecord, size_t nOffset, int nValue) { std::memcpy(pRecord + nOffset, &nValue, 4); }
    static void PutI16(uint8_t* pRecord, size_t nOffset, int nValue)
    {
        pRecord[nOffset] = static_cast<uint8_t>(nValue);
        pRecord[nOffset + 1] = static_cast<uint8_t>(nValue >> 8);
    }

    void SetUp() override { host.SetServerTime(kNow); }

    // Table 73's threshold record: 100, 300, 600, 1000, ... (150 rising thresholds).
    uint8_t* AddVipTable()
    {
        // This is a 608-byte record with key 3128 at offset 0 and 150 ints from offset 8. Each
        // threshold adds 100 × (n + 1), giving 100, 300, 600, 1000 and so on.
        uint8_t* pRecord = host.resourceMgr.Table(73, 8 + 4 * 150).AddRecord();
        PutInt(pRecord, 0, 3128);
        int nThreshold = 0;
        for (int n = 0; n < 150; ++n) {
            nThreshold += 100 * (n + 1);
            PutInt(pRecord, 8 + 4 * size_t(n), nThreshold);
        }
        return pRecord;
    }

    // Table 73's record of one int per VIP level (3129 proxy slots, 3127 wish cooldown).
    void AddLevelRecord(int nKey, int nValue)
    {
        uint8_t* pRecord = host.resourceMgr.Table(73, 8 + 4 * 150).AddRecord();
        PutInt(pRecord, 0, nKey);
        // Key 3127 places its values from offset 4 instead of 8. Only 149 values are written, so
        // offsets up to 4 + 4 × 148 are filled.
        const size_t nFirst = nKey == 3127 ? 4 : 8;
        for (int nLevel = 0; nLevel < 149; ++nLevel)
            PutInt(pRecord, nFirst + 4 * size_t(nLevel), nValue);
    }

    struct Welfare
    {
        int nId;
        const char* szName;
        std::vector<int> values;  // per VIP level 0 to 5
        int nCooldownHours;
        bool bDaily;
        int nStatusId;
        const char* szUnit = "";
    };
    // A row of table 99.
    void AddWelfare(const Welfare& welfare)
    {
        // A 96-byte row holds the id byte at 0, the name from 1, up to six level ints from 33, the
        // cooldown i16 at 57, the unit from 59, the daily flag at 91 and the status int at 92.
        // Strings are copied without their terminator, so a name longer than 32 bytes would run
        // into the values.
        uint8_t* pRecord = host.resourceMgr.Table(99, 96).AddRecord();
        pRecord[0] = static_cast<uint8_t>(welfare.nId);
        std::memcpy(pRecord + 1, welfare.szName, std::strlen(welfare.szName));
        for (size_t i = 0; i < welfare.values.size(); ++i)
            PutInt(pRecord, 33 + 4 * i, welfare.values[i]);
        PutI16(pRecord, 57, welfare.nCooldownHours);
        std::memcpy(pRecord + 59, welfare.szUnit, std::strlen(welfare.szUnit));
        pRecord[91] = welfare.bDaily ? 1 : 0;
        PutInt(pRecord, 92, welfare.nStatusId);
    }

    CZK7VIP* LoadVip()
    {
        LoadAndInit(&CreateZK7VIP, "ZK7VIP");
        return CZK7VIP::GetSingletonPtr();
    }

    // VIP level 2 until ten days from now (table 73 needed).
    void SetVipLevelTwo()
    {
        // Event 1160 gives 300, the second threshold of AddVipTable's record. Event 1161 gives the
        // end time, ten days after kNow.
        host.Event(2600, 1160, 300);
        host.Event(2600, 1161, kNow + 10 * kDay);
    }

    // A message-162 reply of the type with the payload.
    void VipReply(int nType, std::vector<uint8_t> payload, int nResult = 0)
    {
        // Three header bytes go in front of the payload: the result as two little-endian bytes,
        // then the type. For example, VipReply(1, {5}) sends 00 00 01 05.
        payload.insert(payload.begin(), {uint8_t(nResult), uint8_t(nResult >> 8), uint8_t(nType)});
        host.Message(162, payload);
    }

    static std::vector<uint8_t> Int(int nValue)
    {
        return {uint8_t(nValue), uint8_t(nValue >> 8), uint8_t(nValue >> 16), uint8_t(nValue >> 24)};
    }

    // Byte lists joined.
    static std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts)
    {
        std::vector<uint8_t> bytes;
        for (const auto& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    }

    std::vector<std::string> VipTexts() const { return Fired(482); }

    // The tips shown, texts or string ids.
    std::vector<std::string> TipTexts() const
    {
        std::vector<std::string> texts;
        for (const ShownTip& tip : host.recorder.tips)
            texts.push_back(tip.bText ? tip.strText : std::to_string(tip.nStringId));
        return texts;
    }

    std::vector<std::pair<int, int>> PostedEvents() const
    {
        std::vector<std::pair<int, int>> events;
        for (const RaisedEvent& event : host.recorder.raised)
            events.emplace_back(event.nCategory, event.nEventId);
        return events;
    }
};
