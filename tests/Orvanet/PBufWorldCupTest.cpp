/*
 * Tests stWorldCupData directly and the world-cup path of the module through message 112. The
 * direct tests turn match results into dated texts and points, decode dates from table 57, derive
 * the final four from the knockout results, and keep the pick history. The module tests check
 * dense support ranks, the requests sent when the panel opens, the 15-second and
 * once-per-local-day refresh limits, NPC dialogue requests, and failure replies. SetUp sets NPC id
 * 1234 and fills the date table with seven records of match id, round and date code, which Apply
 * hands to OnReply. Results packs a count byte, then five bytes per match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/BodyReader.h"
#include "PBufFixture.h"

namespace {

class WorldCupTest : public PBufFixture
{
protected:
    void SetUp() override
    {
        PBufFixture::SetUp();
        // NPC id 1234 shows up as bytes d2 04 in the dialogue requests below.
        host.kept.npcSystem.nCurNpcId = 1234;
        // Date codes are month times 100 plus day; match 3's code 1300 has month 13 and decodes to
        // no date.
        AddMatchDate(dates, 1, 1, 611);
        AddMatchDate(dates, 2, 1, 1015);
        AddMatchDate(dates, 3, 2, 1300);
        AddMatchDate(dates, 4, 6, 702);
        AddMatchDate(dates, 5, 7, 711);
        AddMatchDate(dates, 6, 6, 703);
        AddMatchDate(dates, 7, 7, 710);
    }

    // Result records of match id, team A, team B, score A, score B.
    static BodyBuilder Results(std::vector<std::vector<int>> records)
    {
        BodyBuilder data;
        // Count byte first, then each record's five values as single bytes from byte 1.
        data.U8(0, uint8_t(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            for (size_t k = 0; k < 5; ++k)
                data.U8(1 + 5 * i + k, uint8_t(records[i][k]));
        return data;
    }

    void Apply(stWorldCupData& cup, int nOp, const BodyBuilder& data)
    {
        // The reply starts with the operation byte; OnReply reads it through a BodyReader and uses
        // the date table for match dates.
        BodyBuilder reply(1);
        reply.U8(0, uint8_t(nOp));
        for (size_t i = 0; i < data.Size(); ++i)
            reply.U8(1 + i, data.Bytes()[i]);
        cup.OnReply(BodyReader(reply.Bytes().data(), reply.Size()), &dates);
    }

    void AddMatchDate(SimDataTable& table, int nMatchId, int nRound, int nDateCode)
    {
        table.AddRecord(BodyBuilder(4).U8(0, uint8_t(nMatchId)).U8(1, uint8_t(nRound)).I16(2, int16_t(nDateCode)).Bytes());
    }

    // The member initializer runs before SetUp, so the dates table exists when SetUp fills it; its
    // records are 4 bytes.
    SimDataTable& dates = host.resourceMgr.AddTable(57, 4);
};

TEST_F(WorldCupTest, ResultsGiveDatedMatchTextsAndPoints)
{
    stWorldCupData cup;
    Apply(cup, 5, Results({{1, 1, 2, 1, 1}}));
    ASSERT_EQ(cup.GetMatchTexts(1, 0).size(), 1u);
    // the opponent's name padded to 12 bytes of GBK
    EXPECT_EQ(cup.GetMatchTexts(1, 0)[0], "06月11日 平墨西哥" + std::string(6, ' ') + "  1:1");
    // A 1:1 draw gives each team 1 point.
    EXPECT_EQ(cup.FindTeam(1, 8)->nPoints, 1);
    EXPECT_EQ(cup.FindTeam(2, 8)->nPoints, 1);

    // Team 3 beats team 4 2:0 in match 2 and earns 3 points. Match 3 has no valid date, so it adds
    // neither a text nor points.
    Apply(cup, 5, Results({{2, 3, 4, 2, 0}, {3, 3, 4, 1, 0}}));
    EXPECT_EQ(cup.GetMatchTexts(3, 0), std::vector<std::string>{"10月15日 胜法国" + std::string(8, ' ') + "  2:0"});
    EXPECT_EQ(cup.FindTeam(3, 8)->nPoints, 3);  // a month of 13 gives no match
    EXPECT_EQ(cup.FindTeam(4, 8)->nPoints, 0);
}

TEST_F(WorldCupTest, MatchDatesTakeTheWholeMonth)
{
    // Codes 1300 (month 13), -611 and 15 (month 0) are rejected; 1231 is the last valid day of the
    // year.
    const struct { int nCode; bool bValid; int nMonth, nDay; } kCases[] = {
        {611, true, 6, 11}, {1015, true, 10, 15}, {1231, true, 12, 31},
        {1300, false, 0, 0}, {-611, false, 0, 0}, {15, false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCode);
        SimDataTable table(4);
        AddMatchDate(table, 9, 3, c.nCode);
        stMatchDate date{};
        ASSERT_EQ(DecodeMatchDate(&table, 9, date), c.bValid);
        if (c.bValid) {
            EXPECT_EQ(date.nMonth, c.nMonth);
            EXPECT_EQ(date.nDay, c.nDay);
            // Round 3 is stored as slot 2 in every valid case.
            EXPECT_EQ(date.nSlot, 2);
        }
    }
    stMatchDate date{};
    // An id missing from the table and a null table both return false.
    EXPECT_FALSE(DecodeMatchDate(&dates, 65, date));
    EXPECT_FALSE(DecodeMatchDate(nullptr, 1, date));
}

TEST_F(WorldCupTest, FinalFourFollowsTheSemiFinalsAndTheFinal)
{
    stWorldCupData cup;
    EXPECT_EQ(cup.GetFinalFour().nChampion, 0);
    // Semi-finals: 9 beats 2, 20 beats 30; the final and the match for third
    // place share the last slot: 20 beats 9, 30 beats 2.
    Apply(cup, 5, Results({{4, 9, 2, 1, 0}, {6, 30, 20, 0, 2}, {5, 20, 9, 2, 1}, {7, 30, 2, 1, 0}}));
    // Matches 4 and 6 are round-6 semi-finals and matches 5 and 7 share round 7; the places come
    // from who wins each.
    const ResultID places = cup.GetFinalFour();
    EXPECT_EQ(places.nChampion, 20);
    EXPECT_EQ(places.nRunnerUp, 9);
    EXPECT_EQ(places.nThird, 30);
    EXPECT_EQ(places.nFourth, 2);
}

TEST_F(WorldCupTest, PicksAreTheLatestAndPerStage)
{
    stWorldCupData cup;
    // -1 means no pick has been made.
    EXPECT_EQ(cup.GetLatestPick(), -1);
    Apply(cup, 2, BodyBuilder(4).U8(0, 5));
    EXPECT_EQ(cup.GetLatestPick(), 5);
    // A stage with no pick of its own reports the latest pick, as stage 4 does here.
    EXPECT_EQ(cup.GetPickForStage(4), 5);
    Apply(cup, 2, BodyBuilder(4).U8(0, 5).U8(1, 9));
    EXPECT_EQ(cup.GetLatestPick(), 9);
    EXPECT_EQ(cup.GetPickForStage(0), 5);
    EXPECT_EQ(cup.GetPickForStage(1), 9);
}

TEST_F(WorldCupTest, SupportRanksAreDense)
{
    Load();
    BodyBuilder support(128);
    // Support is an I32 per team at 4 * (team - 1). Ranks 10, 10, 7, 0 give 1, 1, 2, 3, so equal
    // values share a rank and no rank is skipped.
    support.I32(0, 10).I32(4, 10).I32(8, 7);
    EXPECT_EQ(WorldCupReply(6, support), 1);
    const struct { int nTeam, nSupport, nRank; } kCases[] = {{1, 10, 1}, {2, 10, 1}, {3, 7, 2}, {4, 0, 3}, {32, 0, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTeam);
        const std::string strCall = "lua_GetWorldCupData(6, " + std::to_string(c.nTeam) + ")";
        EXPECT_EQ(Field(strCall, "nSupport"), c.nSupport);
        EXPECT_EQ(Field(strCall, "nSupportRank"), c.nRank);
    }
}

TEST_F(WorldCupTest, PanelOpensWithTheChosenTeamAndTheSupportList)
{
    Load();
    // Group 6 index 1 with first entry 0 chooses team 5.
    host.CallLua("lua_SetWorldCupData", {6, 1, 0});  // group B, first team: id 5
    EXPECT_EQ(host.Event(2600, 1301, 66103), 1);
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    // The dialogue request is message 31 with the NPC id, operation 1 and the chosen team 5; the
    // second request asks activity 23 for operation 6.
    EXPECT_EQ(Sent(10)[0], "31 01 d2 04 00 00 01 05 00 00 00");
    EXPECT_EQ(HexBytes(host.recorder.sent[1].body.data(), 5), "02 17 00 06 00");
    EXPECT_EQ(host.recorder.sent[1].nMsgId, 112);
}

TEST_F(WorldCupTest, SupportListIsAskedAtMostEvery15Seconds)
{
    Load();
    // The support reply is fresh, so page 166 asks only for the daily list (operation 5) and opens
    // at once.
    WorldCupReply(6, BodyBuilder(128));
    host.recorder.Clear();
    EXPECT_EQ(host.Event(3100, 9, 0, 166), 1);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 05 00"});
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"8, 1, 0, 0, 0, 0"});

    // The daily list came today; its page waits for nothing.
    WorldCupReply(5, Results({}));
    // The daily reply redraws the open page in the update format, which has no spaces.
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"8,1,0,0,0,0"});
    host.Event(3100, 9, 0, 167);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"10, 1, 0, 0, 0, 0"});

    // After 15001 ms the support list is stale; page 166 asks again and waits for the reply
    // instead of opening.
    host.Frames(1, 15001);
    host.Event(3100, 9, 0, 166);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 06 00"});
    EXPECT_TRUE(Panel().empty());
    // Page 169 is not handled and returns 0; 165 opens at once.
    EXPECT_EQ(host.Event(3100, 9, 0, 169), 0);
    EXPECT_EQ(host.Event(3100, 9, 0, 165), 1);
    EXPECT_EQ(Panel().back(), "7, 1, 0, 0, 0, 0");
}

TEST_F(WorldCupTest, DailyResultsAreAskedOncePerLocalDay)
{
    host.SetWallTime(1276271940);  // 2010-06-11 23:59 local time
    Load();
    WorldCupReply(5, Results({}));
    host.Event(3100, 9, 0, 167);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"10, 1, 0, 0, 0, 0"});

    // Sixty seconds later falls on the next local day, so page 168 asks for the daily list again
    // and waits for the reply.
    host.SetWallTime(1276271940 + 60);
    host.Event(3100, 9, 0, 168);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 05 00"});
    EXPECT_TRUE(Panel().empty());  // the page waits for the reply
    host.recorder.Clear();
    WorldCupReply(5, Results({}));
    EXPECT_EQ(Panel(), std::vector<std::string>{"11,1,0,0,0,0"});
}

TEST_F(WorldCupTest, NpcOperationsGoThroughTheDialogue)
{
    Load();
    host.Event(2600, 1301, 66106);
    host.Event(2600, 1301, 66107);
    EXPECT_EQ(Sent(10), (std::vector<std::string>{"31 01 d2 04 00 00 02 00 00 00 00", "31 01 d2 04 00 00 03 00 00 00 00"}));
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"10, 0, 0, 0, 0, 0", "11, 0, 0, 0, 0, 0"}));
    // NPCSystem is fetched at each request, so hiding it after Load stops the next request.
    host.manager.HideHostModule("NPCSystem");  // looked up at each request
    host.Event(2600, 1301, 66106);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(WorldCupTest, FailedReplyShowsItsTipAndChangesNothing)
{
    Load();
    host.CallLua("lua_SetWorldCupData", {7, 8});
    // A non-zero result code shows its own string id as a tip and returns 0, and the support data
    // stays unchanged.
    EXPECT_EQ(WorldCupReply(6, BodyBuilder(128).I32(0, 5), 3321), 0);
    EXPECT_EQ(TipIds(), std::vector<int>{3321});
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(Field("lua_GetWorldCupData(6, 1)", "nSupport"), 0);
    // Activity 24 in the header is not this module's, so the message returns 0.
    EXPECT_EQ(host.Message(112, {4, 0, 0, 24, 0, 6}), 0);  // another activity
}

TEST_F(WorldCupTest, LuaDataDescribesGroupsPicksAndTheChosenTeam)
{
    Load();
    // Table 58 holds team descriptions: team id at byte 0 and text from byte 33.
    host.resourceMgr.AddTable(58, 33 + 256).AddRecord(BodyBuilder(33).U8(0, 2).Text(33, "desc").Bytes());
    WorldCupReply(5, Results({{1, 1, 2, 3, 0}}));
    WorldCupReply(2, BodyBuilder(4).U8(0, 2));

    EXPECT_EQ(TextField("lua_GetWorldCupData(0, 0)", "strGroupName"), "A组");
    EXPECT_EQ(TextField("lua_GetWorldCupData(0, 0)", "strTeamName1"), "墨西哥");
    EXPECT_EQ(Field("lua_GetWorldCupData(0, 0)", "nPoints0"), 3);
    // Index 8 in a group and query 1 both return nil.
    EXPECT_EQ(host.EvalLua("lua_GetWorldCupData(0, 8)").eType, LuaValue::kNil);
    EXPECT_EQ(host.EvalLua("lua_GetWorldCupData(1)").eType, LuaValue::kNil);

    // Before any semi-final the place reads 5.
    EXPECT_EQ(Field("lua_GetWorldCupData(3)", "nPlace"), 5);  // no semi-final yet
    EXPECT_EQ(Field("lua_GetWorldCupData(8)", "nLatestPick"), 2);
    EXPECT_EQ(TextField("lua_GetWorldCupData(8)", "strLatestPickName"), "墨西哥");
    EXPECT_NE(TextField("lua_GetWorldCupData(4)", "strStreamRet").find("败南非"), std::string::npos);

    EXPECT_EQ(Field("lua_GetWorldCupData(6, 2)", "nTeamId"), 2);
    EXPECT_EQ(TextField("lua_GetWorldCupData(6, 2)", "strCheckTeamDesc"), "墨西哥：desc");
    EXPECT_NE(TextField("lua_GetWorldCupData(6, 2)", "strResult").find("小组赛"), std::string::npos);

    // An unknown team is stored as chosen and reported as missing.
    const std::string kUnknown = "lua_GetWorldCupData(6, 40)";
    // Team 40 is stored as the chosen team, but every field that needs its record reads -1 or
    // empty.
    EXPECT_EQ(Field(kUnknown, "nTeamId"), -1);
    EXPECT_EQ(TextField(kUnknown, "strTeamName"), "");
    EXPECT_EQ(Field(kUnknown, "nSupportRank"), -1);
    EXPECT_EQ(TextField(kUnknown, "strCheckTeamDesc"), "");
    EXPECT_EQ(Field("lua_GetWorldCupData(8)", "nChosenTeam"), 40);
}

}  // namespace
