/*
 * Drives the evaluation screen's Lua functions through the host simulator. Each test feeds
 * messages and table rows through the shared EstimationTest fixture, calls script functions by
 * name, and checks what the recorder captured: sent messages, tips, confirm boxes, raised events
 * and fired UI events. The helpers build a pending evaluation body with chosen record bytes,
 * encode little-endian values, and keep one table-73 record that gains a price and an item per
 * star count. ApplyEvaluationOfStars sends a final evaluation and then runs five seconds of frames
 * so its countdown ends; the tests depend on this before asking for chest prices or star texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include "EstimationFixture.h"
#include "LuaResults.h"
#include "WideText.h"

namespace {

class EstimationLuaTest : public EstimationTest
{
protected:
    // Runs one call and flattens its return values into one string, comma-separated, e.g.
    // "5001,4,12分34秒,7,-1" for GetTimeTexts.
    std::string Results(const std::string& strCall) { return LuaResults(host, strCall); }
    // Unlike SentLines, each line begins with the sender kind and the message id. This lets the
    // text-command test check that sender kind 6 was used, with the hex body following.
    std::vector<std::string> KindSends() const
    {
        std::vector<std::string> lines;
        for (const SentMessage& msg : host.recorder.sent)
            lines.push_back(std::to_string(msg.nKind) + " " + std::to_string(msg.nMsgId) + " " + msg.Hex());
        return lines;
    }
    // The evaluation that waits for its countdown, with the record bytes set.
    void SendPendingEvaluation(const std::vector<std::pair<size_t, std::vector<uint8_t>>>& fields)
    {
        // Completion state 1, level 3 and no option bits, with no frames run afterwards, so the
        // evaluation stays waiting for its countdown.
        std::vector<uint8_t> body = EvaluationBody(1, 3, 0);
        for (const auto& [nOffset, bytes] : fields)
            std::copy(bytes.begin(), bytes.end(), body.begin() + 3 + nOffset);
        host.Message(43, body);
    }
    static std::vector<uint8_t> LE(int64_t nValue, size_t nWidth)
    {
        std::vector<uint8_t> bytes;
        // Writing at offset 0 into an empty vector makes PutLE resize it to exactly nWidth bytes.
        PutLE(bytes, 0, nValue, nWidth);
        return bytes;
    }
    static std::vector<uint8_t> Name(const std::string& str) { return std::vector<uint8_t>(str.begin(), str.end()); }
    // Table 73's record 3122: gold cost and item of a star count.
    void AddChestPrice(int nStars, int nCost, int nItemId)
    {
        // The record is built once and reused, so prices written for earlier star counts stay in
        // it. Each call then hands the whole record to the table again.
        if (m_chestRecord.empty()) {
            m_chestRecord.assign(604, 0);
            PutLE(m_chestRecord, 0, 3122, 4);
        }
        // Costs are 4-byte slots starting at byte 128 and items 4-byte slots starting at byte 268.
        // Star count 3 writes bytes 140 and 280; 83 writes 460 and 600, and its item slot 600..603
        // is the last one that fits in 604 bytes.
        PutLE(m_chestRecord, 128 + 4 * nStars, nCost, 4);
        PutLE(m_chestRecord, 268 + 4 * nStars, nItemId, 4);
        host.resourceMgr.AddTable(73, 604).AddRecord(m_chestRecord);
    }
    void ApplyEvaluationOfStars(int nStars)
    {
        host.Message(43, EvaluationBody(1, nStars, 0));
        // Five seconds of frames let the countdown started by the completed evaluation run out,
        // after which the evaluation's level counts as applied.
        host.Frames(1, 5000);
    }

    std::vector<uint8_t> m_chestRecord;
};

// The scripts call them by these names; the host sees them in this order.
TEST_F(EstimationLuaTest, FunctionsAndCallbacksAreRegisteredInTheirOrderUnderTheCoresId)
{
    const std::vector<std::string> kNames = {
        "lua_Estimation_GetCurMapLevel", "lua_Estimation_SetSelectedLevel", "lua_Estimation_CanEnterLevel",
        "lua_Estimation_SetOption", "lua_Estimation_GetLevelCost", "lua_Estimation_SendEnterRequest",
        "lua_Estimation_SetAnchorB", "lua_Estimation_SetAnchorA", "lua_Estimation_RequestReachedEntries",
        "lua_Estimation_NotifyHost", "lua_Estimation_SendCmd16", "lua_Estimation_ShowChestWinner",
        "lua_Estimation_AskOpenChest", "lua_Estimation_GiveUpChest", "lua_Estimation_StartRoll",
        "lua_Estimation_StopRoll", "lua_Estimation_ResetSlots", "lua_Estimation_SendCmd2",
        "lua_Estimation_GetCurMapGroup", "lua_Estimation_FreeRollsUsedUp", "lua_Estimation_CheckTeamState",
        "lua_Estimation_GetTimeTexts", "lua_Estimation_FormatDateTime", "lua_Estimation_FormatMinSec",
        "lua_Estimation_SendTextCommand",
    };
    // the preview board, initialised last, registers its functions after them
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(Core()->GetId());
    const auto itFirst = std::find(names.begin(), names.end(), kNames.front());
    // Other registrations may come before the list, so it is located by its first name. The
    // assertion keeps the compared slice inside the vector.
    ASSERT_GE(names.end() - itFirst, static_cast<std::ptrdiff_t>(kNames.size()));
    EXPECT_EQ(std::vector<std::string>(itFirst, itFirst + static_cast<std::ptrdiff_t>(kNames.size())), kNames);
    EXPECT_EQ(names.back(), "lua_SendGetAllPreffleStateReq");

    std::vector<std::pair<int, int>> callbacks;
    for (const SimGameUI::Callback& cb : host.gameUI.Callbacks())
        if (cb.nFilter == 1038 || cb.nFilter == 1674)
            callbacks.push_back({cb.nKind, cb.nFilter});
    // Order matters here: the kind-31 callback on filter 1674 is registered between the two
    // kind-17 ones.
    EXPECT_EQ(callbacks, (std::vector<std::pair<int, int>>{{17, 1038}, {31, 1674}, {17, 1674}}));
}

// The request carries the service's id, the 1-based level and the option bits.
TEST_F(EstimationLuaTest, TheEnterRequestCarriesTheChosenLevelAndOptions)
{
    // The four bytes go out little-endian right after the type byte, as 04 03 02 01.
    host.kept.estimation.nEnterId = 0x01020304;
    ASSERT_TRUE(host.RunLua("lua_Estimation_SetOption(2, 1) lua_Estimation_SetSelectedLevel(2)"
                            " lua_Estimation_SetOption(1, 1) lua_Estimation_SetOption(3, 7)"
                            " lua_Estimation_SendEnterRequest()"));
    ASSERT_TRUE(host.RunLua("lua_Estimation_SetOption(3, 0) lua_Estimation_SendEnterRequest()"));
    // Selected level 2 goes out as 03 and the options leave 06. Clearing option 3 then removes 04
    // from that byte, leaving 02.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"43 04 04 03 02 01 03 06", "43 04 04 03 02 01 03 02"}));
}

TEST_F(EstimationLuaTest, ShortRequestsClearTheBufferAndCarryTheirBytes)
{
    // One record for group 4005 whose last entry reached is 5 and whose progress is 100. The entry
    // rows below are checked against it.
    SendAllRecords({InstanceRecord(kGroup, 0, 1, 5, 100)});
    AddEntryRow(3, kGroup, 10);    // at or below the last entry reached
    AddEntryRow(7, kGroup, 50);
    AddEntryRow(300, kGroup, 60);
    ApplyEvaluationOfStars(1);
    // SendCmd16 sends only the low byte (0x1234 gives 34) and sends nothing with two arguments or
    // none. Entry 7 goes out as one byte, while entry 300 needs two, 2c 01.
    const struct { const char* szChunk; std::vector<std::string> sent; } kCases[] = {
        {"lua_Estimation_SendCmd2()", {"43 02"}},
        {"lua_Estimation_SendCmd16(0x1234)", {"43 10 34"}},
        {"lua_Estimation_SendCmd16(5, 6)", {}},
        {"lua_Estimation_SendCmd16()", {}},
        {"lua_Estimation_GiveUpChest()", {"43 11"}},
        {"lua_Estimation_RequestReachedEntries()", {"43 05 07", "43 05 2c 01"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szChunk);
        // A stale byte in the shared send buffer. None of the expected lines shows it, so each
        // request clears the buffer before filling it.
        host.loginMgr.GetSendBuffer()[20] = 0xAA;  // left by an earlier request
        host.recorder.Clear();
        ASSERT_TRUE(host.RunLua(c.szChunk));
        EXPECT_EQ(SentLines(), c.sent);
    }
}

TEST_F(EstimationLuaTest, ATextCommandGoesThroughTheSecondSenderWithItsTerminator)
{
    const std::string strLong(600, 'x');
    const std::string strBytes511 = HexBytes(reinterpret_cast<const uint8_t*>(strLong.data()), 511);
    const std::string strZeros42 = HexBytes(std::vector<uint8_t>(42, 0).data(), 42);
    // WideText(256) is 256 two-byte characters, so a 511-byte cut would split the last character;
    // 510 bytes are sent instead.
    const std::string strWide = WideText(256);  // 512 bytes
    const std::string strBytes510 = HexBytes(reinterpret_cast<const uint8_t*>(strWide.data()), 510);
    // The two-byte length counts the text plus its terminator. 'abc' gives 04 00, 511 bytes of 'x'
    // give 00 02 (512), and the wide text cut to 510 bytes gives ff 01 (511). An empty text or a
    // missing argument sends nothing.
    const struct { const char* szWhat; std::string strChunk; std::vector<std::string> sent; } kCases[] = {
        {"abc", "lua_Estimation_SendTextCommand('abc')", {"6 32 22 00 " + strZeros42 + " 01 04 00 61 62 63"}},
        {"600 characters", "lua_Estimation_SendTextCommand('" + strLong + "')",
         {"6 32 22 00 " + strZeros42 + " 01 00 02 " + strBytes511}},
        {"511 bytes would split a character", "lua_Estimation_SendTextCommand('" + strWide + "')",
         {"6 32 22 00 " + strZeros42 + " 01 ff 01 " + strBytes510}},
        {"empty", "lua_Estimation_SendTextCommand('')", {}},
        {"no argument", "lua_Estimation_SendTextCommand()", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        ASSERT_TRUE(host.RunLua(c.strChunk));
        EXPECT_EQ(KindSends(), c.sent);
    }
}

TEST_F(EstimationLuaTest, ValuesOfTheInstanceAndTheLottery)
{
    AddLevelRow(kGroup, 1, 100, {10, 20, 30, 40});
    AddLevelRow(kGroup, 2, 200, {0, 20, 0, 0});
    CommitLevelRows();
    // GetLevelCost takes a 0-based level and option bits. (0, 3) reads the level-1 row: base 100
    // plus extras 10 and 20 gives 130. (1, 9) reads level 2: base 200 plus its two zero extras
    // gives 200. A level without a row, including 2^31, costs 0.
    const char* const kCalls[] = {
        "lua_Estimation_GetCurMapGroup()", "lua_Estimation_GetCurMapLevel()",
        "lua_Estimation_GetLevelCost(0, 3)", "lua_Estimation_GetLevelCost(1, 9)", "lua_Estimation_GetLevelCost(5, 1)",
        "lua_Estimation_GetLevelCost(2^31, 1)",
        "lua_Estimation_CanEnterLevel(0, 0)", "lua_Estimation_CanEnterLevel(1, 2)",
        "lua_Estimation_FreeRollsUsedUp()",
    };
    std::vector<std::string> before;
    for (const char* szCall : kCalls)
        before.push_back(Results(szCall));
    EXPECT_EQ(before, (std::vector<std::string>{"4005", "", "130", "200", "0", "0", "1", "0", "0"}));

    // Storing a record of level 2 with bit 0x01 makes GetCurMapLevel report 3 and lets level index
    // 1 with bits 2 be entered.
    SendAllRecords({InstanceRecord(kGroup, 0x01, 2, 0, 0)});
    EXPECT_EQ(Results("lua_Estimation_GetCurMapLevel()"), "3");
    EXPECT_EQ(Results("lua_Estimation_CanEnterLevel(1, 2)"), "1");

    // AnchorB's 4.9 arrives as 4, cut rather than rounded.
    ASSERT_TRUE(host.RunLua("lua_Estimation_SetAnchorA(10, 20) lua_Estimation_SetAnchorB(-3, 4.9)"));
    EXPECT_EQ(Eval().GetAnchorA().x, 10);
    EXPECT_EQ(Eval().GetAnchorA().y, 20);
    EXPECT_EQ(Eval().GetAnchorB().x, -3);
    EXPECT_EQ(Eval().GetAnchorB().y, 4);
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
}

TEST_F(EstimationLuaTest, TheWaitingEvaluationGivesItsTimesDatesAndNames)
{
    // Offset 5 holds 754 seconds, shown as 12 minutes 34 seconds (12×60+34). Byte 0xFF at offset
    // 35 reads as a signed -1. Offset 40 holds 61 seconds, shown as 1 minute 1 second. The 32-byte
    // name at 236 runs straight into the name at 268.
    SendPendingEvaluation({
        {1, LE(5001, 4)}, {5, LE(754, 4)}, {9, {4}}, {34, {7}}, {35, {0xFF}},
        {36, LE(1700000000, 4)},  // 2023-11-15 06:13:20 in UTC+8
        {40, LE(61, 4)},
        {44, Name("Alpha")}, {44 + 64, Name("Gamma")},
        {204 + 32, Name(std::string(32, 'N'))}, {204 + 64, Name("Z")},
    });
    // A name that fills its field without a terminator ends at the field.
    const std::string strFull(32, 'N');
    const struct { const char* szCall; std::string strResults; } kCases[] = {
        {"lua_Estimation_GetTimeTexts()", "5001,4,12分34秒,7,-1"},
        {"lua_Estimation_FormatDateTime()", "2023年11月15日6点13分,Alpha,Gamma"},
        {"lua_Estimation_FormatMinSec()", "1分1秒," + strFull + ",Z"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        EXPECT_EQ(Results(c.szCall), c.strResults);
    }
}

TEST_F(EstimationLuaTest, HostEventAndTeamCheck)
{
    host.CallLua("lua_Estimation_NotifyHost");
    ASSERT_EQ(host.recorder.raised.size(), 1u);
    const RaisedEvent& raised = host.recorder.raised[0];
    EXPECT_FALSE(raised.bPosted);
    EXPECT_EQ(raised.nCategory, 4200);
    EXPECT_EQ(raised.nEventId, 17);
    EXPECT_EQ(raised.nParam[0], 0);

    host.CallLua("lua_Estimation_CheckTeamState");  // no team module answer: may not choose
    host.kept.teamLogic.bInTeam = true;             // alone in a team that is not valid
    host.CallLua("lua_Estimation_CheckTeamState");
    // Only the second call, made alone in a team that is not valid, shows tip 31310; the first
    // call shows no tip.
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 31310);
}

TEST_F(EstimationLuaTest, TheClearanceChestNamesTheWinnersTeamAndItsPrice)
{
    // Without a team the winner line names the main actor; with a valid team, set below, it names
    // the leader instead.
    host.actorMgr.mainActor.strName = "Me";
    AddChestPrice(3, 500, 9001);
    AddChestPrice(83, 77, 9002);
    ApplyEvaluationOfStars(3);
    host.CallLua("lua_Estimation_ShowChestWinner");
    EXPECT_EQ(Fired(401), std::vector<std::string>{
        "1, '恭喜/C30Me /C00的小队获得了/C34 3★ /C00的通关宝箱！\\n获得宝箱的玩家需要花费 500 金子来开启宝箱！\\n'"});
    ASSERT_NE(Eval().GetChestItem(), nullptr);
    EXPECT_EQ(Eval().GetChestItem()->GetTypeId(), 9001);

    host.kept.teamLogic.bInTeam = true;
    host.kept.teamLogic.team.bValid = true;
    host.kept.teamLogic.team.strLeader = "Lead";
    // Star counts 84 and -1 have no slot in the record, so both give cost 0 and no item, yet the
    // winner line still fires.
    const struct { int nStars; int nCost; int nItemId; } kCases[] = {{83, 77, 9002}, {84, 0, 0}, {-1, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nStars);
        host.recorder.Clear();
        ApplyEvaluationOfStars(c.nStars);
        host.CallLua("lua_Estimation_ShowChestWinner");
        EXPECT_EQ(Eval().GetChestCost(), c.nCost);
        EXPECT_EQ(Eval().GetChestItem() ? Eval().GetChestItem()->GetTypeId() : 0, c.nItemId);
        ASSERT_EQ(Fired(401).size(), 1u);
        EXPECT_NE(Fired(401)[0].find("恭喜/C30Lead "), std::string::npos);
    }
    // Each new item gives the one before back.
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
}

TEST_F(EstimationLuaTest, AChestWinnerTextCutTo259BytesKeepsOnlyWholeCharacters)
{
    const std::string strWide = WideText(300);
    host.actorMgr.mainActor.strName = strWide;  // the text's 259th byte would begin a character
    AddChestPrice(3, 500, 9001);
    ApplyEvaluationOfStars(3);
    host.CallLua("lua_Estimation_ShowChestWinner");
    // The cut drops the character whose first byte would be byte 259, together with everything
    // after the name, including the closing text and the quote's line break.
    EXPECT_EQ(Fired(401), std::vector<std::string>{"1, '恭喜/C30" + strWide.substr(0, 250) + "'"});
}

TEST_F(EstimationLuaTest, OpeningTheClearanceChestNeedsItsGold)
{
    AddChestPrice(3, 500, 9001);
    ApplyEvaluationOfStars(3);
    host.CallLua("lua_Estimation_ShowChestWinner");
    host.CallLua("lua_Estimation_AskOpenChest");
    ASSERT_EQ(host.recorder.confirms.size(), 1u);
    EXPECT_EQ(host.recorder.confirms[0].nStringId, 55306);
    EXPECT_EQ(host.recorder.confirms[0].strText, "3★ 500");
    EXPECT_EQ(host.recorder.confirms[0].pOwner, &Eval());
    const ShownConfirm box = host.recorder.confirms[0];

    // Gold is checked only on a yes answer: exactly 500 is enough, 499 is not, and a no answer
    // sends nothing even with enough gold.
    const struct { uint32_t uGold; unsigned char cAnswer; std::vector<std::string> sent; const char* szTip; } kCases[] = {
        {499, 1, {}, "不足500金子无法开启3★通关宝箱"},
        {500, 1, {"43 11 01"}, nullptr},
        {500, 0, {}, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uGold);
        host.recorder.Clear();
        host.itemLogic.uGold = c.uGold;
        host.recorder.confirms.push_back(box);  // the recorder was cleared
        host.remind.AnswerConfirm(0, c.cAnswer);
        EXPECT_EQ(SentLines(), c.sent);
        if (c.szTip == nullptr) {
            EXPECT_TRUE(host.recorder.tips.empty());
        } else {
            ASSERT_EQ(host.recorder.tips.size(), 1u);
            EXPECT_EQ(host.recorder.tips[0].nStringId, 53000);
            EXPECT_EQ(host.recorder.tips[0].strText, c.szTip);
        }
    }
}

// The box outlives the screen object when the core is released first.
TEST_F(EstimationLuaTest, AnAnswerAfterTheScreenIsGoneDoesNothing)
{
    host.CallLua("lua_Estimation_AskOpenChest");
    host.itemLogic.uGold = 1000;
    // ReleaseAll drops the core while the recorded box still holds its owner pointer; the later
    // answer is expected to send nothing.
    host.ReleaseAll();
    ASSERT_EQ(host.recorder.confirms.size(), 1u);
    host.recorder.sent.clear();
    host.remind.AnswerConfirm(0, 1);
    EXPECT_TRUE(host.recorder.sent.empty());
}

}  // namespace
