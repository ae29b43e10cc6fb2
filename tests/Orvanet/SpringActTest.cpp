/*
 * Tests the spring activity. Activity-117 replies over message 112 set a state. While the player
 * is on the activity map, gains from event 2600 with 1144 add to a total, shown through event 612
 * as 1, state, value, total. The value is table 73's base for the state times the factor for the
 * player's level. On unload the total is saved to SpringAct.dat as per-character records and later
 * taken up again only while fresh, so the tests write and read that file directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSpringPath = "Config/Original/SpringAct.dat";
constexpr int kActivityMap = 40130001;
constexpr int kOtherMap = 40120001;
constexpr int64_t kNow = 1360000000;
// A GID above 32 bits, so its eight-byte file field has a nonzero high half: 07 00 00 00 01 00 00
// 00.
constexpr int64_t kOwnGid = 0x100000007;

struct FileRecord
{
    int64_t nGid;
    int nTotal;
    int64_t nTime;
};

// Layout: nine bytes of magic text, a zero byte, the version at 10, the record count at 14, then
// 16-byte records from 18 (GID, total, and the time as 32 bits).
std::vector<uint8_t> SpringFile(const std::vector<FileRecord>& records, int nVersion = 2, const std::string& strMagic = "Zk7Spring")
{
    BodyBuilder file;
    file.Text(0, strMagic).U8(9, 0).I32(10, nVersion).I32(14, static_cast<int>(records.size()));
    size_t nAt = 18;
    for (const FileRecord& record : records) {
        file.I64(nAt, record.nGid).I32(nAt + 8, record.nTotal).I32(nAt + 12, static_cast<int32_t>(record.nTime));
        nAt += 16;
    }
    return file.Bytes();
}

std::vector<uint8_t> ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories("Config/Original");
    // Truncates, so an empty vector leaves an empty file.
    std::ofstream out(kSpringPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A table-73 record: the key, then 150 ints from byte 8.
std::vector<uint8_t> TableRecord(int32_t nKey, int nIndex, int nValue)
{
    // Each record is 608 bytes: the key at 0 and the value at 8 + 4 x nIndex, so index 149 ends at
    // byte 608.
    BodyBuilder record(608);
    record.I32(0, nKey).I32(8 + 4 * static_cast<size_t>(nIndex), nValue);
    return record.Bytes();
}

// The core with its spring activity; the player (GID kOwnGid) is level 10,
// and table 73 gives base[2] = 50 and levelFactor[9] = 2.
class SpringActTest : public HostTest
{
protected:
    void SetUp() override
    {
        // Record 3248 carries base[2] and record 3242 carries levelFactor[9].
        SimDataTable& table = host.resourceMgr.AddTable(73, 608);
        table.AddRecord(TableRecord(3248, 2, 50));
        table.AddRecord(TableRecord(3242, 9, 2));
        host.actorMgr.mainActor.nGid = kOwnGid;
        host.actorMgr.mainActor.attrs[103] = 10;
        host.SetServerTime(kNow);
        LoadAndInit(&CreateOrvanet, "Orvanet");
        RoleDataReady();
        host.recorder.Clear();
    }
    // Message 3 with one zero byte reports the role data as ready, and the core then takes the
    // main actor's current GID as its character.
    void RoleDataReady() { host.Message(3, std::vector<uint8_t>{0}); }
    // A reply of activity 117 with the state at byte 5.
    void State(int nState)
    {
        BodyBuilder body;
        // Layout: 4, result 0, activity 117, then the state byte.
        body.U8(0, 4).I16(1, 0).U16(3, 117).U8(5, static_cast<uint8_t>(nState));
        host.Message(112, body.Bytes());
    }
    void Unload() { host.Release(COrvanet::GetSingletonPtr()); }
    Lines Spring() const { return Fired(612); }
};

TEST_F(SpringActTest, EnteringTheActivityMapShowsTheStateOnlyOnceThereIsOne)
{
    // With no state yet, entering shows nothing; a state that arrives on the map shows at once,
    // and a map five above counts as the activity map too.
    host.EnterMap(kActivityMap);
    EXPECT_EQ(Spring(), Lines{});
    State(3);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,0"}));

    host.recorder.Clear();
    host.EnterMap(kActivityMap + 5);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,0"}));
}

TEST_F(SpringActTest, TheValueIsTheStatesBaseTimesThePlayersLevelFactor)
{
    // State 3 reads base[2] = 50 and level 10 reads factor[9] = 2, giving 100. State 4 has base 0,
    // state 200 is read as the signed byte -56, and state 0 shows nothing.
    const struct { int nState; int nLevel; const char* szShown; } kCases[] = {
        {3, 10, "1,3,100,0"},
        {3, 0, "1,3,50,0"},    // no level: factor 1
        {3, 151, "1,3,50,0"},  // beyond the table: factor 1
        {4, 10, "1,4,0,0"},
        {-1, 10, "1,-1,0,0"},  // no entry: the value stays
        {200, 10, "1,-56,0,0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nState);
        host.actorMgr.mainActor.attrs[103] = c.nLevel;
        host.recorder.Clear();
        State(c.nState);
        EXPECT_EQ(Spring(), (Lines{c.szShown}));
    }
    host.recorder.Clear();
    State(0);
    EXPECT_EQ(Spring(), Lines{});
}

TEST_F(SpringActTest, GainsCountOnlyOnTheActivityMap)
{
    State(3);
    host.recorder.Clear();
    // Off the map the 25 is dropped. On it, 25 and 15 add up to 40, and each gain is shown again.
    host.Event(2600, 1144, 25);
    EXPECT_EQ(Spring(), Lines{});
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 25);
    host.Event(2600, 1144, 15);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,0", "1,3,100,25", "1,3,100,40"}));
}

TEST_F(SpringActTest, LeavingTheActivityMapEndsItAndResetsTheTimer)
{
    // Leaving fires 612 with 0 and 424 with empty texts.
    host.EnterMap(kActivityMap);
    host.LeaveMap(kActivityMap);
    EXPECT_EQ(Fired(612), (Lines{"0"}));
    EXPECT_EQ(Fired(424), (Lines{"0, '', ''"}));

    host.recorder.Clear();
    host.LeaveMap(kActivityMap);  // the leave handler does not ask whether it was active
    host.LeaveMap(kOtherMap);
    EXPECT_EQ(Fired(612), (Lines{"0"}));
    EXPECT_EQ(Fired(424), (Lines{"0, '', ''"}));

    host.EnterMap(kActivityMap);
    host.recorder.Clear();
    host.EnterMap(kOtherMap);  // entering another group while active
    host.EnterMap(kOtherMap);
    EXPECT_EQ(Fired(612), (Lines{"0"}));
    EXPECT_EQ(Fired(424), (Lines{"0, '', ''"}));
}

TEST_F(SpringActTest, AFileRecordIsTakenUpWhileItIsFresh)
{
    // A record is fresh when it is 1 to 1799 seconds old; ages 1800, 0 and -5 are not taken up.
    // The record of GID kOwnGid + 1 is never taken either.
    const struct { int64_t nAge; int nTotal; } kCases[] = {
        {1799, 70}, {1, 70}, {1800, 0}, {0, 0}, {-5, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nAge);
        // Each case reloads the core so that the newly written file is read.
        Unload();
        WriteFile(SpringFile({{kOwnGid + 1, 11, kNow - 10}, {kOwnGid, 70, kNow - c.nAge}}));
        LoadAndInit(&CreateOrvanet, "Orvanet");
        RoleDataReady();
        State(3);
        host.recorder.Clear();
        host.EnterMap(kActivityMap);
        EXPECT_EQ(Spring(), (Lines{"1,3,100," + std::to_string(c.nTotal)}));
    }
}

TEST_F(SpringActTest, TheLastFreshRecordOfThePlayerInTheFileWins)
{
    // Ages 100 and 50 are fresh, and the later record's 50 wins. The record 5000 seconds old is
    // stale and does not replace it.
    WriteFile(SpringFile({{kOwnGid, 30, kNow - 100}, {kOwnGid, 50, kNow - 50}, {kOwnGid, 90, kNow - 5000}}));
    State(3);
    host.recorder.Clear();
    host.EnterMap(kActivityMap);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,50"}));
}

TEST_F(SpringActTest, GainsSinceAFileRecordWasTakenUpSurviveLeavingAndComingBack)
{
    // The file's 30 plus the 12 gained gives 42, which survives leaving the map and coming back.
    WriteFile(SpringFile({{kOwnGid, 30, kNow - 100}}));
    State(3);
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 12);
    host.LeaveMap(kActivityMap);
    host.recorder.Clear();
    host.EnterMap(kActivityMap);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,42"}));
}

TEST_F(SpringActTest, AnotherCharacterStartsFromNothing)
{
    // 12 is gained as one character. Switching the GID and reporting role data drops it, so one
    // gain gives 1; reporting the same GID again keeps that, giving 2.
    State(3);
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 12);
    host.actorMgr.mainActor.nGid = kOwnGid + 1;
    RoleDataReady();
    host.recorder.Clear();
    host.Event(2600, 1144, 1);
    host.actorMgr.mainActor.nGid = kOwnGid + 1;
    RoleDataReady();  // the same character again keeps its total
    host.Event(2600, 1144, 1);
    EXPECT_EQ(Spring(), (Lines{"1,3,100,1", "1,3,100,2"}));
}

TEST_F(SpringActTest, UnloadingOnTheActivityMapKeepsTheTotal)
{
    // With nothing gained, unload writes no file.
    host.EnterMap(kActivityMap);
    Unload();
    EXPECT_FALSE(std::filesystem::exists(kSpringPath));  // nothing gained

    // Gaining 40 and unloading on the map writes 34 bytes: the 18-byte header with count 1, then
    // one 16-byte record holding the own GID and the total 40 (0x28). No .new file is left behind.
    LoadAndInit(&CreateOrvanet, "Orvanet");
    RoleDataReady();
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 40);
    host.SetServerTime(kNow + 10);
    Unload();
    const std::vector<uint8_t> file = ReadFile(kSpringPath);
    ASSERT_EQ(file.size(), 34u);
    EXPECT_EQ(HexBytes(file.data(), 18), "5a 6b 37 53 70 72 69 6e 67 00 02 00 00 00 01 00 00 00");
    EXPECT_EQ(HexBytes(file.data() + 18, 16), "07 00 00 00 01 00 00 00 28 00 00 00 00 f4 0f 51");
    EXPECT_FALSE(std::filesystem::exists(std::string(kSpringPath) + ".new"));
}

TEST_F(SpringActTest, TheSavedFileHoldsTheFreshRecordsReadBeforeAndTheCurrentOne)
{
    // Record +1 is 1700 seconds old when read but 1900 at save, so it is dropped. Record +2 (22)
    // and the player's own total 5 make up the two saved records.
    WriteFile(SpringFile({{kOwnGid + 1, 11, kNow - 1700}, {kOwnGid + 2, 22, kNow - 10}}));
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 5);
    host.SetServerTime(kNow + 200);  // the first record is stale by now
    Unload();
    const std::vector<uint8_t> file = ReadFile(kSpringPath);
    ASSERT_EQ(file.size(), 18u + 2 * 16);
    EXPECT_EQ(file[14], 2);
    EXPECT_EQ(file[18 + 8], 22);
    EXPECT_EQ(file[34 + 8], 5);
}

TEST_F(SpringActTest, LeavingBeforeTheUnloadWritesNoFile)
{
    // Leaving ends the activity, so the 40 gained is not saved at unload.
    host.EnterMap(kActivityMap);
    host.Event(2600, 1144, 40);
    host.LeaveMap(kActivityMap);
    host.SetServerTime(kNow + 10);
    Unload();
    EXPECT_FALSE(std::filesystem::exists(kSpringPath));
}

TEST_F(SpringActTest, AFileThatIsNotOursGivesNothing)
{
    // Version 1, a changed magic and an empty file are each refused, leaving the total at 0.
    const std::vector<uint8_t> kFiles[] = {
        SpringFile({{kOwnGid, 70, kNow - 10}}, 1),
        SpringFile({{kOwnGid, 70, kNow - 10}}, 2, "Zk7Sprinx"),
        {},
    };
    for (const std::vector<uint8_t>& file : kFiles) {
        WriteFile(file);
        State(3);
        host.recorder.Clear();
        host.EnterMap(kActivityMap);
        EXPECT_EQ(Spring(), (Lines{"1,3,100,0"}));
    }
}

}  // namespace
