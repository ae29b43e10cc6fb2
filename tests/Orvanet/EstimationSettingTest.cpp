/*
 * Checks how CEstimation turns level rows, instance records and applied evaluations into option
 * checks, costs, grade texts, criteria and the setting dialog. Level rows go in through
 * AddLevelRow and CommitLevelRows, and records through SendAllRecords. An evaluation goes in as
 * message 43, and a 5000 ms frame then lets its countdown end so that it is applied. Each test
 * reads the results back through Eval() or the UI events fired.
 */
#include <gtest/gtest.h>

#include <string>
#include "EstimationFixture.h"

namespace {

class EstimationSettingTest : public EstimationTest
{
protected:
    // Applies a completed evaluation of level 1 whose record fields are set.
    void ApplyEvaluation(const std::vector<std::pair<size_t, std::pair<int64_t, size_t>>>& fields)
    {
        // Each call starts from a fresh body, so every field the list leaves out reads as zero and
        // a second call clears what the first one set.
        std::vector<uint8_t> body = EvaluationBody(1, 1, 0);
        // Each entry is a record offset paired with a value and its byte width; the record lies 3
        // bytes into the body, so offset 5 is written at body byte 8.
        for (const auto& [nRecordOffset, value] : fields)
            PutLE(body, nRecordOffset + 3, value.first, value.second);
        host.Message(43, body);
        host.Frames(1, 5000);
    }
    // A null text becomes "(null)" so that the no-text case compares as a string; pOut is passed
    // straight through and keeps its old value wherever the core leaves it alone.
    std::string Grade(int nKind, int* pOut)
    {
        const char* szText = Eval().GetGradeText(nKind, pOut);
        return szText ? szText : "(null)";
    }
};

// Options 1 and 2 are swapped against their bit values.
TEST_F(EstimationSettingTest, OptionsMapToTheirBits)
{
    // Bit 0x02 answers option 1 and 0x01 answers option 2, while 0x04 and 0x08 answer 3 and 4;
    // option 0 holds with no bits, and options 5 and -1 fail even with every bit set.
    const struct { int nBits, nOption; bool bHas; } kCases[] = {
        {0x02, 1, true}, {0x01, 1, false}, {0x01, 2, true}, {0x02, 2, false},
        {0x04, 3, true}, {0x08, 4, true}, {0x07, 4, false}, {0x00, 0, true}, {0xff, 5, false}, {0xff, -1, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CEstimation::HasOption(c.nBits, c.nOption), c.bHas) << c.nBits << " " << c.nOption;
}

TEST_F(EstimationSettingTest, CostsAndEnterableLevelsFollowTheLevelRowAndTheRecord)
{
    // Level 1 costs 100 plus a value per option. Options 1 and 4 add 10 and 40, so the cost is
    // 150: grade 3 gives the base of 100 and grade 4 the 50 from the options. The zero for option
    // 3 means the row lacks that option.
    AddLevelRow(kGroup, 1, 100, {10, 20, 0, 40});
    AddLevelRow(kGroup, 2, 200, {1, 1, 1, 1});
    CommitLevelRows();
    Eval().SetPWorldSetting(1, 0x0a);  // options 1 and 4
    Eval().UpdateSelectedCost();
    EXPECT_EQ(Eval().GetSelectedCost(), 150);
    int nOut = 0;
    EXPECT_EQ(Grade(3, &nOut), "100");
    EXPECT_EQ(nOut, 100);
    EXPECT_EQ(Grade(4, &nOut), "50");
    EXPECT_EQ(nOut, 50);
    // Level indexes start at 0: index 0 is the level 1 row, and index 2 would be level 3, which
    // has no row.
    EXPECT_TRUE(Eval().LevelHasOption(kGroup, 0, 1));
    EXPECT_FALSE(Eval().LevelHasOption(kGroup, 0, 3));
    EXPECT_FALSE(Eval().LevelHasOption(kGroup, 2, 0));  // no row

    // Before the record, only option 0 of index 0 can be entered; the record's 0x02|0x04 then
    // opens options 1 and 3 and lets index 1 be entered at option 0.
    const struct { int nLevel0, nOption; bool bWithout, bWith; } kCases[] = {
        {0, 0, true, true},
        {0, 1, false, true},
        {0, 3, false, false},  // the record opens it, the row has no such option
        {1, 0, false, true},
        {1, 2, false, false},  // bit 1 not opened
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Eval().CanEnterLevel(kGroup, c.nLevel0, c.nOption), c.bWithout) << c.nLevel0 << " " << c.nOption;
    SendAllRecords({InstanceRecord(kGroup, 0x02 | 0x04, 1, 0, 0)});
    for (const auto& c : kCases)
        EXPECT_EQ(Eval().CanEnterLevel(kGroup, c.nLevel0, c.nOption), c.bWith) << c.nLevel0 << " " << c.nOption;

    // Level 3 has no row, so the cost falls to 0 and grade 3 has no text.
    Eval().SetPWorldSetting(3, 0);
    Eval().UpdateSelectedCost();
    EXPECT_EQ(Eval().GetSelectedCost(), 0);
    EXPECT_EQ(Grade(3, &nOut), "(null)");
}

// Rows cut before their last value count as no level table.
TEST_F(EstimationSettingTest, ALevelTableOfShorterRecordsIsTakenAsMissing)
{
    std::vector<uint8_t> row = AddLevelRow(kGroup, 1, 100, {10, 20, 0, 40});
    // The 4-byte value at byte 72 needs rows of 76 bytes; a 72-byte table lacks it and counts as
    // absent.
    row.resize(72);
    host.resourceMgr.AddTable(16, row.size()).AddRecord(row);
    EXPECT_EQ(Eval().FindLevelRow(kGroup, 0), nullptr);
    EXPECT_FALSE(Eval().LevelHasOption(kGroup, 0, 0));
    EXPECT_EQ(Eval().GetLevelRowSize(), 0);
}

// Rows are looked up first-match for the level itself and last-match for its values.
TEST_F(EstimationSettingTest, TheLevelIsTheFirstRowButItsValuesTheLastOne)
{
    // Both rows are level 1: the first costs 100 and holds the value 60, the second costs 300 and
    // holds 90 and 7. FindLevelRow returns the first, whose byte 4 is 100.
    PutLE(AddLevelRow(kGroup, 1, 100), 68, 60, 4);
    std::vector<uint8_t>& second = AddLevelRow(kGroup, 1, 300);
    PutLE(second, 68, 90, 4);
    PutLE(second, 72, 7, 4);
    CommitLevelRows();
    const uint8_t* pRow = Eval().FindLevelRow(kGroup, 0);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow[4], 100);
    EXPECT_EQ(Eval().GetLookupLevel(), 1);
    EXPECT_EQ(Eval().GetLevelValue(), 90);
    EXPECT_EQ(Eval().GetLevelValue2(), 7);

    EXPECT_EQ(Eval().FindLevelRow(kGroup, 4), nullptr);
    EXPECT_EQ(Eval().GetLevelValue(), 0);
}

TEST_F(EstimationSettingTest, GradeTextsCapTheirScoresInSixtyFourBits)
{
    std::vector<uint8_t>& row = AddLevelRow(kGroup, 1, 100);
    PutLE(row, 40, 3, 4);       // text 6: factor, cap
    PutLE(row, 44, 100, 4);
    PutLE(row, 48, 70000, 4);   // text 7: factor, cap
    PutLE(row, 52, 1000, 4);
    PutLE(row, 60, 33, 4);      // text 8: value without a score, cap
    PutLE(row, 64, 10, 4);
    CommitLevelRows();
    // Field 5's 3725 seconds show as 1:02:05. Grade 6 takes its factor 3 times field 19's 50; the
    // product of 150 is held to the cap of 100 and given out negated. Grade 7's 70000 times 70000
    // is 4.9 billion, beyond the int range, and is still held to 1000. Field 15 is 0, so grade 8
    // has no score and gives 0.
    ApplyEvaluation({{5, {3725, 4}}, {11, {-5, 4}}, {15, {0, 2}}, {17, {7, 2}}, {19, {50, 2}}, {23, {70000, 4}}});
    const struct { int nKind; const char* szText; int nOut; } kCases[] = {
        {5, "1:02:05", 0},
        {6, "3*50=100", -100},
        {7, "70000*70000=1000", -1000},
        {8, "33*0", 0},
        {9, "0", 0},
        {2, "", 12345},
    };
    // Grade 2 has an empty text and leaves the 12345 untouched.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nKind);
        int nOut = 12345;
        EXPECT_EQ(Grade(c.nKind, &nOut), c.szText);
        EXPECT_EQ(nOut, c.nOut);
    }

