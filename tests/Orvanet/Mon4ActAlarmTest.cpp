/*
 * Tests the CMon4Act alarm module through Mon4ActFixture. Coverage spans the versioned alarm file
 * it loads and saves, the merge of schedule-table records into alarms, per-weekday limits and time
 * shifts, and reminders fired as the server clock passes each alarm's instants. It also covers the
 * script command interface, reached through Alarm() and lua_Mon4Act_AlarmCommand. The size checks
 * show version-4 files as a 25-byte header followed by 156-byte records. stTimes holds an alarm's
 * instants, spaced by its interval.
 */
#include "tests/Orvanet/Mon4ActFixture.h"
#include "WideText.h"

namespace {

class Mon4ActAlarmTest : public Mon4ActFixture
{
protected:
    // Seconds in a day, used to step the clock to Sunday night.
    static constexpr int64_t kDay = 86400;
    // The magic is eight characters plus their terminating NUL, nine bytes in all, followed by the
    // version and the given ints. In version 4 those ints are the switch, the record count and the
    // highest merged schedule id, which makes the header 25 bytes.
    static std::vector<uint8_t> Header(int nVersion, std::initializer_list<int> values)
    {
        std::vector<uint8_t> bytes;
        Bytes(bytes, std::string("Zk7Alarm", 9));
        Int(bytes, nVersion);
        for (int nValue : values)
            Int(bytes, nValue);
        return bytes;
    }
    // A version-4 record: the old fields, then the schedule id and the second text.
    static void Record4(std::vector<uint8_t>& out, int nWeekday, int nTime, const std::string& strText, int nScheduleId,
                        const std::string& strText2, int nRepeat = 3, int nInterval = 5)
    {
        OldRecord(out, nWeekday, nTime, strText, nRepeat, nInterval);
        Int(out, nScheduleId);
        Text64(out, strText2);
    }
    // Two alarms due at 10:03, seen pending by a scan, then the scan at 10:03.
    void TwoAlarmsPassTogether(const char* szFirst, const char* szSecond)
    {
        AddAlarm(3, 10, 3, szFirst);
        AddAlarm(3, 10, 3, szSecond);
        Scan();
        At(kWednesday1000 + 3 * kMinute);
    }
    // Returns the schedule ids of the alarms in list order, with -1 for alarms the player added.
    std::vector<int> ScheduleIds() const
    {
        std::vector<int> ids;
        for (const stAlarmUnit* pUnit : Alarms())
            ids.push_back(pUnit->nScheduleId);
        return ids;
    }
    // Returns the single alarm, or null when there are none or several.
    const stAlarmUnit* Only()
    {
        const auto units = Alarms();
        return units.size() == 1 ? units[0] : nullptr;
    }
    // Compares only the day of month and the clock time, not the month or year.
    void ExpectTime(const stDateTime& date, int nDay, int nHour, int nMin)
    {
        EXPECT_EQ(date.nDay, nDay);
        EXPECT_EQ(date.nHour, nHour);
        EXPECT_EQ(date.nMin, nMin);
    }
};

TEST_F(Mon4ActAlarmTest, AnAddedAlarmIsSavedAsTheVersionFourFileByteForByteAndReadsBack)
{
    CMon4Act* pModule = StartWithRoleData();
    // Adding an alarm saves at once. The file gets a header with switch 1, one record and highest
    // id 0, then a 156-byte record with time 2030 as hhmm, schedule id -1 and an empty second
    // text.
    AddAlarm(3, 20, 30, "abc");

    std::vector<uint8_t> expected = Header(4, {1, 1, 0});
    Record4(expected, 3, 2030, "abc", -1, "");
    ASSERT_EQ(expected.size(), 181u);
    EXPECT_EQ(ReadFile(kAlarmFile), expected);
    EXPECT_EQ(host.recorder.tips.back().nStringId, 55372);

    // Removing the alarm first means the reloaded one can only come from the file. Repeat 3 and
    // interval 5 are the defaults AddAlarm stored.
    pModule->RemoveAlarm(Only()->nIndex);
    ASSERT_EQ(pModule->LoadAlarmFile(), 0);
    const stAlarmUnit* pUnit = Only();
    ASSERT_NE(pUnit, nullptr);
    EXPECT_STREQ(pUnit->szText, "abc");
    EXPECT_EQ(pUnit->nWeekday, 3);
    EXPECT_EQ(pUnit->nTime, 2030);
    EXPECT_EQ(pUnit->nRepeat, 3);
    EXPECT_EQ(pUnit->nInterval, 5);
    EXPECT_EQ(pUnit->nScheduleId, -1);
}

TEST_F(Mon4ActAlarmTest, OlderFilesKeepOrReadTheSwitchAndMergeTheSchedulesTheyHaveNotSeen)
{
    // Schedule 33 names two weekdays and so gives two alarms. Versions 1 and 2 merge from 33,
    // version 3 merges only ids above its stored 40, and every case ends with highest id 41.
    const struct { int nVersion; std::initializer_list<int> header; int nExpectedSwitch; std::vector<int> ids; int nMax; } kCases[] = {
        {1, {1}, 0, {-1, 33, 33, 40, 41}, 41},      // no switch stored: the current one (0) stays
        {2, {1, 1}, 1, {-1, 33, 33, 40, 41}, 41},   // switch stored, no highest id: merge from 33
        {3, {1, 1, 40}, 1, {-1, 41}, 41},           // highest id 40 stored: merge from 41
    };
    AddSchedule(ScheduleRecord(32, "old", "5", "20:00"));
    AddSchedule(ScheduleRecord(33, "two days", "1,3", "21:00"));
    AddSchedule(ScheduleRecord(40, "forty", "2", "12:00"));
    AddSchedule(ScheduleRecord(41, "new", "4", "19:30"));
    CMon4Act* pModule = Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nVersion);
        // Each case starts from an empty list with the switch at 0, so only the file and the merge
        // add alarms and a version-1 file leaves the switch at 0.
        pModule->ResetAlarms();
        for (const stAlarmUnit* pUnit : Alarms())
            pModule->RemoveAlarm(pUnit->nIndex);
        pModule->SetAlarmSwitch(0);
        std::vector<uint8_t> file = Header(c.nVersion, c.header);
        OldRecord(file, 2, 1830, "mine");
        WriteFile(kAlarmFile, file);

