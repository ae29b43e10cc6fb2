/*
 * Checks how the evaluation screen turns message 43 bodies into chat lines, printed lines, tips,
 * script events and stored instance records. SetUp adds a second actor with a known GID and name
 * beside the main actor, plus an item name for template 9001, so roll and chest messages can name
 * both players and the won item. Several tests first send a final evaluation and run five seconds
 * of frames, so the applied level appears as stars in the texts. WithGid writes an 8-byte GID into
 * a data block at a given offset.
 */
#include <gtest/gtest.h>

#include "EstimationFixture.h"
#include "WideText.h"

namespace {

// The GID needs more than four bytes; reading only the low four would give 2.
constexpr int64_t kOtherGid = 0x100000002;

class EstimationMessagesTest : public EstimationTest
{
protected:
    void SetUp() override
    {
        EstimationTest::SetUp();
        // Messages name an actor by finding it from this GID. A GID that no actor has, like 12345
        // below, produces no chat line.
        SimActor& other = host.actorMgr.AddActor(5);
        other.nGid = kOtherGid;
        other.strName = "Abc";
        host.actorMgr.mainActor.nGid = 77;
        host.actorMgr.mainActor.strName = "Me";
        host.itemLogic.itemNames[9001] = "Sword";
    }
    static std::vector<uint8_t> WithGid(std::vector<uint8_t> data, size_t nOffset, int64_t nGid)
    {
        PutLE(data, nOffset, nGid, 8);
        return data;
    }
};

// The chat texts end in a line break, which the UI event carries as \n.
TEST_F(EstimationMessagesTest, RollsAndChestResultsBecomeChatLines)
{
    host.Message(43, EvaluationBody(1, 3, 0));
    host.Frames(1, 5000);  // the applied evaluation's level is shown in stars
    // Types 32, 33 and 34 carry the GID at data offsets 1, 0 and 5, and the name is padded to ten
    // columns after the colour code. In type 34, bytes 1 to 4 hold the item template 0x2329, which
    // is 9001, Sword. When the GID is the main actor's, the chance message also fires "3" and the
    // given-up chest also fires "4".
    const struct { const char* szWhat; std::vector<uint8_t> body; std::vector<std::string> texts; } kCases[] = {
        {"rolled 5", PWorldBody(32, WithGid({5}, 1, kOtherGid)),
         {"2, '/C30Abc          /C00已掷骰，掷出了5点\\n'"}},
        {"gave up the roll", PWorldBody(32, WithGid({0}, 1, kOtherGid)),
         {"2, '/C30Abc          /C00选择放弃\\n'"}},
        {"won the chance", PWorldBody(33, WithGid({}, 0, kOtherGid)),
         {"2, '/C30Abc          /C00获得了开启/C34 3★ /C00的通关宝箱的机会！\\n'"}},
        {"own chance", PWorldBody(33, WithGid({}, 0, 77)),
         {"2, '/C30Me           /C00获得了开启/C34 3★ /C00的通关宝箱的机会！\\n'", "3"}},
        {"opened the chest", PWorldBody(34, WithGid({2, 0x29, 0x23, 0, 0}, 5, kOtherGid)),
         {"2, '/C30Abc          /C00开启/C34 3★ /C00通关宝箱，获得了 Sword/C00×2 ！\\n'"}},
        {"own chest given up", PWorldBody(34, WithGid({1, 0, 0, 0, 0}, 5, 77)),
         {"2, '/C30Me           /C00放弃抽取/C34 3★ /C00通关宝箱！\\n'", "4"}},
        {"unknown actor", PWorldBody(32, WithGid({5}, 1, 12345)), {}},
        {"failed result", {1, 0, 32, 5, 2, 0, 0, 0, 1, 0, 0, 0}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        host.Message(43, c.body);
        EXPECT_EQ(Fired(401), c.texts);
    }
    // The last type-33 message, the main actor's, leaves 77 as the chest winner.
    EXPECT_EQ(Eval().GetChestWinnerId(), 77);
}

// The name takes the lines past 259 bytes, where the 259th would begin a character.
TEST_F(EstimationMessagesTest, ChatLinesCutTo259BytesKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(300);
    host.actorMgr.actors[5]->strName = strWide;
    host.Message(43, EvaluationBody(1, 3, 0));
    host.Frames(1, 5000);
    const std::vector<uint8_t> kBodies[] = {
        PWorldBody(32, WithGid({5}, 1, kOtherGid)), PWorldBody(32, WithGid({0}, 1, kOtherGid)),
        PWorldBody(33, WithGid({}, 0, kOtherGid)), PWorldBody(34, WithGid({2, 0x29, 0x23, 0, 0}, 5, kOtherGid)),
        PWorldBody(34, WithGid({1, 0, 0, 0, 0}, 5, kOtherGid)),
    };
    for (const std::vector<uint8_t>& body : kBodies) {
        SCOPED_TRACE(body[2]);
        host.recorder.Clear();
        host.Message(43, body);
        // The name comes first, so every message type is cut at the same place: 254 bytes of the
        // name after the colour code.
        EXPECT_EQ(Fired(401), std::vector<std::string>{"2, '/C30" + strWide.substr(0, 254) + "'"});
    }
}

TEST_F(EstimationMessagesTest, EveryMessagePrintsItsTypeAndACompletedEvaluationItsCountdown)
{
    host.Message(43, EvaluationBody(1, 1, 0));
    EXPECT_EQ(host.infoSystem.printed, (std::vector<std::string>{
        "收到副本消息，/C16 stPWorldS.chCmdType ： 1",
        "/C16 收到副本完成总评价，完成状态为1",
        "/C16 收到副本完成总评价，完成状态为 1 , 开始 5s 倒计时",
    }));
}

// The type is a signed byte.
TEST_F(EstimationMessagesTest, ATypeAbove127IsPrintedNegative)
{
    const struct { int nType; const char* szLine; } kCases[] = {
        {127, "收到副本消息，/C16 stPWorldS.chCmdType ： 127"},
        {200, "收到副本消息，/C16 stPWorldS.chCmdType ： -56"},
        {255, "收到副本消息，/C16 stPWorldS.chCmdType ： -1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        host.infoSystem.printed.clear();
        host.Message(43, PWorldBody(c.nType, {}));
        EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{c.szLine});
    }
}

TEST_F(EstimationMessagesTest, ANewRecordReportsTheNewLevelAndTheOptionsItOpens)
{
    SendAllRecords({InstanceRecord(kGroup, 0x02, 2, 0, 0)});
    // The first case is above the stored record, so it reports a new level and options. The second
    // repeats it, so neither a level nor options are new. The third, on a map of group 10, reports
    // no level but still stores level 4, as the last check shows.
    const struct { int nMapId; int nLevel; int nBits; int nNewLevel; std::vector<int> options; } kCases[] = {
        {kMapId, 3, 0x0b, 2, {2, 4}},
        {kMapId, 3, 0x0b, -1, {}},       // nothing beyond the record just stored
        {100005, 4, 0x0f, -1, {3}},      // map group 10 announces no level
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nNewLevel);
        host.actorMgr.nCurMapId = c.nMapId;
        host.Message(43, PWorldBody(8, InstanceRecord(kGroup, c.nBits, c.nLevel, 0, 0)));
        EXPECT_EQ(Eval().GetNewLevel(), c.nNewLevel);
        EXPECT_EQ(Eval().GetNewOptions(), c.options);
    }
    EXPECT_EQ(Eval().GetInstanceRecords().at(kGroup).chLevel, 4);
}

// A count beyond the received body reads only the whole records sent.
TEST_F(EstimationMessagesTest, AllRecordsReplaceTheOldOnesUpToTheBodysEnd)
{
    SendAllRecords({InstanceRecord(4001, 0, 1, 0, 0)});
    std::vector<uint8_t> data(30, 0);
    PutLE(data, 28, 500, 2);
    for (int nGroup : {4002, 4003}) {
        const std::vector<uint8_t> record = InstanceRecord(nGroup, 0, 2, 0, 0);
        data.insert(data.end(), record.begin(), record.end());
    }
    // Eleven bytes are one short of a 12-byte record, so this part is not read even though the
    // count says 500.
    data.resize(data.size() + 11, 0xff);  // a partial third record
    host.Message(43, PWorldBody(7, data));
    const auto& records = Eval().GetInstanceRecords();
    ASSERT_EQ(records.size(), 2u);
    // Group 4001 from the earlier message is gone, because the type-7 message replaced the whole
    // set.
    EXPECT_EQ(records.begin()->first, 4002);
    EXPECT_EQ(records.rbegin()->first, 4003);
}

TEST_F(EstimationMessagesTest, AChosenSettingIsShownAsATipAndToTheScript)
{
    host.resourceMgr.AddTable(17, 40).AddRecord({0xa5, 0x0f, 'C', 'a', 'v', 'e'});  // group 4005
    const struct { bool bTeam; const char* szTip; } kCases[] = {
        {false, "Me为副本Cave选择了困难难度"},
        {true, "Lead为副本Cave选择了困难难度"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bTeam);
        // In a team that is not valid the tip names the main actor; in a valid team it names the
        // leader.
        host.kept.teamLogic.bInTeam = true;
        host.kept.teamLogic.team.bValid = c.bTeam;
        host.kept.teamLogic.team.strLeader = "Lead";
        host.recorder.Clear();
        host.Message(43, PWorldBody(5, {0, 0, 0, 0, 3, 0x09}));
        ASSERT_EQ(host.recorder.tips.size(), 1u);
        EXPECT_EQ(host.recorder.tips[0].nType, 12);
        EXPECT_EQ(host.recorder.tips[0].nStringId, 21367);
        EXPECT_EQ(host.recorder.tips[0].strText, c.szTip);
        EXPECT_EQ(Fired(145), std::vector<std::string>{"2,0,1,0,1"});
    }
    EXPECT_FALSE(Eval().HasNoSetting());

    host.recorder.Clear();
    // Level 7 has no name for the tip, so no tip is shown, but the script event still fires.
    host.Message(43, PWorldBody(5, {0, 0, 0, 0, 7, 0}));  // no level name: no tip
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(Fired(145), std::vector<std::string>{"6,0,0,0,0"});
}

// The instance name runs from byte 2 to the record's end.
TEST_F(EstimationMessagesTest, AnInstanceNameWithoutATerminatorStopsAtTheRecordsEnd)
{
    // Here each record is exactly six bytes, so 'Cave' fills it with no terminator.
    host.resourceMgr.AddTable(17, 6).AddRecord({0xa5, 0x0f, 'C', 'a', 'v', 'e'});  // group 4005
    host.Message(43, PWorldBody(5, {0, 0, 0, 0, 3, 0x09}));
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].strText, "Me为副本Cave选择了困难难度");
}

TEST_F(EstimationMessagesTest, AReachedEntryPrintsItsName)
{
    AddEntryRow(31, kGroup, 0, "Gate");
    host.Message(43, PWorldBody(6, {0, 0, 31, 0, 0, 0}));
    // An entry id missing from table 15 still prints the line, with an empty name.
    host.Message(43, PWorldBody(6, {0, 0, 32, 0, 0, 0}));
    EXPECT_EQ(host.infoSystem.printedF, (std::vector<std::string>{"达成副本成就：Gate", "达成副本成就："}));
}

}  // namespace
