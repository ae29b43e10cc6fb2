/*
 * Drives the carnival dice duel through the core that CarnivalTest loads. Each test feeds server
 * replies with Send, calls the script functions, moves the host tick or runs frames, and then
 * reads back what the recorder caught: sent message-112 bodies, fired UI events, tips and printed
 * lines. Sent bodies start 02 7b 00, where 7b 00 is the activity 123 of the replies, and then
 * carry an op byte. Requests that name a player put its 64-bit GID in little-endian order from
 * byte 4. Most tests open a duel with StartDuel and Clear the recorder before the step they check,
 * so earlier events do not mix in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Shared/SharedRecords.h"
#include "Orvanet/CarnivalFixture.h"

using Lines = std::vector<std::string>;

namespace {

// Shown when a pick is refused: types 0 and 1 both get it at 4 points and are sent at 5.
constexpr const char* kNoPointsTip = "积分不够，不能选择本场次";

// Adds a duel opener, a search of the printed lines, and a way to run the draw callback of one
// control.
class CarnivalDuelTest : public CarnivalTest
{
protected:
    // Round 1 of a duel of type 3 against "Bob".
    void StartDuel()
    {
        Send(PKInfo(kOpponentGid, "Bob", 3));
        // Clearing here keeps the events of the duel start out of each test's checks.
        Clear();
    }
    bool Printed(const std::string& strLine) const
    {
        for (const std::string& str : host.infoSystem.printed)
            if (str == strLine)
                return true;
        return false;
    }
    void DrawControl(int nCtrlId)
    {
        // Callback 22 gets a fixed rect at 100,200 of size 60x40, and the dice-row test derives
        // its positions from it.
        stCustomBufferItem item{nCtrlId};
        SimWindow& window = host.WidgetWindow(nCtrlId);
        window.rect = {100, 200, 60, 40};
        host.gameUI.InvokeCallback(22, nCtrlId, &item, &window);
    }
};

TEST_F(CarnivalDuelTest, APickWritesOnlyItsOwnBytesOfTheSendBuffer)
{
    SetPoints(5);
    // Filling the buffer with 0x5a makes any byte that the pick leaves alone visible in the
    // recorded body.
    std::memset(host.loginMgr.GetSendBuffer(), 0x5a, kSendBufferSize);
    // 4294967297 is 0x100000001, so bytes 4 to 11 read 01 00 00 00 01 00 00 00, after op 02 and
    // before the type 2 in byte 12.
    host.CallLua("lua_ChosePKType", {2, "4294967297"});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const std::vector<uint8_t>& body = host.recorder.sent[0].body;
    EXPECT_EQ(HexBytes(body.data(), 13), "02 7b 00 02 01 00 00 00 01 00 00 00 02");
    EXPECT_EQ(std::count(body.begin() + 13, body.end(), 0x5a), kSendBufferSize - 13);

    // The tick moves 600 ms so that this second pick is not dropped.
    host.SetTick(host.Tick() + 600);
    host.CallLua("lua_ChosePKType", {2, "0"});
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    // With GID "0" the op byte is 01, and byte 13 still holds 0x5a, so this pick also wrote
    // exactly 13 bytes.
    EXPECT_EQ(HexBytes(host.recorder.sent[1].body.data(), 14), "02 7b 00 01 02 00 00 00 01 00 00 00 02 5a");
    EXPECT_TRUE(Printed("发送后台协议： CS_CARNIVAL_JOIN"));
}

TEST_F(CarnivalDuelTest, APickWithin600MsOfTheLastIsDroppedWhole)
{
    SetPoints(4);
    host.CallLua("lua_ChosePKType", {1});
    // The refused pick still starts the 600 ms window: the pick 599 ms later shows no second tip.
    host.SetTick(host.Tick() + 599);
    host.CallLua("lua_ChosePKType", {1});
    EXPECT_EQ(TipTexts(), (Lines{kNoPointsTip}));

    host.SetTick(host.Tick() + 600);
    SetPoints(5);
    host.CallLua("lua_ChosePKType", {1});
    // With 5 points, type 1 goes out as op 01 with type byte 01.
    EXPECT_EQ(SentHeads(5), (Lines{"02 7b 00 01 01"}));
}

TEST_F(CarnivalDuelTest, TooFewPointsRefuseEvenTheQuit)
{
    SetPoints(4);
    host.CallLua("lua_ChosePKType", {0});
    EXPECT_EQ(TipTexts(), (Lines{kNoPointsTip}));
    EXPECT_TRUE(host.recorder.sent.empty());

    host.SetTick(host.Tick() + 600);
    SetPoints(5);
    host.CallLua("lua_ChosePKType", {0});
    // Pick 0 goes out as op 07 once 5 points are held.
    EXPECT_EQ(SentHeads(4), (Lines{"02 7b 00 07"}));
}

TEST_F(CarnivalDuelTest, ScriptCallsSendTheirRequestsOnlyWithTheRightArguments)
{
    // An invitation from Carol with GID 0x200000003. Its bytes 03 00 00 00 02 00 00 00 appear in
    // each request below that names the inviter.
    Send(Reply(8).I64(6, 0x0000000200000003).Text(14, "Carol").U8(46, 2));
    // Sets 9 points and 7 coupons.
    SetPoints(9, 7);
    struct Case
    {
        const char* szCall;
        const char* szSent;  // the first 14 bytes, or "" for nothing sent
    };
    const Case kCases[] = {
        {"lua_CarnivalInviteReply(1)", "02 7b 00 08 03 00 00 00 02 00 00 00 01 00"},
        {"lua_CarnivalInviteReply(3)", "02 7b 00 08 03 00 00 00 02 00 00 00 00 00"},
        {"lua_CarnivalInviteReply(4)", ""},
        {"lua_CarnivalInviteReply(1, 1)", ""},
        {"lua_CarnivalCheat()", "02 7b 00 04 03 00 00 00 02 00 00 00 00 00"},
        {"lua_RefreshPointsInfo()", "02 7b 00 06 03 00 00 00 02 00 00 00 00 00"},
        {"lua_PKAgain(1, '5')", ""},
        {"lua_PKAgain(5, '5', 1)", ""},
        {"lua_PKAgain(4, '4294967301', 2)", "02 7b 00 0c 05 00 00 00 01 00 00 00 04 01"},
        {"lua_GetLingLi(-1)", "02 7b 00 0e 07 00 00 00 01 00 00 00 04 01"},
        {"lua_GetLingLi(3)", "02 7b 00 0e 03 00 00 00 01 00 00 00 04 01"},
        {"lua_GetLingLi()", ""},
    };
    // The send buffer is not reset between cases, so the GetLingLi rows still show bytes 8 to 13
    // left by the rematch request. The exchange writes only the op and a 32-bit count: -1 becomes
    // all 7 coupons and 3 stays 3.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szCall);
        host.recorder.sent.clear();
        ASSERT_TRUE(host.RunLua(c.szCall));
        if (c.szSent[0] == '\0')
            EXPECT_TRUE(host.recorder.sent.empty());
        else
            EXPECT_EQ(SentHeads(14), (Lines{c.szSent}));
    }
    EXPECT_TRUE(Printed("发送后台协议(再来一局)： CS_CARNIVAL_REMATCH"));
}

TEST_F(CarnivalDuelTest, ExchangingWithoutCouponsOnlyTips)
{
    // No points reply was sent, so no coupons are held, and both -1 and 0 give only the tip.
    host.CallLua("lua_GetLingLi", {-1});
    host.CallLua("lua_GetLingLi", {0});
    EXPECT_EQ(TipTexts(), (Lines{"没有福券，无法兑换", "没有福券，无法兑换"}));
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(CarnivalDuelTest, TheOwnFirstThrowTumblesLandsAfter3sAndAsksForDiceAfter13s)
{
    StartDuel();
    // The faces sum to 21. The first own throw fires 153 and 162 with -1 at once; the total waits
    // until the dice land.
    Send(DiceReply(1, kOwnGid, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Fired({153, 158, 162}), (Lines{"153 0", "162 1, -1"}));
    EXPECT_TRUE(Printed("收到我的第1局的骰子数据,直接处理，数字如下："));
    EXPECT_TRUE(Printed("各个骰子数为 /C16123456 /C30总数：/C1621"));

    Clear();
    // Nothing lands at 2999 ms. The next ms brings 158 -1 and the total 21.
    host.Frames(2999, 1);
    EXPECT_TRUE(Fired({158, 162}).empty());
    host.Frames(1, 1);
    EXPECT_EQ(Fired({158, 162}), (Lines{"158 -1", "162 1, 21"}));

    // No dice request has gone out by 12999 ms after the reply; the frames past the 13 s mark let
    // op 03 go out.
    host.Frames(9999, 1);
    EXPECT_TRUE(host.recorder.sent.empty());
    host.Frames(1, 1);
    host.Frames(100, 100);
    EXPECT_EQ(SentHeads(4), (Lines{"02 7b 00 03"}));
}

TEST_F(CarnivalDuelTest, LaterOwnThrowsWait5sAndANewOneRestartsTheWait)
{
    StartDuel();
    Send(DiceReply(1, kOwnGid, {1, 1, 1, 1, 1, 1}));
    host.Frames(14, 1000);
    Clear();

    Send(DiceReply(2, kOwnGid, {2, 2, 2, 2, 2, 2}));
    host.Frames(4, 1000);
    // This reply comes 4 s after the first round-2 reply and restarts the 5 s wait, so 153 fires 9
    // s after the first reply, not 5 s.
    Send(DiceReply(2, kOwnGid, {3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(Printed("/16收到我的第2局的骰子数据,但是hold倒计时还没完stDice.chRound = 2,m_stCurPKInfo.nCurRound = 2"));
    host.Frames(4, 1000);
    EXPECT_TRUE(Fired({153}).empty());
    host.Frames(1, 1000);
    EXPECT_EQ(Fired({153, 162}), (Lines{"153 1", "162 1, -1"}));
    host.Frames(3, 1000);
    // Landing 3 s later shows 18, the sum of the later 3s, not the 12 of the first round-2 reply.
    EXPECT_EQ(Fired({162}), (Lines{"162 1, -1", "162 1, 18"}));
}

TEST_F(CarnivalDuelTest, TheOpponentsThrowReportsTheRound)
{
    StartDuel();
    Send(DiceReply(1, kOwnGid, {1, 2, 3, 4, 5, 6}));
    Clear();
    // Both totals are 21, so the round report 154 carries 21 twice. Event 162 leads with 0 here,
    // where the own throws gave 1.
    Send(DiceReply(1, kOpponentGid, {6, 6, 6, 1, 1, 1}, 0));
    EXPECT_EQ(Fired({154, 158, 162}), (Lines{"154 0, 'Bob', 21, 21, 20", "162 0, 21", "158 -2"}));
    EXPECT_TRUE(Printed("收到对方第1局骰子数据,如下："));
}

TEST_F(CarnivalDuelTest, AReThrowBeforeAnyRoundChangesNothing)
{
    StartDuel();
    // A re-throw reply before any dice record fires no events and sends no request, even after 20
    // s.
    Send(CheatReply(kOwnGid, {6, 6, 6, 6, 6, 6}, 1));
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    host.Frames(20, 1000);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(CarnivalDuelTest, AReThrowLandsTheDiceThatWereNot6)
{
    StartDuel();
    // The faces sum to 22, and dice 1 and 3 show 6.
    Send(DiceReply(1, kOwnGid, {6, 2, 6, 3, 1, 4}));
    host.Frames(4, 1000);
    for (int i = 0; i < 10; ++i) {  // one frame step a draw until they have landed
        host.SetTick(host.Tick() + 100);
        DrawControl(112);
    }
    Clear();

    // The re-throw sums to 6+5+1+3+2+2 = 19 and also sends op 06. Its printouts compare each die
    // with the first throw: die 3 went from 6 to 1 and is reported, while die 1 kept its 6 and is
    // not.
    Send(CheatReply(kOwnGid, {6, 5, 1, 3, 2, 2}, 1));
    EXPECT_EQ(Fired({158, 162}), (Lines{"158 2", "162 1, 19"}));
    EXPECT_EQ(SentHeads(4), (Lines{"02 7b 00 06"}));
    EXPECT_TRUE(Printed("收到我的第1局作弊数据,为：/C16651322 /C30总数：/C1619"));
    EXPECT_TRUE(Printed("收到我的第1局原来的数据,为：/C16626314 /C30总数：/C1622"));
    EXPECT_TRUE(Printed("第 /C163 个骰子貌似作弊有误，原来是/C166,现在是/C161"));
    EXPECT_FALSE(Printed("第 /C161 个骰子貌似作弊有误，原来是/C166,现在是/C166"));

    // dice 2, 4, 5 and 6 land again; die 3 shows its 1 at once, die 1 its 6
    host.images.draws.clear();
    host.SetTick(host.Tick() + 100);
    DrawControl(112);
    std::vector<std::string> drawn;
    for (const ImageDraw& draw : host.images.draws)
        if (draw.strPath.find("Roll") != std::string::npos)
            drawn.push_back(draw.strPath.substr(draw.strPath.size() - 9) + " " + std::to_string(draw.nFrame));
    EXPECT_EQ(drawn, (Lines{"Roll6.gsa 12", "Roll5.gsa 6", "Roll1.gsa 12", "Roll3.gsa 6", "Roll2.gsa 6", "Roll2.gsa 6"}));

    Clear();
    // With a count of four re-throws, 158 carries 0 instead of 2.
    Send(CheatReply(kOwnGid, {6, 5, 1, 3, 2, 2}, 4));
    EXPECT_EQ(Fired({158}), (Lines{"158 0"}));
}

TEST_F(CarnivalDuelTest, TheFinalResultCountsTheRoundsWon)
{
    StartDuel();
    // The won flags are 1, 0 and 1 across the three records. Final reply 11 turns them into the
    // counts 1 and 2, with -1 leading where a round report leads with its round index.
    Send(DiceReply(1, kOwnGid, {1, 1, 1, 1, 1, 1}, 1));
    Send(DiceReply(2, kOpponentGid, {1, 1, 1, 1, 1, 1}, 0));
    Send(DiceReply(3, kOpponentGid, {1, 1, 1, 1, 1, 1}, 1));
    Clear();
    Send(Reply(11));
    EXPECT_EQ(Fired({154}), (Lines{"154 -1, 'Bob', 1, 2, 20"}));
}

TEST_F(CarnivalDuelTest, RepliesFireTheirEventsAndAFailureOnlyTips)
{
    // A 32-byte name fills its whole field and arrives uncut in 157.
    Send(PKInfo(kOpponentGid, std::string(32, 'N'), 2));
    const std::string strGid = Int64ToString(kOpponentGid);
    EXPECT_EQ(Fired({156, 157}), (Lines{"157 1,'" + std::string(32, 'N') + "','" + strGid + "',20, 2", "156 -1, 0, 1"}));
    // Opening a duel also asks for the points with op 06.
    EXPECT_EQ(SentHeads(4), (Lines{"02 7b 00 06"}));

    Clear();
    Send(Reply(8).I64(6, 9).Text(14, "Dan").U8(46, 4));
    Send(Reply(1));
    // Op 14 fires 155 with its first two values and tips the third, 250.
    Send(Reply(14).I32(6, 40).I32(10, 3).I32(14, 250));
    // Of the two op-13 replies, only one shows a tip, string 25031.
    Send(Reply(13).U8(15, 0));
    Send(Reply(13).U8(15, 1));
    EXPECT_EQ(FiredLines(), (Lines{"159 1,'Dan', 1000,'9'", "156 -1, 0", "155 40,3"}));
    EXPECT_EQ(TipTexts(), (Lines{"/C27获得/C16250/C27灵力", "25031"}));

    Clear();
    // A nonzero result shows a string tip of that number and fires nothing.
    Send(Reply(5, 25000).I32(6, 1).I32(10, 1));
    // Op 7 has no handler, so it only prints the two lines checked below.
    Send(Reply(7));
    EXPECT_EQ(TipTexts(), (Lines{"25000"}));
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(host.infoSystem.printed, (Lines{"/C16收到后台不认识的协议stPKData.chOp= 7", "收到后台协议stPKData.chOp= 7"}));
}

TEST_F(CarnivalDuelTest, ThePlayersGidIsKeptOnceKnown)
{
    host.actorMgr.mainActor.nGid = 0;
    StartDuel();
    Send(DiceReply(1, 0, {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Fired({153}), (Lines{"153 0"}));  // a GID of 0 is the player's while unknown

    host.actorMgr.mainActor.nGid = 5;
    Send(DiceReply(1, 5, {1, 1, 1, 1, 1, 1}));
    // Once 5 is seen as the player's GID it stays: after the actor's GID becomes 6, a record for 5
    // still counts as the player's own.
    host.actorMgr.mainActor.nGid = 6;
    Clear();
    Send(DiceReply(1, 5, {1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Fired({153}), (Lines{"153 0"}));
}

TEST_F(CarnivalDuelTest, TheDiceRowsDrawCentredInSixColumns)
{
    // Roll1 is made 10x10, so the offsets below are half of 10.
    for (const auto& pImage : host.images.Images())
        if (pImage->strPath == "res/uires/Activities/ThreeYear/Roll1.gsa")
            pImage->nWidth = pImage->nHeight = 10;
    StartDuel();
    Send(DiceReply(1, kOwnGid, {1, 2, 3, 4, 5, 6}));
    host.images.draws.clear();
    DrawControl(111);
    ASSERT_EQ(host.images.draws.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(host.images.draws[i].strPath, "res/uires/Activities/ThreeYear/Roll1.gsa");
        // Each of the six columns is 60/6 = 10 wide. Column i centres at 100 + 5 + 10i, the image
        // starts 5 to its left, and the row centres at 200 + 40/2 = 220.
        EXPECT_EQ(host.images.draws[i].nX, 100 + 5 + 10 * i - 5);
        EXPECT_EQ(host.images.draws[i].nY, 220 - 5);
    }
    host.images.draws.clear();
    // Control 113 draws nothing for this throw.
    DrawControl(113);
    EXPECT_TRUE(host.images.draws.empty());
}

}  // namespace

namespace {

// The scripts find them among the core's own, after the common date.
TEST_F(CarnivalDuelTest, TheScriptFunctionsComeInTheCoresOrderAndLeaveWithIt)
{
    const std::vector<std::string> kExpected = {
        "lua_GetCurCommDate", "lua_BuyRechargeShopItem", "lua_ChosePKType", "lua_CarnivalInviteReply", "lua_CarnivalCheat",
        "lua_RefreshPointsInfo", "lua_PKAgain", "lua_GetLingLi",
    };
    IModule* pCore = COrvanet::GetSingletonPtr();
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(pCore->GetId());
    // Only the order from the first match on is checked; names before it are free.
    const auto itFirst = std::find(names.begin(), names.end(), kExpected.front());
    ASSERT_GE(names.end() - itFirst, static_cast<std::ptrdiff_t>(kExpected.size()));
    EXPECT_EQ(std::vector<std::string>(itFirst, itFirst + static_cast<std::ptrdiff_t>(kExpected.size())), kExpected);
    // Releasing the core removes the script functions and clears the carnival singleton.
    host.Release(pCore);
    EXPECT_EQ(host.EvalLua("lua_ChosePKType").eType, LuaValue::kNil);
    EXPECT_EQ(CCarnival::GetSingletonPtr(), nullptr);
}

}  // namespace