        ASSERT_EQ(pModule->LoadAlarmFile(), 0);
        EXPECT_EQ(pModule->AlarmSwitch(), c.nExpectedSwitch);
        EXPECT_EQ(ScheduleIds(), c.ids);
        EXPECT_EQ(pModule->MaxScheduleId(), c.nMax);
    }
}

TEST_F(Mon4ActAlarmTest, AStoredHighestIdAtTheTopOfTheRangeMergesNothingNewer)
{
    AddSchedule(ScheduleRecord(41, "new", "4", "19:30"));
    // The stored id is INT32_MAX, so no schedule id lies above it. Schedule 41 is not merged and
    // the highest id stays INT32_MAX.
    std::vector<uint8_t> file = Header(4, {1, 1, INT32_MAX});
    Record4(file, 2, 1830, "mine", -1, "");
    WriteFile(kAlarmFile, file);
    CMon4Act* pModule = StartWithRoleData();
    EXPECT_EQ(ScheduleIds(), std::vector<int>{-1});
    EXPECT_EQ(pModule->MaxScheduleId(), INT32_MAX);
}

TEST_F(Mon4ActAlarmTest, SchedulesGiveOneAlarmPerNamedWeekdayWithTheirOwnFields)
{
    const std::string strLong(70, 'L');
    // Of the day list 1,,x,7,3 only 1 and 3 give alarms, while the empty entry, x and 7 give none.
    // Schedules 6 (no days), 7 (24:00) and 8 (flag 0) give no alarms either, yet the highest id
    // still becomes 8.
    AddSchedule(ScheduleRecord(5, strLong.c_str(), "1,,x,7,3", "08:30", 2, 10, 0x1234, 1, "second"));
    AddSchedule(ScheduleRecord(6, "no days", "", "09:00"));
    AddSchedule(ScheduleRecord(7, "bad time", "2", "24:00"));
    AddSchedule(ScheduleRecord(8, "disabled", "2", "09:00", 3, 5, 1, 0));
    // Attribute 103 serves as the player's level, set above schedule 5's minimum of 0x1234.
    host.actorMgr.mainActor.attrs[103] = 0x2000;
    CMon4Act* pModule = StartWithRoleData();
    const auto units = Alarms();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->nWeekday, 1);
    EXPECT_EQ(units[1]->nWeekday, 3);
    for (const stAlarmUnit* pUnit : units) {
        EXPECT_EQ(pUnit->nScheduleId, 5);
        EXPECT_EQ(pUnit->nTime, 830);
        EXPECT_EQ(pUnit->nRepeat, 2);
        EXPECT_EQ(pUnit->nInterval, 10);
        EXPECT_EQ(pUnit->nMinLevel, 0x1234);
        // The 70-character text is cut to its first 63 bytes.
        EXPECT_EQ(std::string(pUnit->szText), strLong.substr(0, 63));
        EXPECT_STREQ(pUnit->szText2, "second");
    }
    EXPECT_EQ(pModule->MaxScheduleId(), 8);
}

