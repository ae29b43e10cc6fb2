/*
 * Drives the TianYuan module through a simulated host. RecordLoader serves it a quiz file of fixed
 * 4560-byte question records from kQuizPath. Entering and leaving two stage maps starts and stops
 * the totals of gains (event 2600/1144) and score (event 4300/6), and these totals are fired as
 * events 357 and 360. Message 112 replies for activity 30 bring questions, answer results and
 * stage values, and the module's Lua functions read the current question and send the chosen
 * answer. Load adds one default question unless the test added records, so every test that uses
 * Load has a quiz file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/TianYuan.h"
#include "HostTest.h"
#include "RecordBytes.h"
#include "WideText.h"

namespace {

const char* const kQuizPath = "ResBin\\Pxm\\zk7_mizong_questiondesc.bin";
// Each record holds the id in 4 bytes at 0, the ask text at 4, the short text at 485 and the
// explanation at 586. Six answers of 101 bytes follow from 1068, then six explanations of 481
// bytes from 1674. The last explanation ends exactly at 1674 + 6 × 481 = 4560.
constexpr size_t kQuestionSize = 4560;
constexpr int kXianZongMap = 390001;
constexpr int kMiZongMap = 430001;

struct Question
{
    int nId;
    // Answer n goes to 1068 + 101 n, and its explanation "because ..." goes to 1674 + 481 n only
    // when the answer is not empty.
    std::vector<std::string> answers;  // answer 1 first; "" leaves it empty
};

RecordBytes QuestionRecord(const Question& question)
{
    RecordBytes record(kQuestionSize);
    record.Int(0, question.nId, 4).Text(4, "ask " + std::to_string(question.nId)).Text(485, "short").Text(586, "why");
    for (size_t n = 0; n < question.answers.size(); ++n) {
        record.Text(1068 + 101 * n, question.answers[n]);
        if (!question.answers[n].empty())
            record.Text(1674 + 481 * n, "because " + question.answers[n]);
    }
    return record;
}

// A reply of activity 30: the envelope, then type, GID, first and second value.
std::vector<uint8_t> QuizReply(int nType, int64_t nGid, int nValue1, int nValue2, int nResult = 0)
{
    // Byte 0 is 4, bytes 1 and 2 hold the result and bytes 3 and 4 the activity 30. Byte 5 is the
    // type, bytes 6 to 13 the GID as low then high 32 bits, and bytes 14 and 18 the two values.
    RecordBytes body(22);
    body.Int(0, 4, 1).Int(1, nResult, 2).Int(3, 30, 2).Int(5, nType, 1);
    body.Int(6, static_cast<int>(nGid), 4).Int(10, static_cast<int>(nGid >> 32), 4);
    body.Int(14, nValue1, 4).Int(18, nValue2, 4);
    return body.Bytes();
}

class TianYuanTest : public HostTest
{
protected:
    void AddQuestion(const Question& question) { AddRecord(QuestionRecord(question)); }
    void AddRecord(const RecordBytes& record)
    {
        host.recordLoader.AddRecord(kQuizPath, kQuestionSize, record.Bytes());
        // Marks that the test supplied records, so Load adds no default question.
        m_bHasFile = true;
    }

    // Loads the module with the quiz file (one question when the test added none).
    CTianYuan& Load()
    {
        if (!m_bHasFile)
            AddQuestion({1, {"yes"}});
        EXPECT_NE(LoadAndInit(&CreateTianYuan, "TianYuan"), nullptr);
        return *CTianYuan::GetSingletonPtr();
    }

    std::string Field(const char* szKey)
    {
        // Reads one text field of the current question's Lua table.
        return host.EvalLua(std::string("lua_TianYuan_GetCurMiZongQuizForMeInfo().") + szKey).strText;
    }

    // The module loaded with question 2002 and the partner of that name in the scene.
    SimActor& LoadWithPartner(const std::string& strName)
    {
        AddQuestion({2002, {"x", "y"}});
        Load();
        SimActor& partner = host.actorMgr.AddActor(55);
        // Partner GID with high word 3 and low word 9; the replies use it to name this actor.
        partner.nGid = (int64_t(3) << 32) | 9;
        partner.strName = strName;
        return partner;
    }

private:
    bool m_bHasFile = false;
};

TEST_F(TianYuanTest, LooksUpItsHostModulesSubscribesItsRowsAndRegistersFiveFunctions)
{
    Load();
    const std::vector<std::string> kLookUps = {"GameUI", "LoginMgr", "Sync", "ActorSystem.ActorMgr",
                                               "RemindSystem", "Script", "RecordLoader"};
    // The order of the lookups is checked, not only the set.
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const std::vector<std::pair<int, int>> kRows = {{2, 1},    {2, 4},       {2200, 14}, {2200, 12}, {2700, 43},
                                                    {2600, 1144}, {4300, 6}, {2700, 155}, {2700, 112}};
    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    EXPECT_EQ(rows, kRows);
    const int nId = host.manager.GameModules().back().nId;
    const std::vector<std::string> kNames = {
        "lua_TianYuan_GetCurGainText", "lua_TianYuan_SendActivityReq", "lua_TianYuan_GetCurMiZongQuizForMeInfo",
        "lua_TianYuan_SelTianYuanMiZongQuizOption", "lua_TianYuan_TestTianYuanMiZongQuizOption"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(nId), kNames);
    // A full load logs nothing.
    EXPECT_TRUE(host.recorder.logs.empty());

    host.Release(host.manager.GameModules().back().pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

TEST_F(TianYuanTest, ReportsMissingTipScriptAndLoaderAndRegistersNothingWithoutTheQuizFile)
{
    // Hiding these three modules logs one assert for each, in order, and also leaves no quiz file
    // to read.
    for (const char* szName : {"RemindSystem", "Script", "RecordLoader"})
        host.manager.HideHostModule(szName);
    ASSERT_NE(LoadAndInit(&CreateTianYuan, "TianYuan"), nullptr);
    std::vector<std::string> lines;
    for (const LogLine& log : host.recorder.logs)
        lines.push_back(log.strCategory + " " + log.strText);
    const std::vector<std::string> kLines = {"NimbraLog Assert File:TianYuan Line:66",
                                             "NimbraLog Assert File:TianYuan Line:69",
                                             "NimbraLog Assert File:TianYuan Line:72"};
    EXPECT_EQ(lines, kLines);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(host.manager.GameModules().back().nId).empty());
}

// A quiz file whose records end before the last answer's explanation is no quiz file.
TEST_F(TianYuanTest, AQuizFileOfShorterRecordsRegistersNoFunction)
{
    // Records one byte shorter than 4560 end before the sixth explanation, so the file is refused.
    host.recordLoader.AddRecord(kQuizPath, kQuestionSize - 1, RecordBytes(kQuestionSize - 1).Int(0, 1, 4).Bytes());
    ASSERT_NE(LoadAndInit(&CreateTianYuan, "TianYuan"), nullptr);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(host.manager.GameModules().back().nId).empty());
}

TEST_F(TianYuanTest, AFailedLoadOfTheQuizFileRegistersNoFunction)
{
    // No record was added, so the loader's load fails.
    ASSERT_NE(LoadAndInit(&CreateTianYuan, "TianYuan"), nullptr);  // the loader has no such file
    EXPECT_EQ(host.recordLoader.calls, std::vector<std::string>{std::string("load ") + kQuizPath});
    EXPECT_TRUE(host.gameUI.LuaNamesOf(host.manager.GameModules().back().nId).empty());
}

TEST_F(TianYuanTest, FirstStageAddsUpExperienceInSixtyFourBitsAndScore)
{
    Load();
    host.EnterMap(kXianZongMap);
    // Zero and negative gains fire nothing, so only the 500 and the running 800 appear.
    for (int nGain : {500, 300, 0, -5})
        EXPECT_EQ(host.Event(2600, 1144, nGain), 1);
    EXPECT_EQ(Fired(357), (std::vector<std::string>{"500, 0, 0", "800, 0, 0"}));

    // Entering again resets the stage totals to zero.
    host.EnterMap(kXianZongMap);  // a new stage starts from zero
    host.recorder.Clear();
    for (int i = 0; i < 3; ++i)
        host.Event(2600, 1144, 2000000000);
    // 3 × 2,000,000,000 = 6,000,000,000, which is 1 × 2^32 + 1,705,032,704, so the fired line
    // gives the low word then the high word.
    EXPECT_EQ(Fired(357).back(), "1705032704, 1, 0");  // 6,000,000,000
    EXPECT_EQ(host.Event(4300, 6, 7), 1);
    EXPECT_EQ(Fired(357).back(), "0, 7");
    // The gain text gives the 64-bit total in decimal, and the second result is the score.
    EXPECT_EQ(host.EvalLua("select(1, lua_TianYuan_GetCurGainText())").strText, "6000000000");
    EXPECT_EQ(host.EvalLua("select(2, lua_TianYuan_GetCurGainText())").dNumber, 7);
}

TEST_F(TianYuanTest, TheScoreTotalWrapsAsAnIntInsteadOfOverflowing)
{
    Load();
    host.EnterMap(kXianZongMap);
    host.Event(4300, 6, 2147483647);
    host.Event(4300, 6, 3);
    // 2,147,483,647 + 3 wraps to -2,147,483,646.
    EXPECT_EQ(Fired(357).back(), "0, -2147483646");
}

TEST_F(TianYuanTest, WithBothStagesRunningOneGainIsAddedTwice)
{
    Load();
    host.EnterMap(kXianZongMap);
    host.EnterMap(kMiZongMap);
    // Entering the second map fires 359 with 1.
    EXPECT_EQ(Fired(359), std::vector<std::string>{"1"});
    host.Event(2600, 1144, 100);
    EXPECT_EQ(Fired(357), std::vector<std::string>{"100, 0, 0"});
    // The same gain counts once in the first stage and twice in the second stage's total, which
    // gives 200.
    EXPECT_EQ(Fired(360), std::vector<std::string>{"200, 0, 0, 0"});
    host.Event(4300, 6, 5);
    EXPECT_EQ(Fired(357).back(), "0, 5");
    EXPECT_EQ(Fired(360).back(), "0, 10, 0, 0");
}

TEST_F(TianYuanTest, LeavingAStageClosesItsDialogsAndStopsCounting)
{
    Load();
    host.EnterMap(kXianZongMap);
    host.EnterMap(kMiZongMap);
    host.LeaveMap(kXianZongMap);
    host.LeaveMap(kMiZongMap);
    // The first leave fires 358 and 356, and the second fires 359, each with 0.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"359 1", "358 0", "356 0", "359 0"}));
    host.recorder.Clear();
    host.Event(2600, 1144, 100);
    host.Event(4300, 6, 100);
    // With both stages left, gains and score fire nothing.
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(TianYuanTest, ANoticeOfActivityEighteenOpensOrClosesTheRelationWindow)
{
    Load();
    auto notice = [](int nKind, int nFlag, int nActivity) {
        RecordBytes body(31);
        body.Int(0, nKind, 1).Int(1, nFlag, 1).Int(2, nActivity, 4);
        return body.Bytes();
    };
    SimWindow& window = host.gameUI.Window("UI.gameui.relationdlg");

    // Activity 17, and activity 18 with flag 0, change nothing and do not start the first stage.
    host.Message(155, notice(1, 1, 17));
    host.Message(155, notice(1, 0, 18));
    host.Event(2600, 1144, 100);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(window.vars.count(209), 0u);

    // Kind 1 with flag 1 for activity 18 sets window variable 209 to 1, fires 404 and starts the
    // first stage.
    host.Message(155, notice(1, 1, 18));
    EXPECT_EQ(Fired(404), std::vector<std::string>{"1, 0"});
    EXPECT_EQ(window.vars[209].dValue, 1.0);
    host.Event(2600, 1144, 100);  // the first stage now runs
    EXPECT_EQ(Fired(357), std::vector<std::string>{"100, 0, 0"});

    // Kind 2 sets the variable back to 0 and fires 358 with 1.
    host.Message(155, notice(2, 1, 18));
    EXPECT_EQ(window.vars[209].dValue, 0.0);
    EXPECT_EQ(Fired(358), std::vector<std::string>{"1"});
}

TEST_F(TianYuanTest, AnswersAreShuffledByNumberOverTheFilledCount)
{
    AddQuestion({1001, {"one", "two", "", "four"}});
    CTianYuan& quiz = Load();
    for (int nRound = 0; nRound < 8; ++nRound) {
        host.recorder.Clear();
        // A question reply returns 0 and fires 426 with 1.
        EXPECT_EQ(host.Message(112, QuizReply(1, 0, 1001, 77)), 0);
        EXPECT_EQ(Fired(426), std::vector<std::string>{"1"});
        // Answers one, two and four are filled, so three numbers, 1 to 3, are shuffled. The empty
        // answer 3 is listed and answer 4 is left out. Positions 3 to 5 hold 0.
        ASSERT_EQ(quiz.AnswerCount(), 3);
        std::vector<int> shown = {quiz.AnswerAt(0), quiz.AnswerAt(1), quiz.AnswerAt(2)};
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(quiz.AnswerAt(3) + quiz.AnswerAt(4) + quiz.AnswerAt(5), 0);
    }
    // The empty answer 3 is listed; answer 4 is not.
    EXPECT_EQ(host.EvalLua("lua_TianYuan_GetCurMiZongQuizForMeInfo().bAnswerNum").dNumber, 3);
    for (int k = 0; k < 6; ++k) {
        const std::string strKey = "aszAnswers" + std::to_string(k);
        const std::string strText = Field(strKey.c_str());
        const char* const kExpected[] = {"", "one", "two", ""};
        // The text at position k is that of answer number AnswerAt(k), and number 0 gives the
        // empty text.
        EXPECT_EQ(strText, kExpected[quiz.AnswerAt(k)]) << strKey;
        EXPECT_EQ(Field(("aszAnswerExplains" + std::to_string(k)).c_str()), strText.empty() ? "" : "because " + strText);
    }
}

TEST_F(TianYuanTest, ChoosingAPositionSendsTheAnswerNumberShownThere)
{
    AddQuestion({1001, {"a", "b", "c"}});
    CTianYuan& quiz = Load();
    host.Message(112, QuizReply(1, 0, 1001, 77));
    // Positions count from 1, so position 2 sends the answer number shown at AnswerAt(1).
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption", {2});
    char szExpected[64];
    // The bytes are 02, activity 30, 01, the question id 1001, the answer number and value 77.
    std::snprintf(szExpected, sizeof(szExpected), "112 02 1e 00 01 e9 03 00 00 %02x 4d", quiz.AnswerAt(1));
    EXPECT_EQ(SentLines(), std::vector<std::string>{szExpected});

    host.recorder.sent.clear();
    // Positions 0 and 7, an extra argument and no argument all send nothing.
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption", {0});
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption", {7});
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption", {1, 1});
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption");
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(TianYuanTest, TheAnswerOverwritesOnlyItsThirteenBytes)
{
    AddQuestion({1001, {"a"}});
    Load();
    host.Message(112, QuizReply(1, 0, 1001, 77));
    // The send buffer is prefilled so that any byte the answer does not write stays 0xAA.
    std::fill_n(host.loginMgr.GetSendBuffer(), 16, 0xAA);
    host.CallLua("lua_TianYuan_SelTianYuanMiZongQuizOption", {1});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    // Bytes 10 to 12 are written as zero, and the buffer is untouched from byte 13 on.
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 16), "02 1e 00 01 e9 03 00 00 01 4d 00 00 00 aa aa aa");
}

TEST_F(TianYuanTest, TheActivityRequestEndsTheFirstStage)
{
    Load();
    host.EnterMap(kXianZongMap);
    host.CallLua("lua_TianYuan_SendActivityReq");
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 43);
    // The request is message 43 with a body starting 02 27 00. After it, a gain no longer fires
    // 357.
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 3), "02 27 00");
    host.Event(2600, 1144, 100);
    EXPECT_TRUE(Fired(357).empty());
}

TEST_F(TianYuanTest, AnswerResultsAndStageValuesFireTheirEvents)
{
    Load();
    const struct { int nType; int nValue1; int nValue2; int nEvent; const char* szText; } kCases[] = {
        {3, 5000, 0, 426, "1, 1"},
        {3, 5001, 0, 426, "1, 0"},
        {3, 5002, 0, 0, nullptr},
        {4, 12, 34, 360, "0, 0, 12, 34"},
        {5, 1, 1, 0, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nType << " " << c.nValue1);
        host.recorder.Clear();
        // The arguments are passed as type, second value, first value, then 0.
        host.CallLua("lua_TianYuan_TestTianYuanMiZongQuizOption", {c.nType, c.nValue2, c.nValue1, 0});
        if (c.szText == nullptr)
            EXPECT_TRUE(host.recorder.ui.empty());
        else
            EXPECT_EQ(Fired(c.nEvent), std::vector<std::string>{c.szText});
    }
    host.recorder.Clear();
    // The same result sent as a real reply fires the same event.
    host.Message(112, QuizReply(3, 0, 5000, 0));
    EXPECT_EQ(Fired(426), std::vector<std::string>{"1, 1"});
}

TEST_F(TianYuanTest, ANonZeroResultIsATipAndOtherActivitiesAreNotOurs)
{
    Load();
    // A non-zero result is shown as a tip with that string id, and nothing else fires.
    EXPECT_EQ(host.Message(112, QuizReply(3, 0, 5000, 0, 4321)), 0);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 4321);
    EXPECT_TRUE(host.recorder.ui.empty());

    std::vector<uint8_t> other = QuizReply(3, 0, 5000, 0);
    // Byte 3 is the activity's low byte, so this reply belongs to activity 31.
    other[3] = 31;
    EXPECT_EQ(host.Message(112, other), 0);
    other = QuizReply(3, 0, 5000, 0);
    other[0] = 5;
    EXPECT_EQ(host.Message(112, other), 0);
    // An empty message returns 1, unlike the ones above.
    EXPECT_EQ(host.Message(112, {}), 1);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(TianYuanTest, APartnerQuestionNamesThePartnerOrTA)
{
    const SimActor& partner = LoadWithPartner("Lan");
    // Type 2 with a GID in the scene builds the ask text from the short text and the partner's
    // name.
    host.Message(112, QuizReply(2, partner.nGid, 2002, 1));
    EXPECT_EQ(Field("szAsk"), "在刚才关于“/C43short/C00”的问题中，/C38Lan/C00选取的是哪个答案？");
    EXPECT_EQ(host.EvalLua("lua_TianYuan_GetCurMiZongQuizForMeInfo().bQuetionType").dNumber, 2);
    EXPECT_EQ(host.EvalLua("lua_TianYuan_GetCurMiZongQuizForMeInfo().iID").dNumber, 2002);
    EXPECT_EQ(Field("szAskAB"), "short");
    EXPECT_EQ(Field("szAskExplain"), "why");

    // A GID with high word 4 matches no actor in the scene, so the ask text does not use the
    // partner's name.
    host.Message(112, QuizReply(2, int64_t(4) << 32 | 9, 2002, 1));
    const std::string strAsk = Field("szAsk");
    EXPECT_EQ(HexBytes(reinterpret_cast<const uint8_t*>(strAsk.data()), strAsk.size()),
              "d4 da b8 d5 b2 c5 b9 d8 d3 da a1 b0 2f 43 34 33 73 68 6f 72 74 2f 43 30 30 a1 b1 b5 c4 ce ca cc e2 d6 "
              "d0 a3 ac 2f 43 33 38 54 41 2f 43 30 30 d1 a1 c8 a1 b5 c4 ca c7 c4 c4 b8 f6 b4 f0 b0 b8 a3 bf");

    // A type 1 reply uses the record's own ask text.
    host.Message(112, QuizReply(1, 0, 2002, 1));
    EXPECT_EQ(Field("szAsk"), "ask 2002");
}

TEST_F(TianYuanTest, APartnerQuestionCutTo259BytesKeepsOnlyWholeCharacters)
{
    // A name of 150 wide characters pushes the ask text past its 259-byte limit.
    const std::string strName = WideText("a", 150);
    const SimActor& partner = LoadWithPartner(strName);
    host.Message(112, QuizReply(2, partner.nGid, 2002, 1));
    // the text's 259th byte would begin a character
    EXPECT_EQ(Field("szAsk"), "在刚才关于“/C43short/C00”的问题中，/C38" + partner.strName.substr(0, 217));
}

TEST_F(TianYuanTest, TheQuestionFunctionGivesNilUntilAKnownQuestionArrives)
{
    AddQuestion({2002, {"x"}});
    Load();
    EXPECT_EQ(host.CallLua("lua_TianYuan_GetCurMiZongQuizForMeInfo").eType, LuaValue::kNil);
    // An unknown question still fires 426, but the Lua function keeps returning nil.
    host.Message(112, QuizReply(1, 0, 3003, 1));  // not in the file
    EXPECT_EQ(Fired(426), std::vector<std::string>{"1"});
    EXPECT_EQ(host.CallLua("lua_TianYuan_GetCurMiZongQuizForMeInfo").eType, LuaValue::kNil);
    host.Message(112, QuizReply(1, 0, 2002, 1));
    EXPECT_EQ(host.CallLua("lua_TianYuan_GetCurMiZongQuizForMeInfo").eType, LuaValue::kTable);
    // An answer result leaves the current question in place.
    host.Message(112, QuizReply(3, 0, 5000, 0));  // a result keeps the question
    EXPECT_EQ(host.CallLua("lua_TianYuan_GetCurMiZongQuizForMeInfo").eType, LuaValue::kTable);
}

TEST_F(TianYuanTest, QuestionTextsStayWithinTheirFields)
{
    Question question{4004, {std::string(101, 'A')}};
    RecordBytes record = QuestionRecord(question);
    // Each text fills its whole field, up to where the next field begins. Each must still be read
    // alone, without running into the text that follows.
    record.Text(485, std::string(101, 'S')).Text(586, std::string(481, 'E'));
    AddRecord(record);
    Load();
    host.Message(112, QuizReply(1, 0, 4004, 1));
    EXPECT_EQ(Field("aszAnswers0"), std::string(101, 'A'));
    EXPECT_EQ(Field("szAskAB"), std::string(101, 'S'));
    EXPECT_EQ(Field("szAskExplain"), std::string(481, 'E'));
}

}  // namespace
