/*
 * Tests the sofa-room and sky-battle replies of the activity object: category 25 bodies carry the
 * room list, jackpot numbers, ranking and current room, and category 11 bodies carry team reports,
 * rankings and round events. Each test builds a reply with RecordBytes at fixed offsets and sends
 * it as message 112. It then checks the fired script events, the Lua getters, the sent requests or
 * the appearance requests recorded by the Velmark module. SetRankRow writes into the body that
 * RoomList returns, so both share one layout.
 */
#include <gtest/gtest.h>

#include "LuaResults.h"
#include "PWorldActivityFixture.h"

namespace {

class SkyAndSofaTest : public PWorldActivityTest
{
protected:
    // A sofa room list: the jackpot numbers of a stage and the filled ranking rows.
    static RecordBytes RoomList()
    {
        // Category 25 with sub-type 1 at byte 3; rooms are 40 bytes from byte 4, jackpot numbers
        // sit at 4 + 2000 and ranking rows at 4 + 2020.
        RecordBytes body = Reply(25, 4 + 2610);
        body.Int(3, 1, 1);
        return body;
    }
    static void SetRankRow(RecordBytes& body, int nRow, int64_t nGid, const std::string& strName, int nValue, int nServer)
    {
        // Rows are 59 bytes: the 64-bit gid as low then high 4-byte halves, the name at 8, the
        // value at 42 and a one-byte server at 58.
        const size_t nAt = 4 + 2020 + static_cast<size_t>(nRow) * 59;
        body.Int(nAt, static_cast<int>(nGid), 4).Int(nAt + 4, static_cast<int>(nGid >> 32), 4);
        body.Text(nAt + 8, strName).Int(nAt + 42, nValue, 4).Int(nAt + 58, nServer, 1);
    }
    static std::vector<uint8_t> TeamReport(int nSub, int nRed, int nBlue)
    {
        // Category 11, sub nSub: the red count at 4 with members from 13 and the blue count at 767
        // with members from 776; 30, 2, 40 and 1 become rr, rrwin, br and brwin.
        RecordBytes body = Reply(11, 1525);
        body.Int(3, nSub, 1).Int(4, nRed, 1).Int(757, 30, 2).Int(761, 2, 1);
        body.Int(767, nBlue, 1).Int(1520, 40, 2).Int(1524, 1, 1);
        // Fills 14 members a side whatever the counts say, so a larger count shows the cap.
        for (int k = 0; k < 14; ++k) {
            body.Text(13 + 50 * k, Numbered("R", k + 1)).Int(13 + 50 * k + 32, 10 + k, 2);
            body.Text(776 + 50 * k, Numbered("B", k + 1)).Int(776 + 50 * k + 32, 20 + k, 2);
        }
        return body.Bytes();
    }
};

TEST_F(SkyAndSofaTest, TheJackpotTextListsTheStagesNumbers)
{
    RecordBytes body = RoomList();
    // Lua stage 1 reads the row at index 1 and skips its zeros, giving 3 and 12; rows of zeros
    // give an empty text.
    const int kNumbers[3][5] = {{0, 0, 0, 0, 0}, {3, 0, 12, 0, 0}, {0, 0, 0, 0, 0}};
    for (int nStage = 0; nStage < 3; ++nStage)
        for (int i = 0; i < 5; ++i)
            body.Int(4 + 2000 + nStage * 5 + i, kNumbers[nStage][i], 1);
    host.Message(112, body.Bytes());
    const struct { int nStage; const char* szText; } kCases[] = {
        {1, "'大奖号码是3、12，快去抢吧！'"},
        {2, "''"},
        {3, "'最后一轮，房间号越小奖励越大，快去抢吧！'"},
        {4, "''"},
        {-1, "'当前时间不在活动时间段内'"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nStage);
        host.recorder.Clear();
        host.CallLua("lua_UpdateStageInfo", {c.nStage});
        EXPECT_EQ(Fired(552), std::vector<std::string>{c.szText});
    }
    host.recorder.Clear();
    // Without an argument no event fires.
    host.CallLua("lua_UpdateStageInfo");
    EXPECT_TRUE(Fired(552).empty());
}

TEST_F(SkyAndSofaTest, EnteringARoomNeedsLevel90)
{
    // Attribute 103 at 90 passes; 89 below sends nothing and raises tip 24632.
    host.actorMgr.mainActor.attrs[103] = 90;
    host.CallLua("lua_EnterRoom", {4});
    host.CallLua("lua_EnterRoom", {-1});
    host.CallLua("lua_EnterRoom", {300});
    ASSERT_EQ(host.recorder.sent.size(), 3u);
    // Room 4 goes out as 5 and room 300 as 2d 01, 0x012d = 301, one more than the argument; room
    // -1 sends sub 5 and no room.
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 6), "19 04 05 00 00 00");
    EXPECT_EQ(HexBytes(host.recorder.sent[1].body.data(), 6), "19 05 00 00 00 00");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 19 04 05", "112 19 05", "112 19 04 2d 01"}));

    host.recorder.Clear();
    host.actorMgr.mainActor.attrs[103] = 89;
    host.CallLua("lua_EnterRoom", {4});
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TipIds(), std::vector<int>{24632});
}