TEST_F(Mon4ActAlarmTest, AlarmTextsLongerThanTheirFieldKeepOnlyWholeCharacters)
{
    // Both the schedule path and AddAlarm cut at 62 bytes, because 63 would split the 32nd
    // two-byte character.
    const std::string strWide = WideText(32);  // 64 bytes
    AddSchedule(ScheduleRecord(5, strWide.c_str(), "2", "08:30"));
    StartWithRoleData();
    AddAlarm(3, 20, 30, strWide.c_str());
    const auto units = Alarms();
    ASSERT_EQ(units.size(), 2u);
    for (const stAlarmUnit* pUnit : units)
        EXPECT_EQ(std::string(pUnit->szText), strWide.substr(0, 62));
}

// A schedule table cut before its second text begins is taken as missing,
// as are the module's other tables of shorter records; the module logs them
// as it logs a missing table.
TEST_F(Mon4ActAlarmTest, TablesOfShorterRecordsAreTakenAsMissing)
{
    std::vector<uint8_t> schedule = ScheduleRecord(5, "early", "3", "08:30", 3, 5, 1, 1, std::string(63, 'S').c_str());
    // Cut to 97 bytes, the record stops before its second text, so the schedule table's record
    // size is too short and the table counts as missing.
    schedule.resize(97);
    host.resourceMgr.AddTable(104, schedule.size()).AddRecord(schedule);
    host.resourceMgr.AddTable(1, 140);  // ends before the name begins
    host.resourceMgr.AddTable(97, 107);  // ends inside the twentieth NPC id
    host.resourceMgr.AddTable(72, 55);   // ends inside the fifth question's text pointer
    StartWithRoleData();
    EXPECT_TRUE(ScheduleIds().empty());
    EXPECT_EQ(LogCount("GameLogic/Orvanet/Mon4Act Line:451"), 1);
}