    // Under an hour, the time drops its hour part. Grade 8 now scores 5 times 4, which is 20, held
    // to the cap of 10. With field 19 back at zero, grade 6 shows no result, and a null pOut is
    // accepted.
    ApplyEvaluation({{5, {65, 4}}, {15, {4, 2}}, {17, {5, 2}}});
    int nOut = 0;
    EXPECT_EQ(Grade(5, &nOut), "1:05");
    EXPECT_EQ(Grade(8, &nOut), "5*4=10");
    EXPECT_EQ(nOut, -10);
    EXPECT_EQ(Grade(6, nullptr), "3*0");

    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(Grade(3, &nOut), "(null)");
}

// Each criterion holds when the level's limit is at least the run's number;
// a product beyond the int range must not wrap into a pass.
TEST_F(EstimationSettingTest, AppliedEvaluationsAreGradedOnFourCriteria)
{
    std::vector<uint8_t>& row = AddLevelRow(kGroup, 1, 100);
    PutLE(row, 68, 100, 4);
    PutLE(row, 44, 10, 4);
    PutLE(row, 52, 10, 4);
    PutLE(row, 64, 10, 4);
    CommitLevelRows();
    ApplyEvaluation({{5, {100, 4}}, {19, {3, 2}}, {21, {4, 2}}, {27, {2, 2}}, {23, {2000000000, 4}}, {15, {2, 2}}, {17, {5, 2}}});
    EXPECT_EQ(Eval().GetCriteriaMet(), (std::array<bool, 4>{true, false, false, true}));

    // At 101 the time is one second past the limit of 100 and fails the first criterion.
    ApplyEvaluation({{5, {101, 4}}, {19, {2, 2}}, {21, {5, 2}}, {27, {2, 2}}, {23, {5, 4}}, {15, {11, 2}}, {17, {1, 2}}});
    EXPECT_EQ(Eval().GetCriteriaMet(), (std::array<bool, 4>{false, true, true, false}));
}

