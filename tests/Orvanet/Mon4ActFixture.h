#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"
#include "GameLogic/Orvanet/Mon4Act.h"

// The module through the stand-in host, on Wednesday 2024-05-15 10:00 local time.
class Mon4ActFixture : public HostTest
{
protected:
    static constexpr int64_t kWednesday1000 = 1715738400;
    static constexpr int kMinute = 60;
    static constexpr size_t kScheduleRecordSize = 161;
    static constexpr const char* kAlarmFile = "Config/Original/Alarm.dat";

    static IModule* Factory(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
    {
        return CreateMon4Act(pKernel, pOwner, szName);
    }

    static constexpr size_t kQuestionRecordSize = 56;
    // NPC records as a data file holds them, longer than the bytes read.
    static constexpr size_t kNpcFileRecordSize = 172;

    void SetUp() override
    {
        CMon4Act::ResetLoadState();
        host.SetServerTime(kWednesday1000);
        host.resourceMgr.AddTable(1, kNpcFileRecordSize);
        host.resourceMgr.AddTable(97, kPeriodRecordSize);
        host.resourceMgr.AddTable(72, kQuestionRecordSize);
        host.resourceMgr.AddTable(104, kScheduleRecordSize);
    }

    // Local time (TZ=CST-8) as server seconds.
    static int64_t Time(int nYear, int nMon, int nDay, int nHour = 0, int nMin = 0, int nSec = 0)
    {
        return stDateTime().Set(nYear, nMon, nDay, nHour, nMin, nSec).ToTime();
    }
    void SetNow(int nYear, int nMon, int nDay, int nHour = 0, int nMin = 0, int nSec = 0)
    {
        host.SetServerTime(Time(nYear, nMon, nDay, nHour, nMin, nSec));
    }

    // An NPC of table 1: id, the value compared between NPCs, the vote-page text and the name.
    void AddNpc(int nId, int nValue, const std::string& strName)
    {
        BodyBuilder record(kNpcFileRecordSize);
        record.I32(0, nId).I32(8, nValue).Text(66, "about " + strName).Text(140, strName);
        if (Table(1).Find(&nId, 4) == nullptr)
            Table(1).AddRecord(record.Bytes());
    }
    // A period of table 97 with its six packed times and NPC ids nFirstNpc, nFirstNpc + 1, ...
    void AddPeriod(int nId, const std::vector<int>& times, int nFirstNpc)
    {
        BodyBuilder record(kPeriodRecordSize);
        record.I32(0, nId);
        for (size_t i = 0; i < times.size() && i < 6; ++i)
            record.I32(4 + 4 * i, times[i]);
        for (int k = 0; k < 20; ++k)
            record.I32(28 + 4 * size_t(k), nFirstNpc + k);
        Table(97).AddRecord(record.Bytes());
    }
    // Period nId with NPCs 1001... named "npc1" ... "npc20" whose values are their numbers.
    void AddPeriodWithNpcs(int nId, const std::vector<int>& times)
    {
        for (int k = 1; k <= 20; ++k)
            AddNpc(1000 + k, k, "npc" + std::to_string(k));
        AddPeriod(nId, times, 1001);
    }
    SimDataTable& Table(int nId) { return *static_cast<SimDataTable*>(host.resourceMgr.GetTable(nId)); }

    // Forgets the sends so far and zeroes the send buffer, which requests do not clear.
    void ClearSends()
    {
        host.recorder.sent.clear();
        std::memset(host.loginMgr.GetSendBuffer(), 0, kSendBufferSize);
    }

    // A message-112 body as the server sends it.
    int Reply(const BodyBuilder& body) { return host.Message(112, body.Bytes()); }

    double Shown(const char* szPath) { return host.gameUI.Window(szPath).vars[209].dValue; }

    CMon4Act* Start()
    {
        LoadAndInit(&Factory, "Mon4Act");
        return CMon4Act::GetSingletonPtr();
    }

    // Start, then the role data arrives (the alarm file is loaded or made).
    CMon4Act* StartWithRoleData()
    {
        CMon4Act* pModule = Start();
        host.Message(3, {});
        host.Frames(1, 2000);  // the first update only starts the 2000 ms gate
        return pModule;
    }

    LuaValue Alarm(std::initializer_list<LuaArg> args) { return host.CallLua("lua_Mon4Act_AlarmCommand", args); }

    // Command 6 with one weekday chosen.
    void AddAlarm(int nWeekday, int nHour, int nMinute, const char* szText)
    {
        int nFlags[7] = {};
        nFlags[nWeekday] = 1;
        Alarm({6, nFlags[0], nFlags[1], nFlags[2], nFlags[3], nFlags[4], nFlags[5], nFlags[6], nHour, nMinute, szText});
    }

    // A record of schedule table 104.
    static std::vector<uint8_t> ScheduleRecord(int nId, const char* szText, const char* szDays, const char* szTime,
                                               uint8_t nRepeat = 3, uint8_t nInterval = 5, int nMinLevel = 1,
                                               uint8_t bEnabled = 1, const char* szText2 = "")
    {
        std::vector<uint8_t> record(kScheduleRecordSize, 0);
        std::memcpy(record.data(), &nId, 4);
        std::memcpy(record.data() + 4, szText, std::strlen(szText));
        std::memcpy(record.data() + 68, szDays, std::strlen(szDays));
        std::memcpy(record.data() + 84, szTime, std::strlen(szTime));
        record[92] = bEnabled;
        record[93] = nRepeat;
        record[94] = nInterval;
        record[95] = static_cast<uint8_t>(nMinLevel);
        record[96] = static_cast<uint8_t>(nMinLevel >> 8);
        std::memcpy(record.data() + 97, szText2, std::strlen(szText2));
        return record;
    }

    void AddSchedule(const std::vector<uint8_t>& record) { static_cast<SimDataTable*>(host.resourceMgr.GetTable(104))->AddRecord(record); }

    static std::vector<uint8_t> ReadFile(const char* szPath)
    {
        std::ifstream file(szPath, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static void WriteFile(const char* szPath, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(szPath).parent_path());
        std::ofstream file(szPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Bytes written as the file's own building blocks, independent of the module's writer.
    static void Bytes(std::vector<uint8_t>& out, const std::string& strText)
    {
        out.reserve(out.size() + strText.size());  // GCC 12 takes an insert into an empty vector for an overrun
        out.insert(out.end(), strText.begin(), strText.end());
    }
    static void Int(std::vector<uint8_t>& out, int32_t nValue)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(nValue) >> (8 * i)));
    }
    static void Text64(std::vector<uint8_t>& out, const std::string& strText)
    {
        Bytes(out, strText);
        out.insert(out.end(), 64 - strText.size(), 0);
    }
    // The first seven fields, as every version stores them.
    static void OldRecord(std::vector<uint8_t>& out, int nWeekday, int nTime, const std::string& strText, int nRepeat = 3,
                          int nInterval = 5, int nMinLevel = 1, int nAckDate = 0)
    {
        Int(out, nWeekday);
        Int(out, nTime);
        Text64(out, strText);
        Int(out, nRepeat);
        Int(out, nInterval);
        Int(out, nMinLevel);
        Int(out, nAckDate);
    }

    // Alarm-list slots in use.
    std::vector<const stAlarmUnit*> Alarms() const
    {
        std::vector<const stAlarmUnit*> units;
        for (int i = 0; i < kAlarmSlots; ++i)
            if (const stAlarmUnit* pUnit = CMon4Act::GetSingletonPtr()->AlarmAt(i))
                units.push_back(pUnit);
        return units;
    }

    // Moves the server clock and runs frames until one update has done its work.
    void At(int64_t nSeconds)
    {
        host.SetServerTime(nSeconds);
        host.Frames(1, 2000);
    }

    // One update that does its work at the current server time.
    void Scan() { host.Frames(1, 2000); }

    int UIEvents(int nId) const
    {
        int nCount = 0;
        for (const FiredUIEvent& event : host.recorder.ui)
            nCount += event.nId == nId;
        return nCount;
    }

    int ReminderEvents() const
    {
        int nCount = 0;
        for (const RaisedEvent& event : host.recorder.raised)
            nCount += event.nCategory == 4200 && event.nEventId == 16;
        return nCount;
    }
};