TEST_F(Mon4ActAlarmTest, BadFilesAreRefusedAndAShortFileKeepsItsWholeRecords)
{
    // Cutting 10 bytes leaves the first record whole and the second short. The loader keeps the
    // first record and returns 0.
    std::vector<uint8_t> twoRecordsCut = Header(4, {1, 2, 0});
    Record4(twoRecordsCut, 1, 900, "kept", -1, "");
    Record4(twoRecordsCut, 2, 900, "cut", -1, "");
    twoRecordsCut.resize(twoRecordsCut.size() - 10);
    // At 17 bytes less 2, the file ends inside the switch field, so the header itself is
    // incomplete.
    std::vector<uint8_t> headerCut = Header(4, {1});
    headerCut.resize(headerCut.size() - 2);
    std::vector<uint8_t> badMagic = Header(4, {1, 0, 0});
    badMagic[8] = 'X';
    const struct { const char* szName; std::vector<uint8_t> file; int nResult; size_t nAlarms; } kCases[] = {
        {"ninth byte not NUL", badMagic, -1, 0},
        {"unknown version", Header(5, {1, 0, 0}), -1, 0},
        {"header cut", headerCut, -1, 0},
        {"record cut", twoRecordsCut, 0, 1},
    };
    CMon4Act* pModule = Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        for (const stAlarmUnit* pUnit : Alarms())
            pModule->RemoveAlarm(pUnit->nIndex);
        WriteFile(kAlarmFile, c.file);
        EXPECT_EQ(pModule->LoadAlarmFile(), c.nResult);
        EXPECT_EQ(Alarms().size(), c.nAlarms);
        // Every path closes its file stream, whether the file is refused or read.
        EXPECT_EQ(host.fileSystem.OpenStreams(), 0);
    }
}

TEST_F(Mon4ActAlarmTest, ABadFileAtRoleDataIsRebuiltFromTheSchedules)
{
    AddSchedule(ScheduleRecord(7, "boss", "3", "20:00"));
    // Version 9 is refused. With role data the module then builds alarms from the schedules and
    // rewrites a version-4 file whose highest id is 7.
    WriteFile(kAlarmFile, Header(9, {1, 0, 0}));
    CMon4Act* pModule = StartWithRoleData();
    EXPECT_EQ(ScheduleIds(), std::vector<int>{7});
    std::vector<uint8_t> expected = Header(4, {1, 1, 7});
    Record4(expected, 3, 2000, "boss", 7, "");
    EXPECT_EQ(ReadFile(kAlarmFile), expected);
    EXPECT_EQ(pModule->MaxScheduleId(), 7);
}

TEST_F(Mon4ActAlarmTest, ASaveThatCannotFinishLeavesThePreviousFileWhole)
{
    CMon4Act* pModule = StartWithRoleData();
    AddAlarm(3, 20, 30, "first");
    const std::vector<uint8_t> before = ReadFile(kAlarmFile);
    ASSERT_EQ(before.size(), 181u);

    // 200 bytes holds the 181-byte file but not the 337 bytes that two records need. The save
    // fails partway, and the earlier file must remain.
    host.fileSystem.SetDiskSpace(200);  // the disk fills in the middle of the second record
    AddAlarm(4, 21, 0, "second");
    EXPECT_EQ(ReadFile(kAlarmFile), before);
    // SaveAlarmFile returns -1 on the same shortage, and the reload finds only the first alarm.
    EXPECT_EQ(pModule->SaveAlarmFile(), -1);

    for (const stAlarmUnit* pUnit : Alarms())
        pModule->RemoveAlarm(pUnit->nIndex);
    ASSERT_EQ(pModule->LoadAlarmFile(), 0);
    ASSERT_NE(Only(), nullptr);
    EXPECT_STREQ(Only()->szText, "first");
}

TEST_F(Mon4ActAlarmTest, TextsWithoutATerminatorInTheFileAreCutTo63Bytes)
{
    std::vector<uint8_t> file = Header(4, {1, 1, 0});
    // Neither 64-byte text has a terminator. Loading keeps 63 bytes of each, and saving writes the
    // cut texts.
    Record4(file, 3, 2030, std::string(64, 'A'), 5, std::string(64, 'B'));
    WriteFile(kAlarmFile, file);
    CMon4Act* pModule = StartWithRoleData();
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(std::string(Only()->szText), std::string(63, 'A'));
    EXPECT_EQ(std::string(Only()->szText2), std::string(63, 'B'));

    ASSERT_EQ(pModule->SaveAlarmFile(), 0);
    std::vector<uint8_t> expected = Header(4, {1, 1, 0});
    Record4(expected, 3, 2030, std::string(63, 'A'), 5, std::string(63, 'B'));
    EXPECT_EQ(ReadFile(kAlarmFile), expected);
}