// The one-argument request asks anew and forgets the old rooms.
TEST_F(SkyAndSofaTest, RoomsAreReadAsReceivedAndForgottenOnAFreshRequest)
{
    RecordBytes body = RoomList();
    // Room 7 is at 4 + 40 * 7, its number at +4 and a 32-byte text at +8, filled with no zero.
    body.Int(4 + 40 * 7 + 4, 12, 4).Text(4 + 40 * 7 + 8, std::string(32, 'R'));  // a text filling its field
    host.Message(112, body.Bytes());
    EXPECT_EQ(Fired(551), std::vector<std::string>{""});
    EXPECT_EQ(LuaTableFields(host, "lua_GetSofaRoomInfo(7)", {"text", "num"}), std::string(32, 'R') + ",12");
    // Room 50 and a call with a second argument return nothing.
    EXPECT_EQ(LuaResults(host, "lua_GetSofaRoomInfo(50)"), "");
    EXPECT_EQ(LuaResults(host, "lua_GetSofaRoomInfo(7, 1)"), "");

    // The call without an argument sends sub 2 and keeps the rooms; the one-argument call sends
    // sub 1 and clears them.
    host.CallLua("lua_ReqSofaRoomInfo");
    EXPECT_EQ(LuaTableFields(host, "lua_GetSofaRoomInfo(7)", {"text", "num"}), std::string(32, 'R') + ",12");
    host.CallLua("lua_ReqSofaRoomInfo", {1});
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 19 02", "112 19 01"}));
    EXPECT_EQ(LuaTableFields(host, "lua_GetSofaRoomInfo(7)", {"text", "num"}), ",0");
}

TEST_F(SkyAndSofaTest, TheSofaRankingAsksForTheLooksOfFilledRowsInOneBatch)
{
    host.loginMgr.serverNames[3] = "North";
    RecordBytes body = RoomList();
    for (int nRow = 0; nRow < 4; ++nRow)
        SetRankRow(body, nRow, 0x100000000LL * (nRow + 1) + 5, "P" + std::to_string(nRow), 100 - nRow, 3);
    SimDataTable& rewards = host.resourceMgr.AddTable(92, 42);
    // Reward record keyed 38 with 501 in slot 0 and 509 in slot 9, at 2 + 4 * 9; event 554 reports
    // each nonzero slot with its index.
    rewards.AddRecord(RecordBytes(42).Int(0, 38, 2).Int(2, 501, 4).Int(2 + 4 * 9, 509, 4).Bytes());
    host.Message(112, body.Bytes());

    const std::vector<std::string> ranks = Fired(415);
    ASSERT_EQ(ranks.size(), 10u);
    EXPECT_EQ(ranks[0], "74,0,100,'4294967301','P0','North'");
    EXPECT_EQ(ranks[3], "74,3,97,'17179869189','P3','North'");
    // Empty rows still fire, with a zero value and empty strings.
    for (int nRow = 4; nRow < 10; ++nRow)
        EXPECT_EQ(ranks[nRow], "74," + std::to_string(nRow) + ",0,'','',''");
    ASSERT_EQ(velmark.appearanceRequests.size(), 4u);
    for (int nRow = 0; nRow < 4; ++nRow) {
        EXPECT_EQ(velmark.appearanceRequests[nRow].nGidLow, 5);
        EXPECT_EQ(velmark.appearanceRequests[nRow].nGidHigh, nRow + 1);
        // Only the last filled row's request sets bSend, so the four requests go out in one batch.
        EXPECT_EQ(velmark.appearanceRequests[nRow].bSend, nRow == 3);
    }
    EXPECT_EQ(Fired(554), (std::vector<std::string>{" 501, 0", " 509, 9"}));
}

TEST_F(SkyAndSofaTest, TheCurrentRoomNamesItsOwnerWhomTheScriptCanSelect)
{
    SimActor& owner = host.actorMgr.AddActor(31);
    owner.strName = std::string(32, 'O');
    // Sub 2 is the current room: 1 and 2 at bytes 4 and 8, the owner's 32-byte name at 12, and 3
    // and 4 at 44 and 48.
    host.Message(112, Reply(25, 56).Int(3, 2, 1).Int(4, 1, 4).Int(8, 2, 4).Text(12, std::string(32, 'O'))
                          .Int(44, 3, 4).Int(48, 4, 4).Bytes());
    EXPECT_EQ(Fired(553), std::vector<std::string>{"1, 2, '" + std::string(32, 'O') + "', 3, 4"});

    host.CallLua("lua_SelectRoomOwner");
    host.CallLua("lua_SelectRoomOwner", {"nobody"});
    host.CallLua("lua_SelectRoomOwner", {""});
    // The three calls together select actor 31 once and focus it once in mode 1; 'nobody' names no
    // actor.
    EXPECT_EQ(host.actorMgr.selectedTargets, std::vector<int>{31});
    ASSERT_EQ(host.actorMgr.focuses.size(), 1u);
    EXPECT_EQ(host.actorMgr.focuses[0].pActor, &owner);
    EXPECT_EQ(host.actorMgr.focuses[0].nMode, 1);
}

