/*
 * Drives the Orvanet core's activity preview the way the host would. Preview records go into the
 * table of 307-byte records before the core starts. Then server time, message 15 replies with
 * sub-command 51, role data, host events and Lua calls are fed in. The tests check the Lua tables,
 * sends, UI events, tips and posted events that follow. Each record holds its type, notice and
 * period bytes, a 48-byte opening text at 3 and a closing text from 51 to the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/ActivityPreview.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "BodyBytes.h"
#include "HostTest.h"
#include "RecordBytes.h"

namespace {
constexpr const char* kPreviewTable = "ResBin\\Pxm\\zk7_preffle_desc.bin";
constexpr size_t kRecordSize = 307;
constexpr size_t kErrorOffset = 10251;

// Local times in UTC+8.
constexpr int64_t kThu20120719At2100 = 1342702800;
constexpr int64_t kWed20120718At1000 = 1342576800;
constexpr int64_t kMon20120716At1000 = 1342404000;
constexpr int64_t kSun20120701At0000 = 1341072000;
constexpr int64_t kTue20120703At0000 = 1341244800;
constexpr int64_t kMon20121210At0000 = 1355068800;

class ActivityPreviewTest : public HostTest
{
protected:
    // The preview keeps state beyond one core, as the role data test shows, so each test starts
    // from a reset.
    void SetUp() override { CActivityPreview::ResetFileState(); }
    void AddRecord(int nType, int nNotice, int nPeriod, const std::string& strBegin, const std::string& strEnd = "")
    {
        RecordBytes record(kRecordSize);
        record.Int(0, nType, 1).Int(1, nNotice, 1).Int(2, nPeriod, 1).Text(3, strBegin).Text(51, strEnd);
        host.recordLoader.AddRecord(kPreviewTable, kRecordSize, record.Bytes());
    }
    void Start()
    {
        // The recorder is cleared after init so that only what the test itself triggers is
        // checked.
        m_pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }
    // Message 15 with sub-command 51: (type, state) pairs.
    void States(const std::vector<std::pair<int, int>>& pairs)
    {
        // Sub-command 51, two zero bytes, then the pair count; WithMiscResult pads the body to
        // 10253 bytes so that its zero result reads as success.
        std::vector<uint8_t> body = {51, 0, 0, static_cast<uint8_t>(pairs.size())};
        for (const auto& [nType, nState] : pairs) {
            body.push_back(static_cast<uint8_t>(nType));
            body.push_back(static_cast<uint8_t>(nState));
        }
        host.Message(15, WithMiscResult(body));
    }
    double UIField(int nType, const char* szField)
    {
        return host.EvalLua("lua_GetSpecificPreffleUIData(" + std::to_string(nType) + ")." + szField).dNumber;
    }
    std::vector<double> UIData(int nType)
    {
        // In the order: show flag, seconds left, flash flag.
        return {UIField(nType, "nShowTime"), UIField(nType, "nTimeInSec"), UIField(nType, "nNeedFlash")};
    }

    IModule* m_pCore = nullptr;
};

TEST_F(ActivityPreviewTest, CountdownsFollowTheirPeriodInLocalTime)
{
    AddRecord(1, 1, 1, "#20:30");
    AddRecord(2, 1, 2, "#3:19:00");
    AddRecord(3, 1, 3, "#5:12:00");
    AddRecord(4, 1, 4, "#1:10:00");
    Start();
    // Each countdown runs from the case's moment to the next opening. For period 2 from Wednesday
    // 10:00, 7 days and 9 hours make 637200; for period 4 from Sunday 00:00 to Monday 10:00, 34
    // hours make 122400.
    const struct { int nType; int64_t nNow; double dSeconds; } kCases[] = {
        {1, kThu20120719At2100, 84600},     // tomorrow 20:30, even when today's is still ahead
        {2, kWed20120718At1000, 637200},    // Wednesday of the next week, 2012-07-25 19:00
        {2, kMon20120716At1000, 810000},    // also from a Monday: 2012-07-25 19:00
        {4, kSun20120701At0000, 122400},    // the month's first Monday, 2012-07-02 10:00
        {4, kTue20120703At0000, 2973600},   // already past: 2012-08-06 10:00
        {3, kMon20121210At0000, 2289600},   // December to January: 2013-01-05 12:00
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        host.SetServerTime(c.nNow);
        EXPECT_EQ(UIData(c.nType), (std::vector<double>{1, c.dSeconds, 0}));
    }
}

TEST_F(ActivityPreviewTest, OpeningTimesWithoutAllTheirNumbersGiveNoTime)
{
    // Each of these records is still shown but gets no time: a bare hour for period 1, a negative
    // day for period 2, a day of 7 for period 4, and the period 9.
    AddRecord(1, 1, 1, "#20");
    AddRecord(2, 1, 2, "#-1:19:00");
    AddRecord(3, 1, 4, "#7:10:00");
    AddRecord(6, 1, 9, "#1:10:00");
    Start();
    host.SetServerTime(kWed20120718At1000);
    for (int nType : {1, 2, 3, 6}) {
        SCOPED_TRACE(nType);
        EXPECT_EQ(UIData(nType), (std::vector<double>{1, 0, 0}));
    }
}

TEST_F(ActivityPreviewTest, StatesDecideBetweenCountdownFlashAndNothing)
{
    AddRecord(1, 1, 1, "#20:30");
    AddRecord(2, 1, 1, "#20:30");
    AddRecord(5, 1, 1, "#20:30");
    Start();
    host.SetServerTime(kThu20120719At2100);
    // State 2 counts down, state 3 flashes instead for type 1, and state 4 hides the entry.
    const struct { int nType, nState; std::vector<double> data; } kCases[] = {
        {1, 2, {1, 84600, 0}},
        {1, 3, {0, 0, 1}},
        {2, 3, {0, 0, 0}},  // type 2 never flashes
        {1, 4, {0, 0, 0}},
        {5, 0, {0, 0, 0}},  // type 5 shows nothing
        {5, 3, {0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nType << " in " << c.nState);
        States({{c.nType, c.nState}});
        EXPECT_EQ(UIData(c.nType), c.data);
    }
}

TEST_F(ActivityPreviewTest, TypeZeroCountsDownItsStatusOrTheRestOfTheDay)
{
    AddRecord(0, 1, 0, "");
    AddRecord(1, 1, 0, "");
    Start();
    host.SetServerTime(kThu20120719At2100);  // three hours to midnight
    SimActor& player = host.actorMgr.mainActor;
    // From 21:00 to midnight is 10800 seconds; once status 3244 is on the player, its 5000500
    // milliseconds left give 5000 seconds instead.
    EXPECT_EQ(UIField(0, "nTimeInSec"), 10800);
    player.statusList.statuses[3244].nRemainMs = 5000500;
    EXPECT_EQ(UIField(0, "nTimeInSec"), 5000);
    States({{0, 2}});
    EXPECT_EQ(UIField(0, "nTimeInSec"), 10800);  // the larger of the two
    player.statusList.statuses[3244].nRemainMs = 20000000;
    EXPECT_EQ(UIField(0, "nTimeInSec"), 20000);
    EXPECT_EQ(UIField(1, "nTimeInSec"), 0);  // other types have no status
    // A player with no status list gives 0 rather than the rest of the day.
    player.bHasStatusList = false;
    EXPECT_EQ(UIField(0, "nTimeInSec"), 0);
}

TEST_F(ActivityPreviewTest, QueryAllAsksForTheNoticedTypesInOrder)
{
    AddRecord(7, 1, 1, "#1:00");
    AddRecord(0, 2, 1, "#1:00");
    AddRecord(9, 0, 1, "#1:00");  // not on the board
    AddRecord(3, 1, 1, "#1:00");
    Start();
    host.CallLua("lua_SendGetAllPreffleStateReq");
    // 0x33 is sub-command 51, then the count 3 and the types 0, 3 and 7 in order. Type 9 has
    // notice 0 and is left out, while notice 2 counts like notice 1.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 33 03 00 03 07"});
}

TEST_F(ActivityPreviewTest, RepliesStoreTheStatesOfTypesBelowFifty)
{
    AddRecord(3, 1, 1, "#1:00");
    Start();
    // Type 60 is dropped, so only type 3 reaches script event 580.
    States({{3, 1}, {60, 2}});
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"580 0,3,0,0,0"});
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(3).nCurState").dNumber, 1);

    host.recorder.Clear();
    // A reply of 50 pairs is ignored whole: no event fires and the earlier state stays.
    std::vector<std::pair<int, int>> tooMany(50, {3, 4});
    States(tooMany);
    EXPECT_TRUE(FiredLines().empty());
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(3).nCurState").dNumber, 1);

    std::vector<uint8_t> failed(kErrorOffset + 2, 0);
    failed[0] = 51;
    failed[3] = 1;
    failed[4] = 3;
    failed[5] = 2;
    // The bytes 0x39, 0x30 read as 0x3039 little-endian; a nonzero result shows that number as a
    // tip and keeps the state.
    failed[kErrorOffset] = 0x39;
    failed[kErrorOffset + 1] = 0x30;
    host.Message(15, failed);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 0x3039);
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(3).nCurState").dNumber, 1);
}

// The zeros read past a body's end are no result: a reply has one only when
// its body holds both bytes from 10251 on.
TEST_F(ActivityPreviewTest, AReplyEndingBeforeItsResultDoesNothing)
{
    AddRecord(3, 1, 1, "#1:00");
    Start();
    const std::vector<uint8_t> reply = {51, 0, 0, 1, 3, 1};  // type 3 running
    // A length of 10251 stops before the result, and 10252 holds only its first byte.
    for (size_t nLen : {1, 10251, 10252}) {
        SCOPED_TRACE(nLen);
        std::vector<uint8_t> cut = reply;
        cut.resize(nLen);
        host.Message(15, cut);
        EXPECT_TRUE(host.recorder.ui.empty());
        EXPECT_TRUE(host.recorder.tips.empty());
        EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(3).nCurState").dNumber, 0);
    }
    std::vector<uint8_t> full = reply;
    full.resize(10253);
    host.Message(15, full);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"580 0,3,0,0,0"});
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(3).nCurState").dNumber, 1);
}

TEST_F(ActivityPreviewTest, OnlyTheFirstRoleDataTellsTheScriptButEveryOneQueries)
{
    AddRecord(2, 1, 1, "#1:00");
    Start();
    // Each role data message sends the query for type 2 again, but event 580 fires only for the
    // first.
    host.Message(3, {});
    host.Message(3, {});
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"580 1,0,0,0,0"});
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"15 33 01 02", "15 33 01 02"}));

    // A core made again without loading the library again does not tell it twice.
    host.Release(m_pCore);
    // The told-once flag survives the release, which is why SetUp resets it.
    Start();
    host.Message(3, {});
    EXPECT_TRUE(FiredLines().empty());
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 33 01 02"});
}

TEST_F(ActivityPreviewTest, TheActivityStatusAsksForTypeZeroAgain)
{
    Start();
    // Events 1816 and 1818 for status 3244, the status type 0 counts down, each ask again; 1818
    // for 3245 sends nothing.
    host.Event(2600, 1816, 0, 3244);
    host.Event(2600, 1818, 0, 3244);
    host.Event(2600, 1818, 0, 3245);
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"15 33 01", "15 33 01"}));
}

TEST_F(ActivityPreviewTest, TheCoresPreffleStateReachesTheScript)
{
    Start();
    COrvanet::GetSingletonPtr()->UpdatePreffleState(4, 9);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"580 2,4,9,0,0"});
}

TEST_F(ActivityPreviewTest, EnteringGoesByTypeAndFamilyTypesNeedAFamily)
{
    Start();
    // Type 7 sends message 50, and type 3 sends sub-command 52 (0x34). Types 4 and 5 fire UI
    // events 325 and 324, and types 4 and 6 show a tip without a family. With a family, type 6
    // posts event 9 in category 4900 instead. Types 21 and -1 do nothing.
    const struct { int nType; bool bFamily; std::vector<std::string> sent, fired, tips; bool bPosted; } kCases[] = {
        {7, true, {"50 1c 00 07"}, {}, {}, false},
        {6, false, {}, {}, {"请先加入家族"}, false},
        {6, true, {}, {}, {}, true},
        {4, true, {}, {"325 0"}, {}, false},
        {5, true, {}, {"324 0"}, {}, false},
        {4, false, {}, {}, {"请先加入家族"}, false},
        {3, false, {"15 34 03"}, {}, {}, false},
        {21, true, {}, {}, {}, false},
        {-1, true, {}, {}, {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        host.recorder.Clear();
        // Any nonzero family id counts as having a family, and 0 as none.
        host.kept.family.nFamilyId = c.bFamily ? 6002 : 0;
        host.CallLua("lua_AllPreffleEnter", {c.nType});
        host.Frames(1, 10);
        EXPECT_EQ(SentLines(), c.sent);
        EXPECT_EQ(FiredLines(), c.fired);
        std::vector<std::string> tips;
        for (const ShownTip& tip : host.recorder.tips)
            tips.push_back(tip.strText);
        EXPECT_EQ(tips, c.tips);
        bool bPosted = false;
        for (const RaisedEvent& event : host.recorder.raised)
            bPosted |= event.bPosted && event.nCategory == 4900 && event.nEventId == 9;
        EXPECT_EQ(bPosted, c.bPosted);
    }
}

TEST_F(ActivityPreviewTest, RecordTextsStayInsideTheirFields)
{
    // The 48 bytes fill offsets 3 to 50 with no zero, and the closing text fills all 256 bytes up
    // to 307; both must come back whole and no longer.
    const std::string strBegin(48, 'b');  // fills its field
    const std::string strEnd(kRecordSize - 51, 'e');  // runs to the record's end
    AddRecord(8, 1, 2, strBegin, strEnd);
    Start();
    const struct { const char* szField; LuaValue value; } kCases[] = {
        {"nType", {LuaValue::kNumber, false, 8, ""}},
        {"nNotice", {LuaValue::kNumber, false, 1, ""}},
        {"nPeriodType", {LuaValue::kNumber, false, 2, ""}},
        {"szBegin", {LuaValue::kText, false, 0, strBegin}},
        {"szEnd", {LuaValue::kText, false, 0, strEnd}},
        {"nCurState", {LuaValue::kNumber, false, 0, ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szField);
        const LuaValue value = host.EvalLua(std::string("lua_GetSpecificPreffleData(8).") + c.szField);
        EXPECT_EQ(value.eType, c.value.eType);
        EXPECT_EQ(value.dNumber, c.value.dNumber);
        EXPECT_EQ(value.strText, c.value.strText);
    }
}

// Records of 51 bytes end before the closing text begins.
TEST_F(ActivityPreviewTest, ATableOfShorterRecordsIsTakenAsMissing)
{
    // A table of 51-byte records is not used at all, so type 8 reads nil and the query carries no
    // types.
    RecordBytes record(51);
    record.Int(0, 8, 1).Int(1, 1, 1).Int(2, 2, 1).Text(3, std::string(48, 'b'));
    host.recordLoader.AddRecord(kPreviewTable, 51, record.Bytes());
    Start();
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(8)").eType, LuaValue::kNil);
    host.CallLua("lua_SendGetAllPreffleStateReq");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 33"});  // no type is on the board
}

TEST_F(ActivityPreviewTest, TheTablesAreNilOutsideTheBoardOrWithoutRecordOrScript)
{
    AddRecord(21, 1, 1, "#1:00");
    AddRecord(2, 1, 1, "#1:00");
    Start();
    // Type 21 has a record but is outside the board, type 3 has no record, and -1 has none either;
    // all give nil.
    for (const char* szCall : {"lua_GetSpecificPreffleData(21)", "lua_GetSpecificPreffleData(3)",
                               "lua_GetSpecificPreffleData(-1)", "lua_GetSpecificPreffleUIData(21)",
                               "lua_GetSpecificPreffleUIData(3)"}) {
        SCOPED_TRACE(szCall);
        EXPECT_EQ(host.EvalLua(szCall).eType, LuaValue::kNil);
    }
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleUIData(2)").eType, LuaValue::kTable);
    // Without a script, even a type with a record gets no UI table.
    host.gameUI.SetScriptAvailable(false);
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleUIData(2)").eType, LuaValue::kNil);
}

TEST_F(ActivityPreviewTest, WithoutThePreviewTableNothingIsOnTheBoard)
{
    // With no preview records loaded, no type is on the board.
    Start();
    EXPECT_EQ(host.EvalLua("lua_GetSpecificPreffleData(1)").eType, LuaValue::kNil);
    host.CallLua("lua_SendGetAllPreffleStateReq");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 33"});
}
}  // namespace