TEST_F(Mon4ActAlarmTest, HugeIntervalsFromTheFileStayInsideTheClock)
{
    std::vector<uint8_t> file = Header(4, {1, 1, 0});
    // With an interval of 0x7fffffff the second instant is held at year 2038. The first instant,
    // 10:05 on day 15, still fires once by 10:10.
    Record4(file, 3, 1005, "far", -1, "", 3, 0x7fffffff);
    WriteFile(kAlarmFile, file);
    StartWithRoleData();
    ASSERT_NE(Only(), nullptr);
    ExpectTime(Only()->stTimes[0], 15, 10, 5);
    EXPECT_EQ(Only()->stTimes[1].nYear, 2038);
    Scan();
    At(kWednesday1000 + 10 * kMinute);
    EXPECT_EQ(ReminderEvents(), 1);
}

TEST_F(Mon4ActAlarmTest, ShiftingWrapsAroundMidnightOnTheSameWeekday)
{
    // Command 4 moves an alarm 5 minutes later and command 5 moves it 5 minutes earlier, wrapping
    // within the day. Moving 00:03 earlier gives 23:58, and moving 23:57 later gives 00:02 (nTime
    // 2), both still on weekday 3 and day 15. Command 3 then deletes the alarm, so each case
    // starts alone.
    const struct { int nHour, nMin, nCommand, nExpected; } kCases[] = {
        {0, 3, 5, 2358},   // earlier
        {23, 57, 4, 2},    // later
        {12, 0, 4, 1205},
        {12, 0, 5, 1155},
    };
    StartWithRoleData();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nExpected);
        AddAlarm(3, c.nHour, c.nMin, "shift");
        const stAlarmUnit* pUnit = Alarms().back();
        Alarm({c.nCommand, pUnit->nIndex});
        EXPECT_EQ(pUnit->nTime, c.nExpected);
        EXPECT_EQ(pUnit->nWeekday, 3);
        ExpectTime(pUnit->stTimes[0], 15, c.nExpected / 100, c.nExpected % 100);
        Alarm({3, pUnit->nIndex});
    }
}

TEST_F(Mon4ActAlarmTest, InstantsBelongToTheWeekFromMondayToSundayAndRunPastMidnight)
{
    StartWithRoleData();  // Wednesday 15 May 2024
    AddAlarm(3, 23, 55, "late");
    AddAlarm(0, 9, 0, "sunday");
    AddAlarm(1, 9, 0, "monday");
    const auto units = Alarms();
    ASSERT_EQ(units.size(), 3u);
    // Three instants 5 minutes apart run from 23:55 on day 15 into day 16. Sunday (0) maps to day
    // 19, the week's end, and Monday to day 13, the week's start, even though day 13 has passed.
    ExpectTime(units[0]->stTimes[0], 15, 23, 55);
    ExpectTime(units[0]->stTimes[1], 16, 0, 0);
    ExpectTime(units[0]->stTimes[2], 16, 0, 5);
    ExpectTime(units[1]->stTimes[0], 19, 9, 0);
    ExpectTime(units[2]->stTimes[0], 13, 9, 0);
}

TEST_F(Mon4ActAlarmTest, AWeekdayTakesAtMost36AlarmsAndBadTimesAddNothing)
{
    StartWithRoleData();
    // Hour 24 and minute 60 are refused without a tip.
    AddAlarm(1, 24, 0, "hour 24");
    AddAlarm(1, 10, 60, "minute 60");
    EXPECT_TRUE(Alarms().empty());
    EXPECT_TRUE(host.recorder.tips.empty());
    for (int i = 0; i < 36; ++i)
        AddAlarm(1, 10, 59, "monday");
    ASSERT_EQ(Alarms().size(), 36u);
    // The 37th Monday alarm is refused with tip 55373, whose text ends in 36. Another weekday
    // still accepts one.
    AddAlarm(1, 11, 0, "one more");
    EXPECT_EQ(Alarms().size(), 36u);
    EXPECT_EQ(host.recorder.tips.back().nStringId, 55373);
    EXPECT_EQ(host.recorder.tips.back().strText, "\xd6\xdc\xd2\xbb 36");
    AddAlarm(2, 11, 0, "tuesday");
    EXPECT_EQ(Alarms().size(), 37u);
}