TEST_F(EstimationSettingTest, WhoMayChooseTheSetting)
{
    SimTeam& team = host.kept.teamLogic.team;
    host.actorMgr.mainActor.nGid = 0x100000077;  // the team knows the player by the actor id
    host.actorMgr.mainActor.nId = 77;
    // Being alone, with no valid team, lets the player choose; within a valid team, only a member
    // whose entry allows it may choose.
    const struct { const char* szWhat; bool bMain, bTeamObject, bValid, bMember, bMayChoose, bCan; } kCases[] = {
        {"alone", true, true, false, false, false, true},
        {"no main actor", false, true, false, false, false, false},
        {"no team object", true, false, false, false, false, false},
        {"not a member", true, true, true, false, false, false},
        {"member who may not", true, true, true, true, false, false},
        {"member who may", true, true, true, true, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.actorMgr.bHasMainActor = c.bMain;
        host.kept.teamLogic.bInTeam = c.bTeamObject;
        team.bValid = c.bValid;
        // Clearing the members keeps one case's entry from carrying into the next case.
        team.members.clear();
        if (c.bMember)
            team.members[77].bMayChoose = c.bMayChoose;
        EXPECT_EQ(Eval().CanChooseSetting(), c.bCan);
    }
}

// Without a setting the dialog opens empty; one who may not choose also
// loses an earlier choice; with a setting it shows the setting.
TEST_F(EstimationSettingTest, TheSettingDialogOpensInThreeForms)
{
    host.kept.teamLogic.bInTeam = true;
    host.kept.teamLogic.team.bValid = true;
    host.actorMgr.mainActor.nId = 77;
    host.kept.teamLogic.team.members[77].bMayChoose = true;
    EXPECT_EQ(host.Event(4300, 2), 1);
    EXPECT_EQ(Fired(145), std::vector<std::string>{"1"});

    host.Message(43, PWorldBody(13, {0, 3, 0x02}));  // a choice without a setting (level 3, option 1)
    // A state with a level byte of 0 leaves no setting but keeps the level index of 2 chosen
    // earlier.
    host.Message(43, PWorldBody(13, {0, 0, 0}));
    ASSERT_EQ(CEstimation::GetSelectedLevel(), 2);
    host.kept.teamLogic.team.members[77].bMayChoose = false;
    host.recorder.Clear();
    host.Event(4300, 2);
    EXPECT_EQ(Fired(145), std::vector<std::string>{"1"});
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 0);
    EXPECT_FALSE(CEstimation::IsOptionSelected(1));

    // Bits 0x09 answer options 2 and 4, so event 145 carries 1, the level index 2 and one flag for
    // each of options 1 to 4: 0,1,0,1.
    host.Message(43, PWorldBody(13, {0, 3, 0x09}));
    host.recorder.Clear();
    host.Event(4300, 2);
    EXPECT_EQ(Fired(145), std::vector<std::string>{"1,2,0,1,0,1"});
}

}  // namespace