// The counts are bytes but 14 members fit on a side.
TEST_F(SkyAndSofaTest, TeamReportsListAtMost14MembersASide)
{
    // Zero counts give a report with only the side totals.
    host.Message(112, TeamReport(2, 0, 0));
    // A red count of 20 is capped at 14, so rmname15 never appears; a blue count of 1 lists only
    // B1.
    host.Message(112, TeamReport(4, 20, 1));
    const std::vector<std::string> reports = Fired(517);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], " ' rr = 30  rrwin = 2  br = 40  brwin = 1 ', 0 ");
    EXPECT_NE(reports[1].find(" rmname14 = R14  rmkill14 = 23 "), std::string::npos);
    EXPECT_EQ(reports[1].find("rmname15"), std::string::npos);
    EXPECT_NE(reports[1].find(" bmname1 = B1  bmkill1 = 20 ', 1 "), std::string::npos);
}

// The count is 16-bit but 100 rows are kept.
TEST_F(SkyAndSofaTest, TheSkyRankingKeepsAtMost100Rows)
{
    RecordBytes body = Reply(11, 8006);
    // Sub 5 with a 16-bit count of 300; only 100 rows of 80 bytes from byte 6 fit, and event 518
    // fires 100.
    body.Int(3, 5, 1).Int(4, 300, 2);
    const size_t nRow = 6 + 99 * 80;
    // Row 99 is the last one kept; both gid halves at -1 read unsigned as 2^64 - 1 =
    // 18446744073709551615.
    body.Int(nRow, -1, 4).Int(nRow + 4, -1, 4).Text(nRow + 8, std::string(32, 'N')).Text(nRow + 40, "Fam");
    // The occupation byte -2 stays signed.
    body.Int(nRow + 72, 88, 2).Int(nRow + 74, -2, 1).Int(nRow + 75, 7, 2).Int(nRow + 77, 600, 2);
    host.Message(112, body.Bytes());
    EXPECT_EQ(Fired(518), std::vector<std::string>{"100"});
    // Row 150 lies past the kept rows and gives nil, as does the call without an argument.
    EXPECT_EQ(LuaResults(host, "lua_AskForFeiKongZhanChang_RankList(150)"), "");
    EXPECT_EQ(host.EvalLua("lua_AskForFeiKongZhanChang_RankList(150)").eType, LuaValue::kNil);
    EXPECT_EQ(host.EvalLua("lua_AskForFeiKongZhanChang_RankList(99)").strText,
              " gid = 18446744073709551615 nickname = " + std::string(32, 'N') +
                  " level = 88 family = Fam occupation = -2 kingtimes = 7 totalkill = 600 ");
    EXPECT_EQ(host.EvalLua("lua_AskForFeiKongZhanChang_RankList()").eType, LuaValue::kNil);
}

TEST_F(SkyAndSofaTest, RoundsAndTheSecondConfirmation)
{
    host.EnterMap(30001);
    // Sub 1 sets the time stamp 777 and camp 2 and fires event 523.
    host.Message(112, Reply(11, 13).Int(3, 1, 1).Int(4, 777, 4).Int(8, 5, 4).Int(12, 2, 1).Bytes());
    EXPECT_EQ(Fired(523), std::vector<std::string>{""});
    EXPECT_EQ(LuaResults(host, "lua_GetCurMapTimeStamp(), lua_GetCurCamp()"), "777,2");
    // Subs 3, 6 and 7 fire event 515 with -1 in the fields they do not carry; sub 7 gives -2.
    host.Message(112, Reply(11, 9).Int(3, 3, 1).Int(5, 6, 2).Int(7, -7, 2).Bytes());
    host.Message(112, Reply(11, 8).Int(3, 6, 1).Int(4, 8, 2).Int(6, 9, 2).Bytes());
    host.Message(112, Reply(11, 4).Int(3, 7, 1).Bytes());
    EXPECT_EQ(Fired(515), (std::vector<std::string>{"6, -7, -1, -1", "-1, -1, 8, 9", "-2, -1, -1, -1"}));

    // Leaving gives -3 and resets the time stamp and camp to 0; the second leave fires nothing
    // more.
    host.LeaveMap(30001);
    EXPECT_EQ(Fired(515).back(), "-3, -1, -1, -1");
    EXPECT_EQ(LuaResults(host, "lua_GetCurMapTimeStamp(), lua_GetCurCamp()"), "0,0");
    ASSERT_EQ(host.infoSystem.printed.size(), 2u);
    EXPECT_EQ(host.infoSystem.printed[1], "/C16弹飞空二次确认");
    host.LeaveMap(30001);
    EXPECT_EQ(Fired(515).size(), 4u);
}

}  // namespace