TEST_F(Mon4ActAlarmTest, EachReminderFiresOnceWhenItsInstantPasses)
{
    StartWithRoleData();
    AddAlarm(3, 10, 3, "Boss");
    const stAlarmUnit* pUnit = Only();
    At(kWednesday1000 + 1 * kMinute);
    EXPECT_EQ(UIEvents(584), 0);
    // Each minute is visited and then command 7 dismisses the shown reminder. The instants 10:03,
    // 10:08 and 10:13 fire once each, though two visits follow each of them, and 10:20 adds
    // nothing.
    for (int nMinute : {3, 4, 8, 9, 13, 14, 20}) {
        At(kWednesday1000 + nMinute * kMinute);
        Alarm({7});
    }
    EXPECT_EQ(UIEvents(584), 3);
    EXPECT_EQ(ReminderEvents(), 3);
    EXPECT_EQ(host.recorder.raised.back().nParam[0], static_cast<intptr_t>(0xa631be58u));
    // The UI text is 1, then the alarm's index and serial, then both texts in quotes.
    EXPECT_EQ(host.recorder.ui.back().strText,
              "1," + std::to_string(pUnit->nIndex) + "," + std::to_string(pUnit->nSerial) + ",'Boss',''");
    ASSERT_EQ(host.infoSystem.notices.size(), 3u);
    EXPECT_EQ(host.infoSystem.notices[0], "\xd0\xa1\xc4\xd6\xd6\xd3\xcc\xe1\xca\xbe\xa3\xba" "Boss");
}

TEST_F(Mon4ActAlarmTest, NoReminderWhenAcknowledgedTodayOrSwitchedOffOrBeforeTheGate)
{
    StartWithRoleData();
    AddAlarm(3, 10, 3, "acked");
    Scan();
    // Command 8 with the alarm's index and serial acknowledges it, so its 10:03 instant shows
    // nothing at 10:04.
    Alarm({8, Only()->nIndex, Only()->nSerial});
    At(kWednesday1000 + 4 * kMinute);
    EXPECT_EQ(UIEvents(584), 0);

    // Command 9 with 0 switches reminders off and reports 2,0 to the UI, and command 10 then reads
    // the switch back as 0.
    Alarm({9, 0});
    EXPECT_EQ(host.recorder.ui.back().strText, "2,0");
    EXPECT_EQ(Alarm({10}).dNumber, 0);
    AddAlarm(3, 10, 6, "off");
    Scan();
    At(kWednesday1000 + 7 * kMinute);
    EXPECT_EQ(ReminderEvents(), 0);

    Alarm({9, 1});
    AddAlarm(3, 10, 8, "gate");
    Scan();
    host.SetServerTime(kWednesday1000 + 9 * kMinute);
    host.Frames(1, 1000);  // inside the 2000 ms gate
    EXPECT_EQ(ReminderEvents(), 0);
    // Only the second 1000 ms frame, past the 2000 ms gate, fires the reminder.
    host.Frames(1, 1000);
    EXPECT_EQ(ReminderEvents(), 1);
}

TEST_F(Mon4ActAlarmTest, TwoRemindersInOneScanShowOneAfterTheOther)
{
    StartWithRoleData();
    TwoAlarmsPassTogether("O'first", "second");
    ASSERT_EQ(UIEvents(584), 1);
    // The apostrophe reaches the UI escaped as \', and command 7 then shows the second reminder.
    EXPECT_NE(host.recorder.ui.back().strText.find("'O\\'first'"), std::string::npos);
    Alarm({7});
    ASSERT_EQ(UIEvents(584), 2);
    EXPECT_NE(host.recorder.ui.back().strText.find("'second'"), std::string::npos);
}

TEST_F(Mon4ActAlarmTest, ADeletedAlarmLeavesTheReminderQueue)
{
    StartWithRoleData();
    TwoAlarmsPassTogether("first", "deleted");
    // Deleting the queued second alarm and reusing its unit must not bring the reminder back.
    // Command 7 shows nothing more, and the queue ends empty.
    Alarm({3, Alarms().back()->nIndex});
    AddAlarm(3, 20, 0, "reuses the unit");
    Alarm({7});
    EXPECT_EQ(UIEvents(584), 1);
    EXPECT_EQ(CMon4Act::GetSingletonPtr()->QueuedReminders(), 0u);

    AddAlarm(3, 10, 5, "a");
    AddAlarm(3, 10, 5, "b");
    Scan();
    At(kWednesday1000 + 5 * kMinute);  // "a" shown, "b" waits
    host.CallLua("lua_ResetAlarmInfo");
    EXPECT_EQ(CMon4Act::GetSingletonPtr()->QueuedReminders(), 1u);  // only the one on screen
}

TEST_F(Mon4ActAlarmTest, MondayMidnightAlarmsAreQueuedAtTheRolloverEvenSwitchedOff)
{
    StartWithRoleData();
    AddAlarm(1, 0, 0, "week starts");
    Alarm({9, 0});
    // Four days after Wednesday 10:00, plus 13:59:58, is Sunday 23:59:58. Three seconds later it
    // is Monday 00:00:01.
    const int64_t nSunday235958 = kWednesday1000 + 4 * kDay + 13 * 3600 + 59 * kMinute + 58;
    At(nSunday235958);
    At(nSunday235958 + 3);
    // The rollover queues the Monday 00:00 reminder even with the switch off and moves its
    // instants to day 20. Its 00:05 instant, passed by 00:05:58, does not fire.
    EXPECT_EQ(ReminderEvents(), 1);
    ExpectTime(Only()->stTimes[0], 20, 0, 0);
    Alarm({7});
    At(nSunday235958 + 6 * kMinute);
    EXPECT_EQ(ReminderEvents(), 1);
}

TEST_F(Mon4ActAlarmTest, ListsTheDaysActiveAlarmsByStatusThenTimeAndSavesEveryAlarm)
{
    AddSchedule(ScheduleRecord(1, "high level", "3", "08:00", 3, 5, 50));
    CMon4Act* pModule = StartWithRoleData();
    AddAlarm(3, 20, 0, "evening");
    AddAlarm(3, 9, 0, "morning");
    AddAlarm(4, 9, 0, "thursday");
    At(kWednesday1000 + kMinute);

    // At Wednesday 10:01 the weekday-3 list leaves out the level-50 schedule alarm. It puts the
    // pending evening alarm (status 1) before the passed morning one (status 2), and 7 lists the
    // same two for today.
    host.RunLua("t = lua_Mon4Act_AlarmCommand(2, 3)");
    EXPECT_EQ(host.EvalLua("t.nSize").dNumber, 2);
    EXPECT_EQ(host.EvalLua("t.item0_nAlarmText").strText, "evening");
    EXPECT_EQ(host.EvalLua("t.item0_nAlarmStatus").dNumber, 1);
    EXPECT_EQ(host.EvalLua("t.item1_nAlarmText").strText, "morning");
    EXPECT_EQ(host.EvalLua("t.item1_nAlarmStatus").dNumber, 2);
    host.RunLua("t = lua_Mon4Act_AlarmCommand(2, 7)");
    EXPECT_EQ(host.EvalLua("t.nSize").dNumber, 2);
    // Command 1 reports the clock as weekday 3, minute 1.
    host.RunLua("n = lua_Mon4Act_AlarmCommand(1)");
    EXPECT_EQ(host.EvalLua("n.nWDay").dNumber, 3);
    EXPECT_EQ(host.EvalLua("n.nMin").dNumber, 1);

    // The hidden schedule alarm still counts and is saved, giving four 156-byte records after the
    // 25-byte header.
    EXPECT_EQ(pModule->CountAlarms(), 4);
    EXPECT_EQ(pModule->SaveAlarmFile(), 0);
    EXPECT_EQ(ReadFile(kAlarmFile).size(), 25u + 4 * 156);
}

TEST_F(Mon4ActAlarmTest, AScheduleAboveThePlayersLevelIsKeptAndShowsOnceTheLevelIsReached)
{
    host.actorMgr.mainActor.attrs[103] = 10;
    AddSchedule(ScheduleRecord(40, "high level", "3", "08:00", 3, 5, 50));
    CMon4Act* pModule = StartWithRoleData();  // a new player: the file is made
    EXPECT_EQ(ReadFile(kAlarmFile).size(), 25u + 156);

    // the next load reads the file; the merge skips the schedule it has seen
    pModule->RemoveAlarm(Alarms()[0]->nIndex);
    ASSERT_EQ(pModule->LoadAlarmFile(), 0);
    ASSERT_EQ(pModule->CountAlarms(), 1);
    // The level is read when the list is built: at 10 the alarm is hidden, and at 50 it shows.
    host.RunLua("t = lua_Mon4Act_AlarmCommand(2, 3)");
    EXPECT_EQ(host.EvalLua("t.nSize").dNumber, 0);
    host.actorMgr.mainActor.attrs[103] = 50;
    host.RunLua("t = lua_Mon4Act_AlarmCommand(2, 3)");
    EXPECT_EQ(host.EvalLua("t.nSize").dNumber, 1);
    EXPECT_EQ(host.EvalLua("t.item0_nAlarmText").strText, "high level");
}

TEST_F(Mon4ActAlarmTest, AnAlarmAboveThePlayersLevelKeepsItsAcknowledgementInTheFile)
{
    host.actorMgr.mainActor.attrs[103] = 10;
    std::vector<uint8_t> file = Header(4, {1, 1, 0});
    // This is an old record with minimum level 60 and an acknowledgement value, followed by the
    // version-4 fields. Saving must reproduce the file byte for byte.
    OldRecord(file, 4, 900, "later", 3, 5, 60, 20240515);
    Int(file, -1);
    Text64(file, "");
    WriteFile(kAlarmFile, file);
    CMon4Act* pModule = StartWithRoleData();
    ASSERT_EQ(pModule->CountAlarms(), 1);
    ASSERT_EQ(pModule->SaveAlarmFile(), 0);
    EXPECT_EQ(ReadFile(kAlarmFile), file);
}

TEST_F(Mon4ActAlarmTest, CommandsAnswerATableTheSwitchOrNil)
{
    StartWithRoleData();
    AddAlarm(3, 20, 0, "evening");
    const int nSlot = Alarms()[0]->nIndex;
    // Command 1, and command 2 with weekday 7, answer tables, and command 10 answers a number.
    // Weekdays 8 and -1, the unknown command, the missing command and all the others answer nil.
    // The delete case removes the one alarm.
    const struct { const char* szName; std::initializer_list<LuaArg> args; LuaValue::Type eType; } kCases[] = {
        {"now", {1}, LuaValue::kTable},
        {"list today", {2, 7}, LuaValue::kTable},
        {"list weekday 8", {2, 8}, LuaValue::kNil},
        {"list weekday -1", {2, -1}, LuaValue::kNil},
        {"shift later", {4, nSlot}, LuaValue::kNil},
        {"shift earlier", {5, nSlot}, LuaValue::kNil},
        {"next reminder", {7}, LuaValue::kNil},
        {"acknowledge", {8, nSlot, 0}, LuaValue::kNil},
        {"switch", {9, 1}, LuaValue::kNil},
        {"switch value", {10}, LuaValue::kNumber},
        {"delete", {3, nSlot}, LuaValue::kNil},
        {"unknown", {11}, LuaValue::kNil},
        {"no command", {}, LuaValue::kNil},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(Alarm(c.args).eType, c.eType);
    }
    EXPECT_TRUE(Alarms().empty());

    // With the script unavailable, even the table commands answer nil.
    host.gameUI.SetScriptAvailable(false);
    EXPECT_EQ(Alarm({1}).eType, LuaValue::kNil);
    EXPECT_EQ(Alarm({2, 3}).eType, LuaValue::kNil);
}

}  // namespace
